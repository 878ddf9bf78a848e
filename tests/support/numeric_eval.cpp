/*
 * Evaluates a token list by recursive descent: Sum reads "+", Product reads "*" and "/", Power
 * reads at most one "^" whose exponent is a single Primary, and Primary reads numbers,
 * parentheses, function calls, the imaginary unit and Symbols, whose values are looked up in the
 * map by key. Any token that cannot be read sets bad, and the result becomes NaN.
 * EvaluateTokensThroughValues first fills the map from the Symbols' stored values, recursively,
 * and then evaluates the list the same way.
 */
#include "support/numeric_eval.h"

#include <cmath>
#include <limits>

#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

// The three unit vectors of a frame share its name, and the z variables share one: they are
// known by their display names (Nx>, z12).
std::string KeyOf(const Symbol& s) {
  if (s.kind == kKindUnitVector || s.name == kZeeVariableName) return GetSymbolName(s);
  return s.name ? s.name : "";
}

struct Reader {
  const ExprNode* p;
  const std::map<std::string, double>& values;
  bool bad = false;

  Complex Fail() {
    bad = true;
    return {std::numeric_limits<double>::quiet_NaN(), 0.0};
  }

  Complex Sum() {
    Complex s = Product();
    while (p && p->kind == kNodePlus) {
      p = p->next;
      s += Product();
    }
    return s;
  }
  Complex Product() {
    Complex s = Power();
    while (p && (p->kind == kNodeTimes || p->kind == kNodeDivide)) {
      const bool divide = p->kind == kNodeDivide;
      p = p->next;
      const Complex f = Power();
      s = divide ? s / f : s * f;
    }
    return s;
  }
  // There is no minus operator, since negative numbers are tokens of their own. An exponent that
  // has its own "^" must be in parentheses, or the token left unread makes EvaluateTokens return
  // NaN.
  Complex Power() {
    Complex base = Primary();
    if (p && p->kind == kNodePower) {
      p = p->next;
      const Complex e = Primary();
      // Zero to a power with a positive real part gives 0; 0^0 and 0^-1 fail.
      if (base == Complex(0.0, 0.0)) return e.real() > 0 ? Complex(0.0, 0.0) : Fail();
      // Whole real exponents by repeated products keep real results real.
      if (e.imag() == 0.0 && e.real() == std::trunc(e.real()) && std::fabs(e.real()) <= 64) {
        Complex r(1.0, 0.0);
        for (int k = 0; k < static_cast<int>(std::fabs(e.real())); ++k) r *= base;
        return e.real() < 0 ? Complex(1.0, 0.0) / r : r;
      }
      // A positive real base with a fractional real exponent uses real pow, so 4^0.5 is exactly 2.
      // Other bases take the principal branch, so (-8)^(1/3) is about 1+1.732i, not -2.
      if (base.imag() == 0.0 && base.real() > 0 && e.imag() == 0.0) return std::pow(base.real(), e.real());
      return std::pow(base, e);
    }
    return base;
  }
  Complex Primary() {
    if (!p) return Fail();
    const ExprNode* n = p;
    // The cursor moves past the token before the branches, so each branch starts at the token
    // after it.
    p = p->next;
    if (n->kind == kNodeNumber) return n->Number();
    if (n->kind == kNodeOpen) {
      const Complex v = Sum();
      if (!p || p->kind != kNodeClose) return Fail();
      p = p->next;
      return v;
    }
    if (IsFunctionNodeKind(n->kind)) {
      if (!p || p->kind != kNodeOpen) return Fail();
      p = p->next;
      const Complex x = Sum();
      if (!p || p->kind != kNodeClose) return Fail();
      p = p->next;
      switch (n->kind) {
        case kFnAbs: return std::abs(x);
        // (x>0)-(x<0) gives -1, 0 or 1; a complex argument has no sign.
        case kFnSign: return x.imag() != 0.0 ? Fail() : Complex((x.real() > 0) - (x.real() < 0), 0.0);
        case kFnSin: return std::sin(x);
        case kFnCos: return std::cos(x);
        case kFnTan: return std::tan(x);
        case kFnExp: return std::exp(x);
        case kFnLog: return std::log(x);
        case kFnLog10: return std::log10(x);
        case kFnAsin: return std::asin(x);
        case kFnAcos: return std::acos(x);
        case kFnAtan: return std::atan(x);
        case kFnSinh: return std::sinh(x);
        case kFnCosh: return std::cosh(x);
        case kFnTanh: return std::tanh(x);
        default: return Fail();
      }
    }
    if (n->kind == kKindImaginary) return {0.0, 1.0};
    // A Symbol node without a referent falls through to Fail.
    if (IsSymbolNodeKind(n->kind) && n->value.referent) {
      auto it = values.find(KeyOf(*n->GetSymbol()));
      if (it == values.end()) return Fail();
      return it->second;
    }
    return Fail();
  }
};

}  // namespace

Complex EvaluateTokens(const ExprNode* list, const std::map<std::string, double>& values) {
  Reader r{list, values};
  const Complex v = r.Sum();
  // A non-null p means tokens were left over, for example after an unmatched ")".
  if (r.bad || r.p) return {std::numeric_limits<double>::quiet_NaN(), 0.0};
  return v;
}

Complex EvaluateTokensThroughValues(const ExprNode* list, std::map<std::string, double>& values) {
  for (const ExprNode* n = list; n; n = n->next) {
    if (!IsSymbolNodeKind(n->kind) || !n->value.referent) continue;
    const Symbol* s = n->GetSymbol();
    const std::string name = KeyOf(*s);
    // Names already in the map keep their given values, so caller values take priority over stored
    // ones.
    if (values.count(name) || s->kind == kKindMatrix) continue;
    const ExprNode* value = GetSymbolValue(*s);
    if (!value) continue;
    // When the value refers back to name, for example x = x + 1, the inner pass finds this NaN and
    // skips the name, so the recursion stops and NaN spreads to x.
    values[name] = std::numeric_limits<double>::quiet_NaN();  // met again inside itself
    const Complex v = IsZeroSentinel(value) ? Complex(0.0, 0.0) : EvaluateTokensThroughValues(value, values);
    // The map holds doubles, so a result with an imaginary part is stored as NaN.
    values[name] = v.imag() == 0.0 ? v.real() : std::numeric_limits<double>::quiet_NaN();
  }
  return EvaluateTokens(list, values);
}
