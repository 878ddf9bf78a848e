// When (u ^ e) ^ d is u ^ (e * d).
//
// The values are those the program computes. With SetComplex not "ON" they are real: a
// power with an exponent that is not whole has a value only for a base that is not
// negative (the number folding, the evaluator and C's pow agree on this). A merge is made
// only where both sides have the same value wherever the left side has one; the right side
// may have a value where the left side has none ((u^0.5)^2 is u also for u < 0).
//  - d whole: (u^e)^d is the product of d factors u^e (or of their reciprocals), whose
//    exponents add. This holds for principal complex values too: (exp(w))^d = exp(d*w).
//  - u known not negative (a Symbol declared positive, abs(...), a positive number) with e
//    real: u^e is not negative and the exponents multiply.
//  - e a number that is not whole: u^e has a value only for u >= 0, where they multiply.
//  - e an odd whole number: u^e has the sign of u; for u < 0 and d not whole the left side
//    has no value, elsewhere the exponents multiply.
//  - e an even whole number: u^e = abs(u)^e, so (u^e)^d = abs(u)^(e*d); the abs may be left
//    out only when e*d is an even whole number again.
//  - e not a number: u^e of a negative u may be positive or negative (u^2 or u^3), so
//    nothing is merged unless u is known not negative.
// With SetComplex "ON" the values are principal complex powers u^e = exp(e*Log(u)), and
// Log(u^e) = e*Log(u) only while e*Log(u) keeps its imaginary part inside (-pi, pi]: so
// besides whole d and a base known not negative only |e| < 1 merges. e = -1 does not:
// ((-4)^-1)^0.5 is 0.5*i but (-4)^-0.5 is -0.5*i.
#include "symbolic/expr/power_of_power.h"

#include <cmath>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/expr/expr_predicates.h"

namespace {

bool IsWhole(double v) { return std::isfinite(v) && v == std::trunc(v); }
bool IsEvenWhole(double v) { return IsWhole(v) && std::fmod(v, 2.0) == 0.0; }

bool IsNotNegativeBase(const ExprNode* first, const ExprNode* last) {
  if (first->kind == kFnAbs) return true;
  if (first != last) return false;
  return HasPositiveSign(GetNodeSymbol(first)) || IsPositiveNumberNode(first);
}

struct Exponents {
  bool eNumber;
  double e;
  bool eKnownReal;
  bool dNumber;
  double d;
};

PowerOfPower Decide(const ExprNode* base, const ExprNode* baseLast, const Exponents& x) {
  if ((x.dNumber && IsWhole(x.d)) || (x.eNumber && x.e == 1.0)) return PowerOfPower::kMerge;
  const bool complexOn = GetSettings().complex == kOn;
  if (IsNotNegativeBase(base, baseLast) && (x.eNumber || x.eKnownReal)) return PowerOfPower::kMerge;
  if (!x.eNumber) return PowerOfPower::kKeep;
  if (complexOn) return std::fabs(x.e) < 1.0 ? PowerOfPower::kMerge : PowerOfPower::kKeep;
  if (IsEvenWhole(x.e) && !(x.dNumber && IsEvenWhole(x.e * x.d))) return PowerOfPower::kMergeAbs;
  return PowerOfPower::kMerge;
}

}  // namespace

PowerOfPower DecidePowerOfPower(const ExprNode* base, const ExprNode* baseLast, const ExprNode* exponent,
                                const ExprNode* exponentLast, const ExprNode* outer, const ExprNode* outerLast) {
  Exponents x{};
  x.eNumber = exponent == exponentLast && exponent->kind == kNodeNumber;
  x.e = x.eNumber ? exponent->Number() : 0.0;
  x.eKnownReal = x.eNumber || IsKnownRealRange(exponent, exponentLast->next);
  x.dNumber = outer == outerLast && outer->kind == kNodeNumber;
  x.d = x.dNumber ? outer->Number() : 0.0;
  return Decide(base, baseLast, x);
}

PowerOfPower DecideNumericPowerOfPower(const ExprNode* base, const ExprNode* baseLast, double e, double d) {
  return Decide(base, baseLast, Exponents{true, e, true, true, d});
}
