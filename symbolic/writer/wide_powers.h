#pragma once
// Whole-number powers of numbers whose value no normal double holds (2^1030, 2^-1074,
// 10^-330, 3.0E-190^3), as the programs must write them: a compiled power would overflow to
// infinity or underflow to 0 though the term they scale is a number (2^1030/kc with kc =
// 1E300 is 1.15E10). Such a power is written last in its term, as a run of factors that are
// each a normal number, so that the program computes the rest of the term first and then
// scales it step by step.
#include <cstdint>
#include <string>
#include <vector>

#include "symbolic/expr_node.h"

// True when first..last is a number raised to a whole number and its value is not a normal
// double; base and exponent receive them.
bool IsWidePowerOfNumber(const ExprNode* first, const ExprNode* last, double* base, double* exponent);
// The factors whose product is |base|^|exponent|, each a normal double, largest first
// (their number is the smallest that keeps each one normal).
std::vector<double> WidePowerFactors(double base, double exponent);
// Moves every such power to the end of its term, in place (the list is the writer's copy).
// True when anything moved.
bool MoveWidePowersLast(ExprNode** head);
// Whether the list holds such a power anywhere.
bool HoldsWidePower(const ExprNode* first);
