#pragma once
// Number-level helpers of the engine: snapping sums, folding functions and powers of
// numbers, the near-integer test and the epsilon snap.
#include <cstdint>

inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr double kRadiansToDegrees = 57.29577951308232;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kQuarterPi = 0.7853981633974483;
inline constexpr double kSixthPi = 0.5235987755982989;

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
// power, or a result that overflows), 0 failed after message 167 (0 ^ 0) or 169 (0 to a
// negative power).
int FoldNumericPower(double* base, double e);
// (re + im i) ^ e; fails exactly like FoldNumericPower when both parts are 0.
int ComplexPower(double re, double im, double e, double* outRe, double* outIm);
// The epsilon snap of one number; true when it changed.
bool SnapToIntegerByEpsilon(double* value);
// True when the Degrees setting is ON.
bool AnglesInDegrees();
