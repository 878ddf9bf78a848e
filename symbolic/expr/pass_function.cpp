// The function pass: inverse pairs, abs, numeric arguments, periodicity, logarithms of
// products, odd and even functions, then the trigonometric identities and the functions of
// complex arguments.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <complex>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

struct FunctionSite {
  ExprNode* prev;   // node before the function node
  ExprNode* fn;
  ExprNode* open;
  ExprNode* inside; // last node of the argument
  ExprNode* close;
};

bool Setting(const char* value) { return value == kOn; }

// Replaces fn ( ... ) by the range r (its last node takes the old ")"'s next).
void ReplaceSite(FunctionSite& s, ExprRange r) {
  r.last->next = s.close->next;
  s.prev->next = r.first;
}

ExprRange Wrap(ExprRange r) { return WrapInParentheses(r.first, r.last); }

// ( -1 * f ( ... ) ) around the function node and its group.
ExprRange NegatedFunction(FunctionSite& s) {
  s.close->next = nullptr;
  ExprRange f{s.fn, s.close};
  return Wrap(JoinWith(NumberRange(-1.0), kNodeTimes, f));
}

// The argument as a detached list (the group keeps its nodes).
ExprNode* DetachArgument(FunctionSite& s) {
  s.inside->next = nullptr;
  return s.open->next;
}
void AttachArgument(FunctionSite& s, ExprNode* argument) {
  argument = WritableList(argument);
  s.open->next = argument;
  s.inside = FindLastNode(argument);
  s.inside->next = s.close;
}

bool ArgumentIsOneFunction(const FunctionSite& s, uint8_t* code, ExprNode** innerOpen, ExprNode** innerClose) {
  ExprNode* g = s.open->next;
  if (!IsFunctionNodeKind(g->kind) || !g->next || g->next->kind != kNodeOpen) return false;
  ExprNode* close = FindCloseParen(g->next);
  if (close != s.inside) return false;
  *code = g->kind;
  *innerOpen = g->next;
  *innerClose = close;
  return true;
}

// Step 1: inverse pairs.
bool CollapseInversePair(FunctionSite& s) {
  uint8_t g;
  ExprNode *innerOpen, *innerClose;
  if (!ArgumentIsOneFunction(s, &g, &innerOpen, &innerClose)) return false;
  const Settings& settings = GetSettings();
  const uint8_t f = s.fn->kind;
  const bool collapse = (f == kFnSin && g == kFnAsin) || (f == kFnCos && g == kFnAcos) ||
                        (f == kFnTan && g == kFnAtan) || (f == kFnExp && g == kFnLog) ||
                        (f == kFnLog && g == kFnExp) ||
                        (f == kFnAsin && g == kFnSin && Setting(settings.autoSimplifyAsin)) ||
                        (f == kFnAcos && g == kFnCos && Setting(settings.autoSimplifyAcos)) ||
                        (f == kFnAtan && g == kFnTan && Setting(settings.autoSimplifyAtan));
  if (collapse) {
    ReplaceSite(s, {innerOpen, innerClose});
    return true;
  }
  const bool complement = (f == kFnAsin && g == kFnCos && Setting(settings.autoSimplifyAsin)) ||
                          (f == kFnAcos && g == kFnSin && Setting(settings.autoSimplifyAcos));
  if (!complement) return false;
  const double right = AnglesInDegrees() ? 90.0 : kHalfPi;
  ExprRange minus = JoinWith(NumberRange(-1.0), kNodeTimes, {innerOpen, innerClose});
  ReplaceSite(s, Wrap(JoinWith(NumberRange(right), kNodePlus, minus)));
  return true;
}

// acos(1.0000001) has no real value and stays as it is; shown with its digits it would look
// like acos(1), which folds. The note says why, once per command for each such argument
// (rounding in a dot product of unit vectors is the usual way in). A numeric run only
// computes.
void NoteOutsideDomain(uint8_t code, double argument) {
  // Counted as a message asked for even when it was given already: the note belongs to the
  // numbered line, and a result remembered without it must not stand in for one that gives it.
  ++GetMessageState().printRequests;
  if (FoldingAsComputed()) return;
  SimplifierState& state = GetSimplifierState();
  const uint32_t command = GetLoopState().commandNumber;
  if (state.domainNoteCommand != command) {
    state.domainNoteCommand = command;
    state.domainNotes.clear();
  }
  for (const auto& noted : state.domainNotes) {
    if (noted.first == code && noted.second == argument) return;
  }
  state.domainNotes.emplace_back(code, argument);
  char text[40];
  FormatArgumentDigits(argument, text, sizeof text);
  PrintMessage("467", {code == kFnAsin ? "asin" : "acos", text});
}

bool HasPowerAfter(const FunctionSite& s) { return s.close->next && s.close->next->kind == kNodePower; }

// Step 4: abs.
bool RewriteAbs(FunctionSite& s) {
  const bool complexOn = GetSettings().complex == kOn;
  if (HasPowerAfter(s)) {
    ExprNode* e = s.close->next->next;
    if (!complexOn && e && e->kind == kNodeNumber && FindFactorEnd(e, false) == e &&
        std::fmod(e->Number(), 2.0) == 0.0) {
      s.prev->next = s.open;  // abs(x)^n = (x)^n for even n
      return true;
    }
    return false;
  }
  ExprNode* argument = s.open->next;
  if (FindLowestTopLevelOperator(DetachArgument(s)) == kNodePlus) {
    AttachArgument(s, argument);
    return false;
  }
  AttachArgument(s, argument);
  ScratchVector<FactorSpan> factorsScratch;
  std::vector<FactorSpan>& factors = *factorsScratch;
  SplitFactors(s.open->next, s.inside, factors);
  if (factors.size() == 1 && factors[0].HasPower()) {
    const FactorSpan f = factors[0];
    double e;
    ExprNode* ex = f.Exponent();
    if (NumericExponentOf(f, &e) || IsKnownRealRange(ex, f.last->next)) {
      if (KnownFactorSign(f) == 0) {
        // abs(x ^ n) = abs(x) ^ n
        ExprNode* power = f.baseLast->next;
        f.baseLast->next = s.close;
        ExprNode* after = s.close->next;
        s.close->next = power;
        f.last->next = after;
        return true;
      }
    }
  }
  ScratchVector<FactorSpan> outScratch;
  std::vector<FactorSpan>& out = *outScratch;
  ScratchVector<FactorSpan> insideScratch;
  std::vector<FactorSpan>& inside = *insideScratch;
  int negatives = 0;
  for (const FactorSpan& f : factors) {
    const int sign = KnownFactorSign(f);
    if (sign == 0) {
      inside.push_back(MakeFactorSpan(CopyRange(f.first, f.last).first));
      continue;
    }
    if (sign < 0) ++negatives;
    out.push_back(MakeFactorSpan(CopyRange(f.first, f.last).first));
  }
  if (out.empty()) return false;
  if (negatives % 2) {
    ExprNode* minusOne = NewNumberNode(-1.0);
    out.insert(out.begin(), FactorSpan{minusOne, minusOne, minusOne});
  }
  if (inside.empty()) {
    ExprNode* one = NewNumberNode(1.0);
    inside.push_back({one, one, one});
  }
  ExprNode* abs = NewOperatorNode(kFnAbs);
  ExprRange arg = Wrap(JoinFactors(inside));
  abs->next = arg.first;
  out.push_back({abs, arg.last, arg.last});
  ExprRange r = JoinFactors(out);
  const bool isolate = s.prev->kind == kNodePower;
  ReplaceSite(s, isolate ? Wrap(r) : r);
  return true;
}

// The constant term of the argument, wherever the order put it.
bool FindConstantTerm(FunctionSite& s, std::vector<TermSpan>& terms, size_t* which) {
  ExprNode* argument = DetachArgument(s);
  SplitTopLevelTerms(argument, terms);
  AttachArgument(s, argument);
  if (terms.size() < 2) return false;
  for (size_t k = 0; k < terms.size(); ++k) {
    if (terms[k].first == terms[k].last && terms[k].first->kind == kNodeNumber) {
      *which = k;
      return true;
    }
  }
  return false;
}

// Step 5: periodicity.
bool ApplyPeriodicity(FunctionSite& s) {
  const uint8_t f = s.fn->kind;
  if (f != kFnSin && f != kFnCos && f != kFnTan) return false;
  ScratchVector<TermSpan> termsScratch;
  std::vector<TermSpan>& terms = *termsScratch;
  size_t which;
  if (!FindConstantTerm(s, terms, &which)) return false;
  const bool degrees = AnglesInDegrees();
  const double c = terms[which].first->Number();
  const double tolerance = std::max(GetSettings().autoEpsilonAbsolute, 1e-99);
  double k;
  if (f == kFnTan) {
    if (!FoldNumericOperator(c, degrees ? 180.0 : kPi, NumericOperator::kDivide, &k, tolerance)) return false;
  } else {
    if (!FoldNumericOperator(c, degrees ? 90.0 : kHalfPi, NumericOperator::kDivide, &k, tolerance)) return false;
    if (f == kFnCos) k += 1.0;  // cos(u) = sin(u + a right angle)
  }
  // The argument without its constant.
  DetachArgument(s);
  terms.erase(terms.begin() + static_cast<long>(which));
  AttachArgument(s, JoinTerms(terms));
  if (f == kFnTan) return true;
  const long long residue = ((static_cast<long long>(k) % 4) + 4) % 4;
  s.fn->kind = residue % 2 ? kFnCos : kFnSin;
  if (residue >= 2) {
    ExprNode* after = s.close->next;
    ExprRange r = NegatedFunction(s);
    r.last->next = after;
    s.prev->next = r.first;
  }
  return true;
}

// Step 6: log(c x) = log|c| + log(sign(c) x).
bool SplitLogOfProduct(FunctionSite& s) {
  const uint8_t f = s.fn->kind;
  if (f != kFnLog && f != kFnLog10) return false;
  ExprNode* c = s.open->next;
  if (!IsNumberTimesSomething(c)) return false;
  ExprNode* argument = DetachArgument(s);
  const bool oneTerm = FindLowestTopLevelOperator(argument) != kNodePlus;
  AttachArgument(s, argument);
  const double v = c->Number();
  if (!oneTerm || std::fabs(v) == 1.0 || std::fabs(v) <= 1e-307) return false;
  double folded = std::fabs(v);
  if (!EvaluateNumericFunction(f, &folded, 0.0, false)) return false;
  if (v < 0) {
    c->value.number = -1.0;
  } else {
    s.open->next = c->next->next;
  }
  ExprNode* after = s.close->next;
  s.close->next = nullptr;
  ExprRange r = Wrap(JoinWith(NumberRange(folded), kNodePlus, {s.fn, s.close}));
  r.last->next = after;
  s.prev->next = r.first;
  return true;
}

// Step 7: an argument whose terms all begin with a negative number.
bool ApplyParity(FunctionSite& s) {
  const uint8_t f = s.fn->kind;
  const bool even = f == kFnAbs || f == kFnCos || f == kFnCosh;
  const bool odd = f == kFnSin || f == kFnTan || f == kFnAsin || f == kFnAtan || f == kFnSinh || f == kFnTanh;
  if (!even && !odd && f != kFnAcos) return false;
  ExprNode* argument = DetachArgument(s);
  ScratchVector<TermSpan> termsScratch;
  std::vector<TermSpan>& terms = *termsScratch;
  SplitTopLevelTerms(argument, terms);
  bool allNegative = true;
  for (const TermSpan& t : terms) {
    if (!IsNegativeNumberNode(t.first) || (t.first != t.last && t.first->next->kind != kNodeTimes)) {
      allNegative = false;
    }
  }
  if (!allNegative) {
    AttachArgument(s, argument);
    return false;
  }
  AttachArgument(s, MultiplyInfixExpressionByNumber(argument, -1.0));
  if (even) return true;
  ExprNode* after = s.close->next;
  ExprRange r;
  if (f == kFnAcos) {
    s.close->next = nullptr;
    ExprRange minus = JoinWith(NumberRange(-1.0), kNodeTimes, {s.fn, s.close});
    r = Wrap(JoinWith(NumberRange(AnglesInDegrees() ? 180.0 : kPi), kNodePlus, minus));
  } else {
    r = NegatedFunction(s);
  }
  r.last->next = after;
  s.prev->next = r.first;
  return true;
}

// Step 8: abs of a sum whose terms share one known sign.
bool RemoveAbsOfSignedSum(FunctionSite& s) {
  ExprNode* argument = DetachArgument(s);
  ScratchVector<TermSpan> termsScratch;
  std::vector<TermSpan>& terms = *termsScratch;
  SplitTopLevelTerms(argument, terms);
  AttachArgument(s, argument);
  if (terms.size() < 2) return false;
  int common = 0;
  ScratchVector<FactorSpan> factorsScratch;
  std::vector<FactorSpan>& factors = *factorsScratch;
  for (const TermSpan& t : terms) {
    SplitFactors(t.first, t.last, factors);
    int negatives = 0;
    for (const FactorSpan& f : factors) {
      const int sign = KnownFactorSign(f);
      if (sign == 0) return false;
      if (sign < 0) ++negatives;
    }
    const int sign = negatives % 2 ? -1 : 1;
    if (common != 0 && sign != common) return false;
    common = sign;
  }
  if (common > 0) {
    s.prev->next = s.open;
  } else {
    ExprNode* after = s.close->next;
    s.close->next = nullptr;
    ExprRange r = Wrap(JoinWith(NumberRange(-1.0), kNodeTimes, {s.open, s.close}));
    r.last->next = after;
    s.prev->next = r.first;
  }
  return true;
}

ExprRange ComplexRange(std::complex<double> z) {
  if (z.imag() == 0.0) return NumberRange(z.real());
  ExprNode* i = NewImaginaryUnitOfNumbersNode();
  ExprRange im = z.imag() == 1.0 ? ExprRange{i, i} : JoinWith(NumberRange(z.imag()), kNodeTimes, {i, i});
  if (z.real() == 0.0) return Wrap(im);
  return Wrap(JoinWith(NumberRange(z.real()), kNodePlus, im));
}

// Step 10: functions of complex constants and of imaginary arguments.
bool RewriteComplexFunction(FunctionSite& s) {
  const uint8_t f = s.fn->kind;
  double re, im;
  const int parts = GetComplexParts(s.open->next, s.inside, &re, &im);
  if (parts >= 2 && f != kFnAtan2 && (f == kFnAbs || (f >= kFnSin && f <= kFnAtan) || f >= kFnLog)) {
    const std::complex<double> z(re, im);
    std::complex<double> r;
    // sin, cos and their hyperbolic kin through the real functions, so that special
    // angles stay exact.
    auto real = [](uint8_t code, double v) {
      EvaluateNumericFunction(code, &v, 0.0, false);
      return v;
    };
    switch (f) {
      case kFnExp: {
        const double m = std::exp(re);
        r = {m * real(kFnCos, im), m * real(kFnSin, im)};
        break;
      }
      case kFnSin: r = {real(kFnSin, re) * std::cosh(im), real(kFnCos, re) * std::sinh(im)}; break;
      case kFnCos: r = {real(kFnCos, re) * std::cosh(im), -real(kFnSin, re) * std::sinh(im)}; break;
      case kFnSinh: r = {std::sinh(re) * real(kFnCos, im), std::cosh(re) * real(kFnSin, im)}; break;
      case kFnCosh: r = {std::cosh(re) * real(kFnCos, im), std::sinh(re) * real(kFnSin, im)}; break;
      default: break;
    }
    switch (f) {
      case kFnExp: case kFnSin: case kFnCos: case kFnSinh: case kFnCosh: break;
      case kFnAbs: r = std::abs(z); break;
      case kFnTan: r = std::tan(z); break;
      case kFnAsin: r = std::asin(z); break;
      case kFnAcos: r = std::acos(z); break;
      case kFnAtan: r = std::atan(z); break;
      case kFnLog: r = std::log(z); break;
      case kFnLog10: r = std::log10(z); break;
      default: r = std::tanh(z); break;
    }
    if (!std::isfinite(r.real()) || !std::isfinite(r.imag())) return false;
    ReplaceSite(s, ComplexRange(r));
    return true;
  }
  // i x: the argument is one term holding the imaginary unit as a factor.
  ExprNode* argument = DetachArgument(s);
  const bool oneTerm = FindLowestTopLevelOperator(argument) != kNodePlus;
  AttachArgument(s, argument);
  if (!oneTerm) return false;
  ScratchVector<FactorSpan> factorsScratch;
  std::vector<FactorSpan>& factors = *factorsScratch;
  SplitFactors(s.open->next, s.inside, factors);
  size_t at = SIZE_MAX;
  for (size_t k = 0; k < factors.size(); ++k) {
    if (!factors[k].HasPower() && IsImaginaryUnitNode(factors[k].first)) at = k;
  }
  if (at == SIZE_MAX) return false;
  uint8_t g = 0;
  bool timesI = false;
  switch (f) {
    case kFnSin: g = kFnSinh; timesI = true; break;
    case kFnTan: g = kFnTanh; timesI = true; break;
    case kFnSinh: g = kFnSin; timesI = true; break;
    case kFnTanh: g = kFnTan; timesI = true; break;
    case kFnCos: g = kFnCosh; break;
    case kFnCosh: g = kFnCos; break;
    case kFnAbs: g = kFnAbs; break;
    case kFnExp: case kFnLog: case kFnLog10: g = f; break;
    default: return false;
  }
  ScratchVector<FactorSpan> restScratch;
  std::vector<FactorSpan>& rest = *restScratch;
  for (size_t k = 0; k < factors.size(); ++k) {
    if (k != at) rest.push_back(MakeFactorSpan(CopyRange(factors[k].first, factors[k].last).first));
  }
  if (rest.empty()) {
    ExprNode* one = NewNumberNode(1.0);
    rest.push_back({one, one, one});
  }
  ExprRange x = JoinFactors(rest);
  auto call = [](uint8_t code, ExprRange arg) {
    ExprNode* fn = NewOperatorNode(code);
    ExprRange g2 = Wrap(CopyRange(arg.first, arg.last));
    fn->next = g2.first;
    return ExprRange{fn, g2.last};
  };
  auto timesImaginary = [](ExprRange r) {
    ExprNode* i = NewImaginaryUnitOfNumbersNode();
    return JoinWith({i, i}, kNodeTimes, r);
  };
  ExprRange r;
  if (f == kFnExp) {
    r = Wrap(JoinWith(call(kFnCos, x), kNodePlus, timesImaginary(call(kFnSin, x))));
  } else if (f == kFnLog || f == kFnLog10) {
    const double shift = f == kFnLog ? 1.5707963267948966 : 0.6821881769209206;
    ExprNode* i = NewImaginaryUnitOfNumbersNode();
    r = Wrap(JoinWith(call(f, x), kNodePlus, JoinWith(NumberRange(shift), kNodeTimes, {i, i})));
  } else {
    r = call(g, x);
    if (timesI) r = Wrap(timesImaginary(r));
  }
  ReplaceSite(s, r);
  return true;
}

bool SiteAt(ExprNode* prev, ExprNode* fn, FunctionSite* s) {
  if (!IsFunctionNodeKind(fn->kind) || !fn->next || fn->next->kind != kNodeOpen) return false;
  ExprNode* inside = FindMatchingParen(fn->next);
  if (!inside || inside == fn->next) return false;
  *s = {prev, fn, fn->next, inside, inside->next};
  return true;
}

}  // namespace

namespace {

// What the top level holds, so that long lists without functions pass quickly.
struct FunctionCensus {
  bool any = false;
  bool abs = false;
  bool trig = false;
  // A name AutoZee made, raised to a power, at the top level: the square of z1 = cos(u) in
  // z1^2 + z2^2 can only be such a factor of a term (one in a group is no factor of the sum's
  // terms), so without one the identity has nothing to rewrite.
  bool zeePower = false;
};

FunctionCensus TakeCensus(ExprNode* list) {
  FunctionCensus c;
  for (ExprNode* p = list; p; p = p->next) {
    if (IsFunctionNodeKind(p->kind)) {
      c.any = true;
      if (p->kind == kFnAbs) c.abs = true;
      if (p->kind == kFnSin || p->kind == kFnCos || p->kind == kFnTan) c.trig = true;
      p = p->next;  // its group
    } else if (p->kind >= kNodeSymbolFirst && p->kind < kNodeMatrix && p->next && p->next->kind == kNodePower) {
      const Symbol* s = p->GetSymbol();
      if (s && s->zeeMadeValue) c.zeePower = true;
    }
    if (p && p->kind == kNodeOpen) {
      p = FindCloseParen(p);
      if (!p) break;
    }
  }
  return c;
}

}  // namespace

bool FunctionPass(ExprNode*& list) {
  // The census reads the list as the identity below leaves it when it rewrites nothing.
  const FunctionCensus census = TakeCensus(list);
  // z1^2 + z2^2 of AutoZee's z1 = cos(u), z2 = sin(u): the identity holds for their names
  // as for the functions they stand for.
  if (GetSettings().autoTrigonometry == kOn && !GetSimplifierState().trigCollectRunning) {
    if (census.zeePower) {
      const int r = ZeeSquaresOfOneAngle(list);
      if (r < 0) return false;
      if (r > 0) {
        MarkChanged();
        return true;
      }
    } else if constexpr (kCheckedSkips) {
      CheckSkippedStep("ZeeSquaresOfOneAngle", list, [](ExprNode*& l) {
        const int r = ZeeSquaresOfOneAngle(l);
        if (r > 0) MarkChanged();
        return r >= 0;
      });
    }
  }
  if (!census.any) return true;
  ExprNode head{};
  head.next = list;
  const bool degrees = AnglesInDegrees();
  // Steps 1 to 7, the first that applies to each function node.
  ExprNode* prev = &head;
  for (ExprNode* p = list; p;) {
    FunctionSite s;
    if (p->kind == kNodeOpen) {
      ExprNode* close = FindCloseParen(p);
      if (!close) break;
      prev = close;
      p = close->next;
      continue;
    }
    if (!SiteAt(prev, p, &s)) {
      prev = p;
      p = p->next;
      continue;
    }
    ExprNode* resume = s.close->next;
    bool done = CollapseInversePair(s);
    if (!done && s.fn->kind == kFnAbs && s.open->next->kind == kFnAbs &&
        FindCloseParen(s.open->next->next) == s.inside) {
      s.prev->next = s.open->next;  // abs(abs(x)) = abs(x)
      s.inside->next = s.close->next;
      done = true;
    }
    if (!done && s.open->next == s.inside && IsNumberOrBooleanNode(s.inside) && s.fn->kind != kFnAtan2 &&
        !IsPredicateFunctionNode(s.fn)) {
      double v = GetNumberOrBooleanValue(s.inside);
      if (EvaluateNumericFunction(s.fn->kind, &v, 0.0, degrees)) {
        ReplaceSite(s, NumberRange(v));
        done = true;
      } else if ((s.fn->kind == kFnAsin || s.fn->kind == kFnAcos) && std::fabs(v) > 1.0) {
        NoteOutsideDomain(s.fn->kind, v);
      }
    }
    if (!done && s.fn->kind == kFnAbs) done = RewriteAbs(s);
    if (!done) done = ApplyPeriodicity(s);
    if (!done) done = SplitLogOfProduct(s);
    if (!done) done = ApplyParity(s);
    if (done) MarkChanged();
    // Walk on after the site: the chain from the node before it leads to its old successor.
    prev = s.prev;
    while (prev->next != resume) prev = prev->next;
    p = resume;
  }
  list = head.next;
  // Step 8 over the whole list.
  prev = &head;
  if (census.abs)
  for (ExprNode* p = list; p;) {
    FunctionSite s;
    if (p->kind == kFnAbs && SiteAt(prev, p, &s) && RemoveAbsOfSignedSum(s)) {
      MarkChanged();
      p = prev->next;
      continue;
    }
    if (p->kind == kNodeOpen || IsFunctionNodeKind(p->kind)) {
      ExprNode* open = p->kind == kNodeOpen ? p : p->next;
      ExprNode* close = open ? FindCloseParen(open) : nullptr;
      if (!close) break;
      prev = close;
      p = close->next;
      continue;
    }
    prev = p;
    p = p->next;
  }
  list = head.next;
  // Step 9: the trigonometric identities.
  // While the cos^2-into-sin^2 trial copy is simplified, the identities are not re-entered.
  if (GetSettings().autoTrigonometry == kOn && !GetSimplifierState().trigCollectRunning &&
      TakeCensus(list).trig) {
    const uint64_t mark = GetNodeArenaMark();
    const uint8_t before = GetSimplifierChanged();
    SetSimplifierChanged(0);
    if (!TrigonometricRewrites(list)) return false;
    const bool rewrote = GetSimplifierChanged() != 0;
    SetSimplifierChanged(before | (rewrote ? 1 : 0));
    // A rewrite is compacted to the entry mark; the trials of a step that found nothing are
    // released (the list itself was not touched then).
    list = rewrote ? CompactExpression(list, mark) : (SetNodeArenaMark(mark), list);
  }
  // Step 10: complex arguments.
  if (GetSettings().complex == kOn) {
    head.next = list;
    prev = &head;
    for (ExprNode* p = list; p;) {
      FunctionSite s;
      if (SiteAt(prev, p, &s)) {
        ExprNode* resume = s.close->next;
        if (RewriteComplexFunction(s)) MarkChanged();
        prev = s.prev;
        while (prev->next != resume) prev = prev->next;
        p = resume;
        continue;
      }
      if (p->kind == kNodeOpen) {
        ExprNode* close = FindCloseParen(p);
        if (!close) break;
        prev = close;
        p = close->next;
        continue;
      }
      prev = p;
      p = p->next;
    }
    list = head.next;
  }
  return true;
}
