#pragma once
// Number-level helpers of the engine: snapping sums, folding functions and powers of
// numbers, the near-integer test and the epsilon snap.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "symbolic/expr_node.h"

inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr double kRadiansToDegrees = 57.29577951308232;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kQuarterPi = 0.7853981633974483;
inline constexpr double kSixthPi = 0.5235987755982989;

// Whether r, the rounded result of an operation whose exact result is not zero, stands for
// that result: finite, and of normal size. A smaller one has lost digits to the gradual
// underflow, or become 0, and a number folded from it would be wrong where the expression
// kept as written is right (the same as for a result that overflows).
inline bool IsRepresentableResult(double r) { return std::fabs(r) >= DBL_MIN && std::fabs(r) <= DBL_MAX; }
// Whether the simplifier folds numbers as a program computes them (numeric evaluation at a
// point, where the double arithmetic's answer is the answer).
bool FoldingAsComputed();
// Whether a result whose exact value is not zero is folded: when it can be represented, and
// in numeric evaluation whenever it is finite.
inline bool IsFoldableResult(double r) {
  return IsRepresentableResult(r) || (std::fabs(r) <= DBL_MAX && FoldingAsComputed());
}
// a * b into out when the product is folded (a zero factor gives 0); false leaves out alone.
inline bool MultiplyWithinRange(double a, double b, double* out) {
  const double r = a * b;
  if (a != 0.0 && b != 0.0 && !IsFoldableResult(r)) return false;
  *out = r;
  return true;
}
// 1 / x into out when x is not 0 and its reciprocal is folded.
inline bool ReciprocalWithinRange(double x, double* out) {
  if (x == 0.0) return false;
  const double r = 1.0 / x;
  if (!IsFoldableResult(r)) return false;
  *out = r;
  return true;
}

// With tolerance t: false when |v| + t exceeds 2147483645; otherwise true when v lies within
// t of a whole number, which is written to n.
bool IsNearInteger(double v, double t, double* n);
// a + b, snapped to the nearest whole number when the sum is a cancellation residue (only
// with both epsilon settings 0 and number snapping not switched off).
double AddNumbersSnapToZero(double a, double b, bool* snapped = nullptr);
// Folds a function node of a number; true (value overwritten) when it folds. second is the
// second argument of atan2. degrees: angles in degrees.
bool EvaluateNumericFunction(uint8_t code, double* value, double second, bool degrees);
// Operator codes for FoldNumericOperator.
enum class NumericOperator : uint8_t { kNone = 0, kPlus = 12, kTimes = 13, kDivide = 14, kPower = 15 };
// a op b (kNone: a); true when the result lies within t of a whole number n.
bool FoldNumericOperator(double a, double b, NumericOperator op, double* n, double t);
enum FoldResult : int { kFoldFailed = 0, kFolded = 1, kNotFolded = 2 };
// base ^ e: 1 folded (base overwritten), 2 not folded (a negative base to a non-whole
// power, or a result that overflows or underflows), 0 failed after message 167 (0 ^ 0) or 169 (0 to a
// negative power).
int FoldNumericPower(double* base, double e);
// (re + im i) ^ e; fails exactly like FoldNumericPower when both parts are 0.
int ComplexPower(double re, double im, double e, double* outRe, double* outIm);
// The epsilon snap of one number; true when it changed.
bool SnapToIntegerByEpsilon(double* value);
// True when the Degrees setting is ON.
bool AnglesInDegrees();

// The imaginary unit as the value of a function of numbers (sqrt(-4) is 2*imaginary): a first
// use of it, which turns SetComplex AUTO on as a typed one does. A numeric run only computes
// (its points pass through such values without changing the session's setting).
ExprNode* NewImaginaryUnitOfNumbersNode();

// The sum of two exponents, a rounding residue taken off: when it lies within a few units in
// the last place of a decimal of at most twelve digits (0.7 + 0.1 is 0.7999999999999999, of
// 0.8), that decimal, so that x^0.7*x^0.1 and x^0.8 are like factors. Otherwise the sum.
double AddExponents(double a, double b);

// The shortest text of x that gives x back (at least seven digits, as the display shows
// numbers): 1.0000001, 1.0000000000000002.
void FormatArgumentDigits(double x, char* out, size_t size);
