#pragma once
// The checks and reports on matrices that the Solve family and the built-in functions
// share. Each check prints its messages and returns true when it refuses.
#include <cstdint>
#include <string>

#include "interpreter/symbols/symbol.h"

// "name[i]" for a row or column, "name[i,j]" otherwise, counted from the display origin.
std::string FormatMatrixElementName(const Symbol& m, uint64_t index);
// The element printed after "Error: ", then the message with the element's name.
void ReportMatrixElementError(const Symbol& m, uint64_t index, const char* number);
// An element that is not a scalar: its report (568), then 580 (quantity) and 581 (text).
bool ReportNonScalarMatrix(const Symbol& m, const char* text, const char* quantity);
// An element whose type is not scalar (568), or without value when values are needed (569).
bool CheckScalarElements(const Symbol& m, bool needValues);
// Not square, or an element differing from its mirror image: 583 (text).
bool CheckSymmetric(const Symbol& m, const char* text);
// Some element not a single number: 232 with its position.
bool ReportNonNumberMatrix(const Symbol& m);
// 0, 1 (row or column) or 2.
int GetMatrixDimensionality(const Symbol& m);
// The dimensionality differs from the expected one: 383 (text, actual, expected); a row or
// column referred to with two indices passes when either index text is "1".
bool CheckMatrixDimensionality(const Symbol& m, const char* text, int expected, const char* rowText,
                               const char* columnText);
// 1-based indices beyond the matrix: 219 or 220.
bool CheckIndexInRange(const Symbol& m, const char* text, uint64_t row, uint64_t column, const char* rowText,
                       const char* columnText);
// Not square: 217 (index, text, rows, columns).
bool CheckSquare(const Symbol& m, const char* index, const char* text);
