// Differentiation by walking the token list: sums term by term, products by the product
// rule, powers by the power rule, function nodes by the chain rule, Symbols through their
// derivative Symbols, values and stored derivatives.
#include "symbolic/calculus/differentiate.h"

#include <unordered_map>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_reports.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/calculus/autozee.h"
#include "mechanics/objects/object_records.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/calculus/differentiation_context.h"
#include "symbolic/calculus/partial_derivative_store.h"
#include "symbolic/calculus/unit_vector_rates.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/simplifier_internal.h"
#include "symbolic/expr/vector_terms.h"

namespace {

bool IsNumberOne(const ExprNode* list) {
  return list && !IsZeroSentinel(list) && list->kind == kNodeNumber && list->Number() == 1.0 && !list->next;
}

// The list as one factor of a product: a sum goes in parentheses.
ExprRange AsFactor(ExprNode* list) {
  ExprNode* last = FindLastNode(list);
  if (CountTopLevelTerms(list) > 1) return WrapInParentheses(list, last);
  return {list, last};
}

// Product of pieces joined by times; a number 1 piece is left out.
class Product {
 public:
  void Times(ExprRange f) { range_ = JoinWith(range_, kNodeTimes, f); }
  void TimesList(ExprNode* list) {
    if (!IsNumberOne(list)) Times(AsFactor(list));
  }
  ExprNode* Finish() {
    if (!range_.first) return NewNumberNode(1.0);
    return range_.first;
  }

 private:
  ExprRange range_;
};

// Appends terms with plus tokens, in O(1) per term.
class Sum {
 public:
  void Plus(ExprNode* list) {
    if (!list || IsZeroSentinel(list)) return;
    ExprNode* last = FindLastNode(list);
    range_ = JoinWith(range_, kNodePlus, {list, last});
  }
  ExprNode* Finish() { return range_.first ? range_.first : GetZeroNode(); }

 private:
  ExprRange range_;
};

// A copy of first..last as the group of a function node: a whole group is copied as it is.
ExprRange GroupCopy(const ExprNode* first, const ExprNode* last) {
  ExprRange copy = CopyRange(first, last);
  if (IsWholeGroup(copy.first, copy.last)) return copy;
  return WrapInParentheses(copy.first, copy.last);
}

// f(first..last)
ExprRange FunctionOf(uint8_t code, const ExprNode* first, const ExprNode* last) {
  ExprNode* node = NewFunctionNode(code);
  ExprRange group = GroupCopy(first, last);
  node->next = group.first;
  return {node, group.last};
}

ExprRange Power(ExprRange base, double exponent) { return BuildPower(base, exponent); }

const char* PredicateName(uint8_t code) {
  switch (code) {
    case kFnIsNegative: return "IsNegative";
    case kFnIsNegativeOr0: return "IsNegativeOr0";
    case kFnIsPositiveOr0: return "IsPositiveOr0";
    default: return "IsPositive";
  }
}

bool ConfirmPredicateDerivative(uint8_t code) {
  bool& confirmed = GetCalculusState().predicateConfirmed[code - kFnIsNegative];
  if (confirmed) return true;
  // Never asked while messages are silenced: a quiet test takes no answer from the user.
  if (GetMessageState().quietMessages) return false;
  PrintMessage("192", {PredicateName(code)});
  PutConsoleText(" (Y/N): ");
  confirmed = AskYesNo();
  return confirmed;
}

ExprNode* ReportNotDifferentiable(const ExprNode* first, const ExprNode* last) {
  GetCalculusState().notDifferentiableFunction = first->kind;
  // A quiet test of differentiability prints nothing, its factor included.
  if (GetMessageState().quietMessages) return nullptr;
  ExprRange copy = CopyRange(first, last);
  ScreenSyntaxWriter& writer = GetScreenSyntaxWriter();
  const std::string factor = writer.WriteExpressionToText(copy.first);
  writer.WriteString(("\nError: " + factor).c_str(), nullptr);
  PrintMessage("184");
  if (first->kind == kFnAtan2) PrintMessage("951");
  return nullptr;
}

// g(u) of the chain rule: the derivative of f at u.
ExprNode* OuterDerivative(uint8_t code, const ExprNode* group, const ExprNode* groupLast) {
  const bool degrees = AnglesInDegrees();
  auto arg = [&] { return GroupCopy(group, groupLast); };
  Product p;
  switch (code) {
    case kFnSin:
      if (degrees) p.Times(NumberRange(kDegreesToRadians));
      p.Times(FunctionOf(kFnCos, group, groupLast));
      break;
    case kFnCos:
      p.Times(NumberRange(degrees ? -kDegreesToRadians : -1.0));
      p.Times(FunctionOf(kFnSin, group, groupLast));
      break;
    case kFnTan:
      if (degrees) p.Times(NumberRange(kDegreesToRadians));
      p.Times(Power(FunctionOf(kFnCos, group, groupLast), -2.0));
      break;
    case kFnExp:
      p.Times(FunctionOf(kFnExp, group, groupLast));
      break;
    case kFnLog:
      p.Times(Power(arg(), -1.0));
      break;
    case kFnLog10:
      p.Times(NumberRange(std::log10(std::exp(1.0))));
      p.Times(Power(arg(), -1.0));
      break;
    case kFnAsin:
    case kFnAcos: {
      // (1 + -1 * (u) ^ 2) ^ -0.5
      ExprRange inner = JoinWith(NumberRange(1.0), kNodePlus,
                                 JoinWith(NumberRange(-1.0), kNodeTimes, Power(arg(), 2.0)));
      const double sign = code == kFnAcos ? -1.0 : 1.0;
      if (degrees || sign < 0) p.Times(NumberRange(sign * (degrees ? kRadiansToDegrees : 1.0)));
      p.Times(Power(WrapInParentheses(inner.first, inner.last), -0.5));
      break;
    }
    case kFnAtan: {
      ExprRange inner = JoinWith(NumberRange(1.0), kNodePlus, Power(arg(), 2.0));
      if (degrees) p.Times(NumberRange(kRadiansToDegrees));
      p.Times(Power(WrapInParentheses(inner.first, inner.last), -1.0));
      break;
    }
    case kFnSinh:
      p.Times(FunctionOf(kFnCosh, group, groupLast));
      break;
    case kFnCosh:
      p.Times(FunctionOf(kFnSinh, group, groupLast));
      break;
    case kFnTanh:
      p.Times(Power(FunctionOf(kFnCosh, group, groupLast), -2.0));
      break;
    case kFnAbs:
      p.Times(arg());
      p.Times(Power(FunctionOf(kFnAbs, group, groupLast), -1.0));
      break;
    case kFnSign:
    case kFnSign0IsPositive1:
    case kFnSign0IsNegative1:
    case kFnSignDerivative:
      p.Times(FunctionOf(kFnSignDerivative, group, groupLast));
      break;
    default:
      return nullptr;
  }
  return p.Finish();
}

bool IsPredicateCode(uint8_t code) { return code >= kFnIsNegative && code <= kFnIsPositive; }

ExprNode* DifferentiateFunction(const ExprNode* first, const ExprNode* last, bool& complete) {
  const uint8_t code = first->kind;
  const ExprNode* open = first->next;
  if (!open || open->kind != kNodeOpen || last->kind != kNodeClose) return ReportNotDifferentiable(first, last);
  ExprNode* du = DifferentiateSum(open->next, last, complete);
  if (!du || IsZeroSentinel(du)) return du;
  if (code == kFnSecondArgument) {
    // The second argument of atan2 goes through as it stands: its derivative in its slot,
    // so that atan2 itself is found not differentiable only where its arguments vary.
    ExprNode* marker = AllocateExprNode(kFnSecondArgument);
    marker->next = WrapInParentheses(du, nullptr).first;
    return marker;
  }
  if (IsPredicateCode(code)) {
    if (!ConfirmPredicateDerivative(code)) return nullptr;
    return GetZeroNode();
  }
  ExprNode* g = OuterDerivative(code, open, last);
  if (!g) return ReportNotDifferentiable(first, last);
  Product p;
  p.TimesList(du);
  p.TimesList(g);
  return p.Finish();
}

// The zero of a dyadic: 0> * 0>.
ExprNode* ZeroDyadic() { return NewZeroDyadicExpression(); }

}  // namespace

ExprNode* DifferentiateFactor(const ExprNode* first, const ExprNode* last, bool& complete) {
  if (first->kind == kNodeOpen) {
    ExprNode* d = DifferentiateSum(first->next, last, complete);
    return d;
  }
  if (first->kind == kNodeNumber) return GetZeroNode();
  if (IsFunctionNodeKind(first->kind)) return DifferentiateFunction(first, last, complete);
  if (first == last && first->kind >= kNodeSymbolFirst && first->kind < kNodeMatrix && first->value.referent) {
    Symbol& s = *first->GetSymbol();
    if (s.kind == kKindUnitVector) return DifferentiateUnitVector(s, complete);
    return DifferentiateSymbol(s, complete);
  }
  return ReportNotDifferentiable(first, last);
}

ExprNode* DifferentiateTerm(const ExprNode* first, const ExprNode* last, bool& complete) {
  ScratchVector<FactorSpan> factorsScratch;
  std::vector<FactorSpan>& factors = *factorsScratch;
  SplitFactors(const_cast<ExprNode*>(first), const_cast<ExprNode*>(last), factors);
  Sum sum;
  for (size_t k = 0; k < factors.size(); ++k) {
    const FactorSpan& f = factors[k];
    ExprNode* df = nullptr;  // the derivative of this factor with its power
    double e = 1.0;
    const bool numeric = NumericExponentOf(f, &e);
    if (f.HasPower() && numeric && e == 0.0) continue;
    if (!f.HasPower() || (numeric && e == 1.0)) {
      df = DifferentiateFactor(f.first, f.baseLast, complete);
      if (!df) return nullptr;
      if (IsZeroSentinel(df)) continue;
    } else if (numeric) {
      // B ^ e: e * B ^ (e - 1) * dB, the power written only when e is not 2.
      ExprNode* d = DifferentiateFactor(f.first, f.baseLast, complete);
      if (!d) return nullptr;
      if (IsZeroSentinel(d)) continue;
      Product p;
      p.Times(NumberRange(e));
      p.Times(Power(CopyRange(f.first, f.baseLast), e - 1.0));
      p.TimesList(d);
      df = p.Finish();
    } else {
      // B ^ E: E * B ^ (-1 + E) * dB + dE * B ^ E * log(B).
      const ExprNode* exponent = f.Exponent();
      ExprNode* d = DifferentiateFactor(f.first, f.baseLast, complete);
      if (!d) return nullptr;
      ExprNode* dE = DifferentiateTerm(exponent, f.last, complete);
      if (!dE) return nullptr;
      Sum parts;
      if (!IsZeroSentinel(d)) {
        Product p;
        p.TimesList(CopyRange(exponent, f.last).first);
        ExprRange reduced = JoinWith(NumberRange(-1.0), kNodePlus, CopyRange(exponent, f.last));
        ExprRange base = CopyRange(f.first, f.baseLast);
        ExprRange power = JoinWith(base, kNodePower, WrapInParentheses(reduced.first, reduced.last));
        p.Times(power);
        p.TimesList(d);
        parts.Plus(p.Finish());
      }
      if (!IsZeroSentinel(dE)) {
        Product p;
        p.TimesList(dE);
        p.Times(CopyRange(f.first, f.last));
        p.Times(FunctionOf(kFnLog, f.first, f.baseLast));
        parts.Plus(p.Finish());
      }
      df = parts.Finish();
      if (IsZeroSentinel(df)) continue;
    }
    if (factors.size() == 1) {
      sum.Plus(df);
      continue;
    }
    Product p;
    for (size_t j = 0; j < k; ++j) p.Times(CopyRange(factors[j].first, factors[j].last));
    if (!IsNumberOne(df)) p.Times(AsFactor(df));
    for (size_t j = k + 1; j < factors.size(); ++j) p.Times(CopyRange(factors[j].first, factors[j].last));
    sum.Plus(p.Finish());
  }
  return sum.Finish();
}

ExprNode* DifferentiateSum(const ExprNode* first, const ExprNode* stop, bool& complete) {
  Sum sum;
  const ExprNode* t = first;
  while (t && t != stop) {
    ExprNode* last = FindTermEnd(const_cast<ExprNode*>(t));
    if (!last) return nullptr;
    const uint64_t mark = GetNodeArenaMark();
    ExprNode* d = DifferentiateTerm(t, last, complete);
    if (!d) return nullptr;
    // Each term's scratch goes: only its derivative stays above the mark.
    d = IsZeroSentinel(d) ? (SetNodeArenaMark(mark), d) : CompactExpression(d, mark);
    sum.Plus(d);
    const ExprNode* next = last->next;
    if (!next || next == stop || next->kind != kNodePlus) break;
    t = next->next;
  }
  return sum.Finish();
}

namespace {

// The recursion mark of a Symbol whose value is being differentiated.
class RecursionMark {
 public:
  explicit RecursionMark(Symbol& s) : s_(s) { s_.cols = 1; }
  ~RecursionMark() { s_.cols = 0; }
  RecursionMark(const RecursionMark&) = delete;
  RecursionMark& operator=(const RecursionMark&) = delete;

 private:
  Symbol& s_;
};

bool IsListedSpeed(const Symbol& s) {
  const Symbol* speeds = GetGeneralizedSpeedsOrDerivatives(true);
  if (!speeds) return false;
  CalculusState& state = GetCalculusState();
  const uint64_t serial = state.context.serial;
  if (serial == 0) return FindSymbolIndexInMatrix(s, *speeds) != 0;
  if (state.listedSpeedsSerial != serial) {
    std::vector<const Symbol*>& listed = state.listedSpeeds;
    listed.clear();
    if (speeds->kind == kKindMatrix && speeds->value.cells) {
      const uint64_t n = CountMatrixCells(*speeds);
      for (uint64_t i = 0; i < n; ++i) {
        if (const Symbol* cell = GetMatrixCellSymbol(*speeds, i)) listed.push_back(cell);
      }
    }
    std::sort(listed.begin(), listed.end());
    state.listedSpeedsSerial = serial;
  }
  return std::binary_search(state.listedSpeeds.begin(), state.listedSpeeds.end(), &s);
}

bool IsSpeedOrSpeedDerivative(const Symbol* s) { return s && IsGeneralizedSpeedOrAccelerationKind(s->kind); }

// A Symbol of a kind that cannot vary in time has no part in a quantity that does (a speed,
// a coordinate, a specified quantity): its value need not be looked at. With respect to a
// constant it may well vary (e = a*b^2 with respect to a), and its value is followed.
bool CannotDependOn(const Symbol& s, const Symbol& v) {
  return IsNumberLikeKind(s.kind) && (!IsNumberLikeKind(v.kind) || IsGeneralizedSpeedKind(v.kind));
}

// A variable given by a value whose derivative Symbol has none (y = h*sin(x) and
// y' = h*cos(x)*x' from SolveDt, with y'' declared): its rate is the rate of that value.
// The free name y'' would stand for an unknown and hide that it follows from x'', so that
// accelerations and equations of motion come out in a y'' nothing ever defines (and the
// generated program, which defines y'' from y', finds x'' and y'' defined by each other).
// Speeds and their derivatives keep their names: Constrain and the derivative level of the
// Solve family differentiate equations in them that they then solve for the derivatives.
// A value that refers to the Symbol itself (w = w + 1) defines no rate: there the derivative
// Symbol stays, and defining it from that value says so in the names the user wrote.
bool FollowsItsValueInTime(const Symbol& s) {
  if (!IsPlainVariableKind(s.kind) || !SymbolHasValue(s)) return false;
  const Symbol* derivative = GetDerivativeSymbol(s);
  if (!derivative || SymbolHasValue(*derivative)) return false;
  for (const ExprNode* p = GetSymbolValue(s); p; p = p->next) {
    if (GetNodeSymbol(p) == &s) return false;
  }
  return true;
}

// True for a value each of whose Symbols is settled without differentiating it: a complete
// zero stored for v, or no value to follow
// and no warning to give (a coordinate, a constant). Differentiating such a value term by
// term only reads those zeros, stores and says nothing and ends in zero, so the zero is
// taken straight away: the speeds of a long Kane derivation meet thousands of intermediate
// variables that hold none of them, each once per speed. Anything else is differentiated.
// With unitVectorsConstant (a partial derivative taken in no frame) a unit vector other
// than 1>> is settled too: its derivative there is zero, found without a word.
bool PartialIsZeroFromStoredZeros(const ExprNode* value, const Symbol& v, bool unitVectorsConstant = false) {
  for (const ExprNode* p = value; p; p = p->next) {
    const uint8_t k = p->kind;
    if (k == kNodeNumber || k == kNodePlus || k == kNodeTimes || k == kNodePower || k == kNodeOpen ||
        k == kNodeClose) {
      continue;
    }
    if (IsFunctionNodeKind(k)) {
      if (!p->next || p->next->kind != kNodeOpen) return false;
      continue;
    }
    if (k < kNodeSymbolFirst || k >= kNodeMatrix || !p->value.referent) return false;
    const Symbol& s = *p->GetSymbol();
    if (&s == &v || &s == GetUnitDyadicPointer()) return false;
    if (s.kind == kKindUnitVector) {
      if (!unitVectorsConstant) return false;
      continue;
    }
    if (MayHoldPartialOf(s, &v)) {
      if (const PartialDerivativeRecord* r = FindPartialDerivativeRecord(s.partials, &v, 1)) {
        if (!r->complete || !HoldsZeroDerivative(*r)) return false;
        continue;
      }
    }
    if (SymbolHasValue(s)) return false;
    if (s.kind == kKindVariableDt && !s.warnedOnce) return false;
  }
  return true;
}

ExprNode* ReportUnknownDerivative(const Symbol& s) {
  if (GetMessageState().quietMessages) return nullptr;
  const std::string name = GetSymbolName(s);
  GetScreenSyntaxWriter().WriteString(("\nError: " + name).c_str(), nullptr);
  PrintMessage("184");
  return nullptr;
}

// The number of Symbol references and function nodes (a function with its group counting
// once), counted up to limit.
unsigned CountSymbolsAndFunctions(const ExprNode* list, unsigned limit) {
  unsigned n = 0;
  for (const ExprNode* p = list; p && n < limit; p = p->next) {
    if (IsFunctionNodeKind(p->kind) && p->next && p->next->kind == kNodeOpen) {
      ++n;
      p = FindCloseParen(const_cast<ExprNode*>(p->next));
      if (!p) break;
    } else if (GetNodeSymbol(p)) {
      ++n;
    }
  }
  return n;
}

// A long derivative replaced by intermediate variables: simplified first, kept when it
// refers to fewer than limit Symbols and functions.
ExprNode* AutoZeeLongDerivative(ExprNode* d, char hint, unsigned limit) {
  d = EvaluateAndSimplify(d);
  if (!d || IsZeroSentinel(d) || CountSymbolsAndFunctions(d, limit) < limit) return d;
  if (hint == 0 && GetHighestKindInRange(d, nullptr, true) < 'K') hint = 'I';
  return ApplyAutoZee(d, hint);
}

// Keeps a derivative of a defined Symbol short under SetAutoZee ON.
ExprNode* ShortenDerivative(ExprNode* d, bool timeDerivative) {
  if (!d || IsZeroSentinel(d) || GetSettings().autoZee != kOn) return d;
  const DifferentiationContext& c = GetCalculusState().context;
  if (timeDerivative) return AutoZeeLongDerivative(d, c.zeeHint, 3);
  const bool taylor = GetCalculusState().taylorFlag != 0;
  const char hint = taylor ? 0 : c.zeeHint;
  if (hint == 0 && CountNodes(d, nullptr, 4) < 4) return EvaluateAndSimplify(d);
  return AutoZeeLongDerivative(d, hint, 4);
}

// The derivatives of the defined Symbols met in one Differentiate call with respect to a
// variable, kept outside the node arena (the terms are compacted as they are done). A name
// used by many others is differentiated once; from its second use on its derivative is
// simplified once and copied, so a chain of definitions that each use the one before
// several times gives a derivative that grows with the chain's length, not exponentially.
struct SharedDerivative {
  ExprNode* kept = nullptr;  // persistent
  bool complete = true;
  bool simplified = false;
};
std::unordered_map<uint64_t, std::unordered_map<const Symbol*, SharedDerivative>> gSharedDerivatives;

void ForgetSharedDerivatives(uint64_t serial) {
  auto it = gSharedDerivatives.find(serial);
  if (it == gSharedDerivatives.end()) return;
  for (auto& entry : it->second) FreeExpression(entry.second.kept);
  gSharedDerivatives.erase(it);
}

// A copy of the derivative found before in this call, simplified from its second use on;
// null when there is none.
ExprNode* SharedDerivativeOf(const Symbol& s, uint64_t serial, bool& complete) {
  auto call = gSharedDerivatives.find(serial);
  if (call == gSharedDerivatives.end()) return nullptr;
  auto it = call->second.find(&s);
  if (it == call->second.end()) return nullptr;
  SharedDerivative& shared = it->second;
  if (!shared.complete) complete = false;
  if (IsZeroSentinel(shared.kept)) return GetZeroNode();
  if (!shared.simplified) {
    shared.simplified = true;
    if (ExprNode* simpler = EvaluateAndSimplify(CopyExpression(shared.kept, nullptr).first)) {
      FreeExpression(shared.kept);
      shared.kept = IsZeroSentinel(simpler) ? GetZeroNode() : MakePersistentExpression(simpler);
      if (IsZeroSentinel(shared.kept)) return GetZeroNode();
    }
  }
  return CopyExpression(shared.kept, nullptr).first;
}

// simplified: the derivative is in its short form already (SetAutoZee ON shortens it).
void KeepSharedDerivative(const Symbol& s, uint64_t serial, const ExprNode* d, bool complete, bool simplified) {
  SharedDerivative& shared = gSharedDerivatives[serial][&s];
  if (shared.kept && !IsZeroSentinel(shared.kept)) FreeExpression(shared.kept);
  shared.kept = IsZeroSentinel(d) ? GetZeroNode() : MakePersistentExpression(d);
  shared.complete = complete;
  shared.simplified = simplified;
}

}  // namespace

ExprNode* DifferentiateSymbol(Symbol& s, bool& complete) {
  CalculusState& state = GetCalculusState();
  const DifferentiationContext& c = state.context;
  const Symbol* v = c.variable;
  if (&s == v) return NewNumberNode(1.0);
  // Lagrange's method takes q and q' as independent: a rate given by a kinematical equation
  // (x' = u1*cos(psi) - ...) is not differentiated through it with respect to psi.
  const bool independentRates = v && state.independentRates;
  if (independentRates && std::binary_search(state.independentRates->begin(), state.independentRates->end(), &s)) {
    return GetZeroNode();
  }
  if (!v) {
    // Met again inside its own value (a = b + 1 with b = a), a Symbol's rate is its
    // derivative Symbol, as it was before it had a value: the circle shows where those rates
    // are defined from one another, in the names the user wrote.
    if (!FollowsItsValueInTime(s) || s.cols != 0) {
      if (ExprNode* direct = GetTimeDerivativeNode(s)) return direct;
    }
    if (ExprNode* cached = GetInlineDerivative(s)) return cached;
  } else if (!state.taylorFlag && !independentRates) {
    uint8_t storedComplete = 0;
    ExprNode* stored =
        MayHoldPartialOf(s, v) ? GetStoredPartialDerivative(s.partials, v, c.partial, &storedComplete) : nullptr;
    if (stored) {
      if (!storedComplete) complete = false;
      return stored;
    }
  }
  const ExprNode* value = IsScalarKind(s.kind) || IsVectorValuedKind(s.kind) || IsDyadicKind(s.kind) ||
                                  s.kind == kKindTriadic
                              ? GetSymbolValue(s)
                              : nullptr;
  // The partial derivatives of the dynamics take every listed speed as free, the dependent
  // and auxiliary ones too: their contributions are folded in afterwards through the
  // constraint coefficients, so following their values here would count them twice.
  if (v && c.partial && (IsListedSpeed(s) || CannotDependOn(s, *v))) {
    if (!independentRates && value && ExpressionDependsOnSymbol(value, *v)) {
      complete = false;
      StorePartialDerivative(s, v, 1, 0, GetZeroNode());
    }
    return GetZeroNode();
  }
  if (!value) {
    if (v) {
      if (c.partial && IsSpeedOrSpeedDerivative(v)) WarnUnassignedVariableDerivative(s, *v);
      return GetZeroNode();
    }
    if (IsSpecifiedOrVariableKind(s.kind)) {
      const std::string name = GetSymbolName(s);
      const std::string t = GetSymbolName(*GetIndependentVariableSymbol());
      PrintMessage("253", {name.c_str(), t.c_str()});
      return nullptr;
    }
    return ReportUnknownDerivative(s);
  }
  if (!v && IsSpecifiedKind(s.kind)) {
    const std::string name = GetSymbolName(s);
    const std::string t = GetSymbolName(*GetIndependentVariableSymbol());
    PrintMessage("253", {name.c_str(), t.c_str()});
    return nullptr;
  }
  if (value->kind == kNodeNumber && !value->next) return GetZeroNode();
  if (s.cols != 0 && !IsVectorValuedKind(s.kind)) {
    ReportRecursiveDefinition(s);
    return nullptr;
  }
  const bool share = !c.partial && c.serial != 0 && IsScalarKind(s.kind) && (v || GetSettings().autoZee != kOn);
  if (share) {
    if (ExprNode* shared = SharedDerivativeOf(s, c.serial, complete)) return shared;
  }
  bool ownComplete = true;
  ExprNode* d;
  if (v && c.partial && !state.taylorFlag && !independentRates && PartialIsZeroFromStoredZeros(value, *v)) {
    d = GetZeroNode();
  } else {
    RecursionMark mark(s);
    d = DifferentiateSum(value, nullptr, ownComplete);
  }
  if (!d) return nullptr;
  // Through the value of a listed speed (a dependent or auxiliary one, solved by Constrain)
  // the derivative differs from the one the dynamics take, where the speed is free: it holds
  // in this mode only.
  if (v && !IsZeroSentinel(d) && IsListedSpeed(s)) ownComplete = false;
  if (!ownComplete) complete = false;
  if (IsScalarKind(s.kind)) d = ShortenDerivative(d, v == nullptr);
  if (!d) return nullptr;
  const bool autoZeeOn = GetSettings().autoZee == kOn;
  if (share) KeepSharedDerivative(s, c.serial, d, ownComplete, autoZeeOn);
  const bool small = !IsZeroSentinel(d) && CountNodes(d, nullptr, 4) <= 3;
  if (IsScalarKind(s.kind) && (IsZeroSentinel(d) || (autoZeeOn && small))) {
    if (v) {
      if (!independentRates) StorePartialDerivative(s, v, c.partial, ownComplete ? 1 : 0, d);
    } else {
      StoreInlineDerivative(s, d);
    }
  }
  return d;
}

ExprNode* DifferentiateUnitVector(Symbol& u, bool& complete) {
  const DifferentiationContext& c = GetCalculusState().context;
  if (&u == GetUnitDyadicPointer()) return ZeroDyadic();
  // The special vectors (0>, the split unit dyad) are constant.
  if (!IsBasisVector(u)) return GetZeroNode();
  const FrameObject* n = c.frame;
  if (!n) return GetZeroNode();
  const UnitVectorRateLinks& links = GetUnitVectorRateLinks();
  if (links.isFixedIn ? links.isFixedIn(u, *n) : u.name == n->name) {
    return GetZeroNode();
  }
  if (c.variable && IsSpeedOrSpeedDerivative(c.variable)) return GetZeroNode();
  if (links.rateInFrame) {
    bool& reported = GetCalculusState().unitVectorRateReported;
    reported = false;
    if (ExprNode* rate = links.rateInFrame(u, *n, c.variable)) return rate;
    if (reported) return nullptr;
  }
  if (!c.variable && SymbolHasValue(u)) {
    ExprNode* d;
    {
      RecursionMark mark(u);
      d = DifferentiateSum(GetSymbolValue(u), nullptr, complete);
    }
    return d;
  }
  const char* frameName = links.frameNameOf ? links.frameNameOf(u) : u.name;
  const char* otherName = n->name;
  const std::string display = GetSymbolName(u);
  PrintMessage("304", {frameName ? frameName : "", otherName ? otherName : "", display.c_str()});
  return nullptr;
}

namespace {

#ifdef KINETRA_CHECKED_PARTIALS
constexpr bool kCheckedStoredZeros = true;
#else
constexpr bool kCheckedStoredZeros = false;
#endif

bool SameNodes(const ExprNode* a, const ExprNode* b) {
  for (; a && b; a = a->next, b = b->next) {
    if (a->kind != b->kind || GetNodeSymbol(a) != GetNodeSymbol(b)) return false;
    if (a->kind == kNodeNumber && a->Number() != b->Number()) return false;
  }
  return !a && !b;
}

// Checked builds walk the list the shortcut passed by, in the same context, and stop the
// program unless the walk ends in the same zero having stored no derivative and counted no
// call of its own.
void CheckZeroPartialByWalk(const ExprNode* list, const DifferentiationContext& context, const ExprNode* zero,
                            bool keepZeroOrder) {
  CalculusState& state = GetCalculusState();
  const uint64_t mark = GetNodeArenaMark();
  const uint64_t records = state.records.count;
  const uint64_t calls = state.differentiateCalls;
  ExprNode* walked;
  {
    DifferentiationContextScope scope(context);
    bool complete = true;
    walked = DifferentiateSum(list, nullptr, complete);
    if (walked && IsZeroSentinel(walked) && keepZeroOrder) walked = NewZeroOfOrder(list);
  }
  const bool same = walked && IsZeroSentinel(walked) == IsZeroSentinel(zero) && SameNodes(walked, zero) &&
                    state.records.count == records && state.differentiateCalls == calls;
  if (!same) {
    std::fprintf(stderr, "\nStored-zero check failed: the walk of a partial derivative taken as zero differs\n");
    std::fflush(stderr);
    std::abort();
  }
  SetNodeArenaMark(mark);
}

}  // namespace

ExprNode* Differentiate(const ExprNode* list, const Symbol* variable, FrameObject* frame, char zeeHint,
                        bool partial, bool keepZeroOrder, std::optional<uint64_t> mark) {
  const uint64_t target = mark ? *mark : GetNodeArenaMark();
  if (!list) return nullptr;
  if (partial || (frame && IsSpeedOrSpeedDerivative(variable))) frame = nullptr;
  DifferentiationContext next{variable, frame, static_cast<uint8_t>(partial ? 1 : 0), zeeHint};
  next.serial = ++GetCalculusState().differentiateCalls;
  if (!variable) {
    const uint8_t highest = GetHighestScalarKind(list);
    next.zeeHint = highest <= 'C' ? 'D' : (highest <= 'H' ? 'I' : 0);
  }
  // The partial velocities of a long chain are mostly with respect to speeds the velocity
  // does not hold: where every Symbol of the list is settled, the walk would end in zero
  // having stored and said nothing, as the value of a Symbol does in DifferentiateSymbol.
  const CalculusState& state = GetCalculusState();
  if (variable && partial && !state.taylorFlag && !state.independentRates && !IsZeroSentinel(list) &&
      PartialIsZeroFromStoredZeros(list, *variable, true)) {
    ExprNode* zero = keepZeroOrder ? NewZeroOfOrder(list) : GetZeroNode();
    if constexpr (kCheckedStoredZeros) CheckZeroPartialByWalk(list, next, zero, keepZeroOrder);
    return CompactExpression(zero, target);
  }
  ExprNode* result;
  {
    DifferentiationContextScope scope(next);
    bool complete = true;
    result = IsZeroSentinel(list) ? GetZeroNode() : DifferentiateSum(list, nullptr, complete);
    if (result && IsZeroSentinel(result) && keepZeroOrder) result = NewZeroOfOrder(list);
  }
  ForgetSharedDerivatives(next.serial);
  if (!result) {
    return nullptr;
  }
  return CompactExpression(result, target);
}

ExprNode* ComputeDerivative(const ExprNode* list, const Symbol* variable, FrameObject* frame, char zeeHint,
                            bool partial, bool vectorResult) {
  if (!list) return nullptr;
  const uint64_t mark = GetNodeArenaMark();
  const bool vector = vectorResult || GetExpressionType(list) == kTypeVector;
  if (vector && !frame && !IsSpeedOrSpeedDerivative(variable)) {
    PrintMessage("008");
    return nullptr;
  }
  const ExprNode* source = list;
  if (vector && frame && !variable) {
    source = ApplyAutoZee(CopyExpression(list, nullptr).first, zeeHint);
    if (!source) return nullptr;
  }
  ExprNode* d = Differentiate(source, variable, frame, zeeHint, partial, true, mark);
  if (d && vector) d = CollectVectorByUnitVectors(d, nullptr);
  return d;
}

ExprNode* DifferentiateWithRespectToTime(const ExprNode* expression) {
  if (!expression) return nullptr;
  ExprNode* d = Differentiate(expression, nullptr, nullptr, 0, false, true);
  if (!d) return nullptr;
  if (IsZeroSentinel(d)) return d;
  return SimplifyByKind(d, GetExpressionKind(d));
}
