#include "symbolic/expr/wide_number_value.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// A recursive descent over the written order: sum of terms, term of factors, factor a base
// with at most one power, base a number, a group or a function of a group.
struct Reader {
  const ExprNode* p;
  const ExprNode* stop;
  bool degrees;

  bool At(uint8_t kind) const { return p && p != stop && p->kind == kind; }
  bool Sum(long double* v);
  bool Term(long double* v);
  bool Factor(long double* v);
  bool Base(long double* v);
  bool Group(long double* v);
  bool Function(uint8_t code, long double x, long double* v) const;
};

bool Usable(long double v) { return std::isfinite(v); }

bool Reader::Group(long double* v) {
  if (!At(kNodeOpen)) return false;
  p = p->next;
  if (!Sum(v) || !At(kNodeClose)) return false;
  p = p->next;
  return true;
}

bool Reader::Base(long double* v) {
  if (At(kNodeNumber)) {
    *v = p->Number();
    p = p->next;
    return true;
  }
  if (At(kNodeOpen)) return Group(v);
  if (!p || p == stop || !IsFunctionNodeKind(p->kind)) return false;
  const uint8_t code = p->kind;
  p = p->next;
  long double x;
  if (!Group(&x)) return false;
  return Function(code, x, v);
}

bool Reader::Function(uint8_t code, long double x, long double* v) const {
  // Angles in degrees when the setting says so, as for the functions of numbers.
  constexpr long double kRadiansPerDegree = 0.017453292519943295769236907684886L;
  const long double in = degrees ? kRadiansPerDegree : 1;
  const long double out = degrees ? 1 / kRadiansPerDegree : 1;
  switch (code) {
    case kFnAbs: *v = std::fabs(x); break;
    case kFnLog:
    case kFnLog10:
      if (!(x > 0)) return false;
      *v = code == kFnLog ? std::log(x) : std::log10(x);
      break;
    case kFnExp: *v = std::exp(x); break;
    case kFnSin: *v = std::sin(x * in); break;
    case kFnCos: *v = std::cos(x * in); break;
    case kFnTan: *v = std::tan(x * in); break;
    case kFnAsin:
    case kFnAcos:
      if (!(std::fabs(x) <= 1)) return false;
      *v = (code == kFnAsin ? std::asin(x) : std::acos(x)) * out;
      break;
    case kFnAtan: *v = std::atan(x) * out; break;
    case kFnSinh: *v = std::sinh(x); break;
    case kFnCosh: *v = std::cosh(x); break;
    case kFnTanh: *v = std::tanh(x); break;
    case kFnFactorial: {
      // Whole numbers only, as the function of numbers takes them; 1754! is the last that the
      // wide number holds.
      if (!(x >= 0 && x <= 1754 && x == std::nearbyint(x))) return false;
      long double f = 1;
      for (int k = 2; k <= static_cast<int>(x); ++k) f *= k;
      *v = f;
      break;
    }
    default: return false;
  }
  return Usable(*v);
}

bool Reader::Factor(long double* v) {
  long double base;
  if (!Base(&base)) return false;
  if (!At(kNodePower)) {
    *v = base;
    return true;
  }
  p = p->next;
  long double e;
  if (!Base(&e)) return false;
  if (base == 0) {
    // 0 to a positive power is 0; to 0 or a negative power it has no value here (the number
    // pass reports those).
    if (!(e > 0)) return false;
    *v = 0;
    return true;
  }
  // A negative base has a real power only for a whole exponent.
  if (base < 0 && e != std::nearbyint(e)) return false;
  *v = e == 0.5L ? std::sqrt(base) : std::pow(base, e);
  return Usable(*v) && *v != 0;
}

bool Reader::Term(long double* v) {
  if (!Factor(v)) return false;
  while (At(kNodeTimes)) {
    p = p->next;
    long double f;
    if (!Factor(&f)) return false;
    const long double product = *v * f;
    // Past the long double range as well: no value.
    if (!Usable(product) || (product == 0 && *v != 0 && f != 0)) return false;
    *v = product;
  }
  return true;
}

bool Reader::Sum(long double* v) {
  if (!Term(v)) return false;
  while (At(kNodePlus)) {
    p = p->next;
    long double t;
    if (!Term(&t)) return false;
    *v += t;
    if (!Usable(*v)) return false;
  }
  return true;
}

}  // namespace

bool WideNumberValue(const ExprNode* first, const ExprNode* last, long double* value, bool degrees) {
  if (!first || !last) return false;
  Reader reader{first, last->next, degrees};
  long double v;
  if (!reader.Sum(&v) || reader.p != reader.stop) return false;
  *value = v;
  return true;
}

bool MayBeWideNumber(const ExprNode* first) {
  if (!first || first->kind != kNodeNumber || !first->next) return false;
  const ExprNode* next = first->next;
  if (next->kind == kNodePower) return true;
  if (next->kind != kNodeTimes || !next->next) return false;
  return next->next->kind == kNodeNumber || next->next->kind == kNodeOpen;
}

bool NarrowToDouble(long double v, double* out) {
  const double d = static_cast<double>(v);
  if (v == 0) {
    *out = d;  // with its sign
    return true;
  }
  if (!(std::fabs(d) >= DBL_MIN && std::fabs(d) <= DBL_MAX)) return false;
  *out = d;
  return true;
}

namespace {

// 1 too large, -1 too small, 0 a number or not numbers alone.
int OutOfRange(const ExprNode* list) {
  if (!list || !list->next) return 0;
  const ExprNode* last = list;
  while (last->next) last = last->next;
  long double v;
  double d;
  if (!WideNumberValue(list, last, &v) || NarrowToDouble(v, &d)) return 0;
  return std::fabs(v) > 1 ? 1 : -1;
}

}  // namespace

bool ReportNumberOutOfRange(const ExprNode* result, const char* what) {
  int range = 0;
  if (GetExpressionType(result) == kTypeScalar) {
    range = OutOfRange(result);
  } else {
    std::vector<VectorTerm> terms;
    if (!SplitVectorTerms(result, terms)) return false;
    for (const VectorTerm& t : terms) {
      if ((range = OutOfRange(t.coefficient)) != 0) break;
    }
  }
  if (range == 0) return false;
  PrintMessage(range > 0 ? "367" : "368", {what});
  return true;
}
