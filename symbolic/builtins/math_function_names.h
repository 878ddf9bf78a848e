#pragma once
// The spellings of the mathematical functions that become function nodes of an expression
// (sin, cos, log, ...). Any letter case is accepted.
#include <cstdint>

// The function-node code (17 to 45) of a mathematical function word, 0 for any other word.
// "Ln" is taken for log with notice 029 under both dialects.
uint8_t GetMathFunctionCode(const char* word);
