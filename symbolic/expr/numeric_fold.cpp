#include "symbolic/expr/numeric_fold.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "interpreter/declarations/builtin_names.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/simplifier.h"

bool AnglesInDegrees() { return GetSettings().degrees == kOn; }

bool FoldingAsComputed() { return GetSimplifierState().foldAsComputed; }

void FormatArgumentDigits(double x, char* out, size_t size) {
  for (int digits = 7; digits <= 17; ++digits) {
    const int n = std::snprintf(out, size, "%.*g", digits, x);
    if (n <= 0 || static_cast<size_t>(n) >= size) break;
    if (std::strtod(out, nullptr) == x) return;
  }
  std::snprintf(out, size, "%.17g", x);
}

double AddExponents(double a, double b) {
  const double s = a + b;
  if (!std::isfinite(s) || s == std::trunc(s) || s == 0.0) return s;
  const double ulp = std::nextafter(std::fabs(s), HUGE_VAL) - std::fabs(s);
  for (int digits = 1; digits <= 12; ++digits) {
    char text[40];
    const int n = std::snprintf(text, sizeof text, "%.*g", digits, s);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof text) return s;
    const double t = std::strtod(text, nullptr);
    if (std::fabs(t - s) <= 4.0 * ulp) return t;
  }
  return s;
}

ExprNode* NewImaginaryUnitOfNumbersNode() {
  return FoldingAsComputed() ? NewImaginaryUnitNode() : NewImaginaryUnitUseNode();
}

bool IsNearInteger(double v, double t, double* n) {
  if (!std::isfinite(v) || std::fabs(v) + t > 2147483645.0) return false;
  const double f = std::fabs(std::fmod(v, 1.0));
  if (f <= t) {
    *n = std::trunc(v);
    return true;
  }
  if (1.0 - f <= t) {
    *n = std::trunc(v) + (v < 0 ? -1.0 : 1.0);
    return true;
  }
  return false;
}

double AddNumbersSnapToZero(double a, double b, bool* snapped) {
  const double s = a + b;
  if (snapped) *snapped = false;
  const Settings& settings = GetSettings();
  if (settings.autoEpsilonAbsolute != 0.0 || settings.autoEpsilonRelative != 0.0 ||
      settings.autoSimplifyV4 == kOff) {
    return s;
  }
  if (std::fabs(s) >= 0.1 || s == std::trunc(s)) return s;
  const double big = std::max(std::fabs(a), std::fabs(b));
  const double small = std::min(std::fabs(a), std::fabs(b));
  if (small > big * 2.220446049250313e-16 * 65536.0) {
    double n;
    if (IsNearInteger(s, big * 4.936051567483446e-16, &n)) {
      if (snapped) *snapped = true;
      return n;
    }
  }
  return s;
}

namespace {

// Exact sine at multiples of 30 degrees; r is n mod 12 with the sign of n.
double SineOfTwelfth(long long n) {
  switch (static_cast<int>(n % 12)) {
    case 0: case 6: case -6: return 0.0;
    case 1: case 5: case -7: case -11: return 0.5;
    case 2: case 4: case -8: case -10: return std::sqrt(3.0) / 2.0;
    case 3: case -9: return 1.0;
    case -1: case -5: case 7: case 11: return -0.5;
    case -2: case -4: case 8: case 10: return -std::sqrt(3.0) / 2.0;
    default: return -1.0;  // -3, 9
  }
}

// Whether x is a whole multiple n of step (a twelfth or an eighth of a turn), to within the
// rounding that an angle such as 3*pi or 5*pi/2 carries; magnitude is the largest angle x
// was formed from (a cosine's argument before the quarter turn was added). Beyond 3 the
// angle is first reduced by whole periods (exactly: a remainder is exact), so that the test
// does not lose its digits in a quotient that grows with the angle, and the tolerance grows
// with the angle (in radians) as that rounding does. n is then known modulo the steps of a
// period, which is all the callers need. Past a million radians an angle is taken as it is:
// the rounding of such a number is no longer small beside a step.
bool IsSpecialAngle(double x, double magnitude, double step, double period, double toRadians, double* n) {
  constexpr double kRelative = 6.883382752675971e-16;
  constexpr double kSmallest = 2.0650148258027913e-15;
  if (magnitude <= 3.0) return IsNearInteger(x / step, std::min(magnitude * kRelative, kSmallest), n);
  if (!(magnitude * toRadians <= 1e6)) return false;
  const double tolerance = std::max(kSmallest, magnitude * toRadians * kRelative);
  return IsNearInteger(std::remainder(x, period) / step, tolerance, n);
}

// The exact sine of a multiple of 30 degrees; magnitude as above.
bool ExactSine(double x, double magnitude, bool degrees, double* out) {
  double n;
  const double toRadians = degrees ? kDegreesToRadians : 1.0;
  if (!IsSpecialAngle(x, magnitude, degrees ? 30.0 : kSixthPi, degrees ? 360.0 : 2.0 * kPi, toRadians, &n)) {
    return false;
  }
  *out = SineOfTwelfth(static_cast<long long>(n));
  return true;
}

// exp of anything below this is below the smallest normal number (log(DBL_MIN), rounded up).
constexpr double kSmallestNormalExponent = -708.3964185322641;

double Round(double x) {
  const double f = std::fmod(x, 1.0);
  if (f > 0) return f < 0.5 ? x - f : x - f + 1.0;
  if (f < 0) return f > -0.5 ? x - f : x - f - 1.0;
  return x;
}

}  // namespace

bool EvaluateNumericFunction(uint8_t code, double* value, double second, bool degrees) {
  const double x = *value;
  const double u = degrees ? kDegreesToRadians : 1.0;
  const double w = degrees ? kRadiansToDegrees : 1.0;
  double r = 0.0;
  switch (code) {
    case 33:  // sin
      if (!ExactSine(x, std::fabs(x), degrees, &r)) r = std::sin(x * u);
      break;
    case 34: {  // cos: the sine of the angle a quarter turn on
      const double shifted = x + (degrees ? 90.0 : kHalfPi);
      if (!ExactSine(shifted, std::max(std::fabs(x), std::fabs(shifted)), degrees, &r)) r = std::cos(x * u);
      break;
    }
    case 35: {  // tan
      double n;
      if (IsSpecialAngle(x, std::fabs(x), degrees ? 45.0 : kQuarterPi, degrees ? 180.0 : kPi, u, &n)) {
        switch (static_cast<int>(static_cast<long long>(n) % 4)) {
          case 0: r = 0.0; break;
          case 1: case -3: r = 1.0; break;
          case -1: case 3: r = -1.0; break;
          // An odd multiple of a right angle is a pole: the tangent is infinite, and the
          // large number that the rounded angle gives is no value of it. A numeric run
          // takes the number as computed, as the compiled programs do.
          default:
            if (!FoldingAsComputed()) return false;
            r = std::tan(x * u);
            break;
        }
      } else {
        r = std::tan(x * u);
      }
      break;
    }
    case 36:  // exp: neither overflowing nor below the normal numbers
      if (x > 709.782 || (x < kSmallestNormalExponent && !FoldingAsComputed())) return false;
      r = std::exp(x);
      break;
    case 37:
      if (std::fabs(x) > 1.0) return false;
      r = std::asin(x) * w;
      break;
    case 38:
      if (std::fabs(x) > 1.0) return false;
      r = std::acos(x) * w;
      break;
    case 39: r = std::atan(x) * w; break;
    case 40:
      if (x == 0.0 && second == 0.0) return false;
      r = std::atan2(x, second) * w;
      break;
    // Only 0 is a pole of the logarithms; the smallest positive numbers have theirs.
    case 41:
      if (!(x > 0.0)) return false;
      r = std::log(x);
      break;
    case 42:
      if (!(x > 0.0)) return false;
      r = std::log10(x);
      break;
    case 43:
      if (x > 709.782) return false;
      r = std::sinh(x);
      break;
    case 44:
      if (x > 709.782) return false;
      r = std::cosh(x);
      break;
    case 45: r = std::tanh(x); break;
    case 32: r = std::fabs(x); break;
    case 17: r = std::ceil(x); break;
    case 18: r = std::floor(x); break;
    case 20: r = Round(x); break;
    case 19: r = std::fabs(x) < 2147483646.0 ? std::trunc(x) : x; break;
    case 21: r = x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0); break;
    case 22: r = x < 0 ? -1.0 : 1.0; break;
    case 23: r = x > 0 ? 1.0 : -1.0; break;
    case 24:
      if (x == 0.0) return false;
      r = 0.0;
      break;
    case 31: {
      double n;
      if (!IsNearInteger(x, 1e-14, &n) || n < 0 || n > 170) return false;
      r = 1.0;
      for (int k = 2; k <= static_cast<int>(n); ++k) r *= k;
      break;
    }
    default: return false;
  }
  if (!std::isfinite(r)) return false;
  *value = r;
  return true;
}

bool FoldNumericOperator(double a, double b, NumericOperator op, double* n, double t) {
  double e = a;
  switch (op) {
    case NumericOperator::kPlus: e = a + b; break;
    case NumericOperator::kTimes: e = a * b; break;
    case NumericOperator::kDivide: e = a / b; break;
    case NumericOperator::kPower: e = b == 0.5 ? std::sqrt(a) : std::pow(a, b); break;
    case NumericOperator::kNone: break;
  }
  return IsNearInteger(e, t, n);
}

int FoldNumericPower(double* base, double e) {
  const double b = *base;
  if (b == 0.0) {
    if (e == 0.0) return PrintMessage("167"), kFoldFailed;
    if (e < 0.0) return PrintMessage("169"), kFoldFailed;
    *base = 0.0;
    return kFolded;
  }
  if (e == 0.0) {
    *base = 1.0;
    return kFolded;
  }
  double r;
  if (b > 0.0) {
    // A square and a reciprocal (a division is a power -1) are rounded once, as the product
    // and the quotient: right to the last bit, where pow may miss it by one, and the numbers
    // a compiled program computes for them.
    r = e == 0.5 ? std::sqrt(b) : e == 2.0 ? b * b : e == -1.0 ? 1.0 / b : std::pow(b, e);
  } else {
    double n;
    if (std::fabs(e - std::nearbyint(e)) > 1e-99) return kNotFolded;
    n = std::nearbyint(e);
    if (std::fabs(n) <= 16) {
      r = 1.0;
      for (int k = 0; k < static_cast<int>(std::fabs(n)); ++k) r *= b;
      if (n < 0) r = 1.0 / r;
    } else {
      // Large whole powers go through pow: repeated products would take |n| steps.
      r = std::pow(b, n);
    }
  }
  // A power that overflows or underflows is left unevaluated, like exp of a large number:
  // 10^(-399) folded to 0 would make 10^400*10^(-399) 0 instead of 10. A numeric run leaves
  // it too: the factors of its term are then multiplied in the wide number (1E300*10^(-330)
  // is 1E-30, as the compiled programs scale it), and only what that product gives is taken
  // as computed.
  if (!IsRepresentableResult(r)) return kNotFolded;
  *base = r;
  return kFolded;
}

int ComplexPower(double re, double im, double e, double* outRe, double* outIm) {
  if (re == 0.0 && im == 0.0) {
    double b = 0.0;
    const int folded = FoldNumericPower(&b, e);
    if (folded != kFolded) return folded;
    *outRe = b;
    *outIm = 0.0;
    return kFolded;
  }
  const double g = std::nearbyint(e);
  if (g == e && std::fabs(g) <= 4) {
    double pr = 1.0, pi = 0.0;
    for (int k = 0; k < static_cast<int>(std::fabs(g)); ++k) {
      const double nr = pr * re - pi * im;
      const double ni = pr * im + pi * re;
      pr = nr;
      pi = ni;
    }
    if (g < 0) {
      const double d = pr * pr + pi * pi;
      pr = pr / d;
      pi = -pi / d;
    }
    *outRe = pr;
    *outIm = pi;
  } else {
    const double m = re * re + im * im;
    const double r = e == 0.5 ? std::sqrt(std::sqrt(m)) : std::pow(m, e / 2.0);
    double c = e * std::atan2(im, re);
    double s = c;
    EvaluateNumericFunction(34, &c, 0.0, false);
    EvaluateNumericFunction(33, &s, 0.0, false);
    *outRe = r * c;
    *outIm = r * s;
  }
  if (!std::isfinite(*outRe) || !std::isfinite(*outIm)) return kNotFolded;
  // A modulus below the normal numbers has lost its digits (or become 0) on the way; a real
  // one is left to the wide number of its term, in a numeric run too.
  const double modulus = std::hypot(*outRe, *outIm);
  if (!IsFoldableResult(modulus) || (*outIm == 0.0 && im == 0.0 && !IsRepresentableResult(modulus))) {
    return kNotFolded;
  }
  return kFolded;
}

bool SnapToIntegerByEpsilon(double* value) {
  const Settings& s = GetSettings();
  const double v = *value;
  if (std::fabs(v) >= 2147483646.0 || v == std::trunc(v)) return false;
  const double t = std::max(std::fabs(v) * s.autoEpsilonRelative, s.autoEpsilonAbsolute) * 1.0000000000001;
  double n;
  if (t > 0 && IsNearInteger(v, t, &n) && n != v) {
    *value = n;
    return true;
  }
  return false;
}
