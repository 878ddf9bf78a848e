#pragma once
// Two small argument readers of the built-in functions: the one named assignment of SetDt
// and SetNoDt, and the digits count of RoundDigits and SetDigits.
#include "symbolic/expr_node.h"

// SetDt and SetNoDt codes: the assignment codes of a store with and without the derivative
// defined from the value.
inline constexpr char kSetDtCode = 123;
inline constexpr char kSetNoDtCode = 122;

// Exactly one argument (else 187) of the form name = expression (":=" also counts; else
// 180), the name a plain scalar, or one with one or two primes (else 180); the assignment is
// carried out with the code. A reference node to the symbol named on the left, or null.
ExprNode* ParseNamedArgument(const char* functionName, char* argument, unsigned count, char code);
// The digits count of the text: 1 to 17; a larger count becomes 17 after message 776; no
// valid count gives message 180 (text, function name) and 0.
unsigned ParseDigitsArgument(const char* functionName, const char* text);
