#pragma once
// The legacy Eig statement: Eig(matrix, valuesName, vectorsName).
#include <cstdint>

// name is the statement's word, arguments the text after its '(' with the closing ')'.
// 255 when this is not the form (not "Eig", not the legacy defaults, or not exactly three
// arguments; the text is then unchanged); else 1 when the eigenvalues were assigned, 0
// after a message.
uint8_t ExecuteEigStatement(const char* name, char* arguments);
