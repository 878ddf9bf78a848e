#pragma once
// The value of an expression of numbers alone, in long double, for the folds whose parts
// leave the double range: 1E+200^2*1E-300 is 1E+100, sqrt(3E+200^2 + 4E+200^2) is 5E+200 and
// 1 + 1E-200^2 is 1, though no double holds 1E+400 or 1E-400. The number pass keeps such
// parts as they are written (a number that cannot be represented is never folded), and asks
// here whether what they stand in can be.
#include "symbolic/expr_node.h"

// The value of first..last (inclusive) when it is made of numbers alone: numbers, groups,
// sums, products, powers with a real value, and the elementary functions (angles in degrees
// when asked). False for anything else (a Symbol, the imaginary unit, a power with no real
// value, a function outside its domain, a step that leaves the long double range).
bool WideNumberValue(const ExprNode* first, const ExprNode* last, long double* value, bool degrees = false);
// A cheap test that the range beginning at first can be a number expression that was left
// unfolded for its range: a number followed by a power, or by times and another number or a
// group. Everything the number pass folds looks otherwise.
bool MayBeWideNumber(const ExprNode* first);
// The double that stands for v: finite and normal, or 0 when v is 0 (when no double is near
// enough, false).
bool NarrowToDouble(long double v, double* out);
// A numeric result that no number holds is refused rather than shown kept as written: when
// the scalar, or a coefficient of the vector, is numbers alone out of the double range,
// message 367 (too large) or 368 (too small) names it (what, such as "The dot product") and
// the answer is true.
bool ReportNumberOutOfRange(const ExprNode* result, const char* what);
