#include "symbolic/calculus/taylor_series.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "interpreter/arguments/assignment_list.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_resets.h"
#include "symbolic/calculus/abs_power_limits.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

// The result Symbols of the running expansion (vector coefficients are expanded in them).
const std::vector<Symbol*>* gResultSymbols = nullptr;
// Set while the series of the names defined from the variables are formed under SetAutoZee
// ON: their coefficients become intermediate variables, as the derivatives of such names do,
// so that a name used by others enters them as (z_a + z_b*x), not written out; a model
// whose intermediate variables build on one another would otherwise write out every one of
// them in each that uses it.
uint8_t gNameCoefficients = 0;

bool IsZeroContribution(const ExprNode* list) {
  return !list || IsZeroSentinel(list) || IsZeroValuedExpression(list);
}

ExprNode* Copy(const ExprNode* list) {
  if (!list || IsZeroSentinel(list)) return GetZeroNode();
  return CopyExpression(list, nullptr).first;
}

double Factorial(long n) {
  double f = 1.0;
  for (long k = 2; k <= n; ++k) f *= static_cast<double>(k);
  return f;
}

// The factor of order i in x: none, x, or (1 / i!) * x ^ i.
ExprNode* OrderFactor(Symbol* x, long i) {
  if (i == 0) return nullptr;
  ExprNode* ref = NewSymbolNode(x);
  if (i == 1) return ref;
  ExprRange power = BuildPower({ref, ref}, static_cast<double>(i));
  return JoinWith(NumberRange(1.0 / Factorial(i)), kNodeTimes, power).first;
}

ExprNode* ZeroAll(const ExprNode* f, const std::vector<Symbol*>& symbols) {
  std::vector<ExprNode*> zeros(symbols.size(), GetZeroNode());
  return SubstituteListedSymbols(f, symbols, zeros);
}

// Parses "n" or "n:m" (whole numbers, n <= m).
bool ParseOrders(const char* text, long* lowest, long* highest) {
  if (!text || !*text) return false;
  auto readWhole = [](const char*& p, long* v) {
    if (*p < '0' || *p > '9') return false;
    char* end = nullptr;
    *v = std::strtol(p, &end, 10);
    if (end == p || *v > 1000) return false;
    p = end;
    return true;
  };
  const char* p = text;
  if (!readWhole(p, lowest)) return false;
  *highest = *lowest;
  if (*p == ':') {
    ++p;
    if (!readWhole(p, highest)) return false;
  }
  return *p == '\0' && *lowest <= *highest;
}

bool IsListed(const std::vector<Symbol*>& variables, const Symbol* s) {
  return std::find(variables.begin(), variables.end(), s) != variables.end();
}

// With a variable and its rate listed (q = 0, q' = 0), or a generalized speed (u = 0), the
// point is a state of motion, and q'', q''', ... (u', ...) deviate from it as q and q' do:
// left out, they would stay as factors of the deviations (Iz*q2*q3'' in a linearized
// equation of motion) and the series would not be of the orders asked for. Those without a
// value that the expression holds (every one for SetAutoTaylorSeries, which has no
// expression yet) are expanded about 0, after a note. One that a Solve gave a value deviates
// all the same: its value is what the equation says it is, not a point of the expansion, and
// putting it in would linearize the solved equation (0) instead of the one given.
void AddHigherDerivativesAsDeviations(const char* name, const ExprNode* list, TaylorSeriesArguments& out) {
  std::vector<Symbol*> added;
  const size_t given = out.variables.size();
  for (size_t i = 0; i < given; ++i) {
    Symbol* rate = out.variables[i];
    const Symbol* integral = GetIntegralSymbol(*rate);
    if (!IsGeneralizedSpeedKind(rate->kind) && !(integral && IsListed(out.variables, integral))) continue;
    for (Symbol* d = GetDerivativeSymbol(*rate); d && d != rate; d = GetDerivativeSymbol(*d)) {
      if (IsListed(out.variables, d)) continue;
      if (list && !ExpressionDependsOnSymbol(list, *d)) continue;
      out.variables.push_back(d);
      out.values.push_back(GetZeroNode());
      out.resultSymbols.push_back(d);
      added.push_back(d);
    }
  }
  if (added.empty()) return;
  std::string names;
  for (const Symbol* d : added) names += (names.empty() ? "" : ", ") + GetSymbolName(*d);
  PrintMessage("977", {name, names.c_str()});
}

}  // namespace

bool ParseTaylorSeriesArguments(const char* name, const char* orderText, char* itemsText, unsigned count,
                                const ExprNode* list, TaylorSeriesArguments& out) {
  if (!ParseOrders(orderText, &out.lowest, &out.highest)) {
    PrintMessage("180", {orderText ? orderText : "", name});
    return false;
  }
  AssignmentListRequest request;
  request.wantValues = true;
  request.wantSecondaryNames = true;
  request.unitsInValues = true;  // q = 30 deg, as Evaluate and Solve take it
  request.kindWanted = 'M';
  request.duplicates = DuplicateNames::kRefused;
  AssignmentLists lists;
  Symbol* names = ParseAssignmentList(name, itemsText, count, request, &lists);
  if (!names) return false;
  out.variables.clear();
  out.values.clear();
  out.resultSymbols.clear();
  for (uint64_t i = 0; i < CountMatrixCells(*names); ++i) {
    Symbol* x = GetMatrixCellSymbol(*names, i);
    if (!x) continue;
    out.variables.push_back(x);
    ExprNode* value = lists.values ? lists.values->value.cells[i] : nullptr;
    out.values.push_back(value ? value : GetZeroNode());
    Symbol* y = lists.secondaryNames ? GetMatrixCellSymbol(*lists.secondaryNames, i) : nullptr;
    out.resultSymbols.push_back(y ? y : x);
  }
  CalculusState& state = GetCalculusState();
  const Settings& settings = GetSettings();
  if (!list && !state.notice474Shown && settings.autoEpsilonAbsolute == 0 && settings.autoEpsilonRelative == 0) {
    state.notice474Shown = true;
    PrintMessage("474", {name});
  }
  AddHigherDerivativesAsDeviations(name, list, out);
  for (Symbol* x : out.variables) {
    Symbol* derivative = GetDerivativeSymbol(*x);
    if (!derivative || SymbolHasValue(*derivative)) continue;
    if (IsListed(out.variables, derivative)) continue;
    if (list && !ExpressionDependsOnSymbol(list, *derivative)) continue;
    const std::string xName = GetSymbolName(*x);
    PrintMessage("750", {name, xName.c_str()});
  }
  return true;
}

ExprNode* TaylorSeries(const ExprNode* list, const std::vector<Symbol*>& variables,
                       const std::vector<ExprNode*>& values, const std::vector<Symbol*>& resultSymbols,
                       long lowest, long highest) {
  if (!list) return nullptr;
  const size_t n = variables.size();
  std::vector<Symbol*> firstSymbols, secondSymbols;
  std::vector<ExprNode*> firstValues, secondValues;
  for (size_t i = 0; i < n; ++i) {
    Symbol* x = variables[i];
    const ExprNode* a = i < values.size() && values[i] ? values[i] : GetZeroNode();
    Symbol* y = i < resultSymbols.size() && resultSymbols[i] ? resultSymbols[i] : x;
    if (n > 1 && SymbolHasValue(*x)) {
      for (Symbol* other : variables) {
        if (other == x || !ExpressionDependsOnSymbol(GetSymbolValue(*x), *other)) continue;
        const std::string xName = GetSymbolName(*x);
        const std::string valueText = GetScreenSyntaxWriter().WriteExpressionToText(GetSymbolValue(*x));
        const std::string otherName = GetSymbolName(*other);
        PrintMessage("428", {xName.c_str(), valueText.c_str(), otherName.c_str()});
        break;
      }
    }
    const bool zeroValue = IsZeroValuedExpression(a);
    ExprNode* ref = NewSymbolNode(y);
    firstSymbols.push_back(x);
    firstValues.push_back(zeroValue ? ref : AddExpressions(ref, ParenthesizeIfCompound(Copy(a), true).first, '+', false));
    if (y == x && !zeroValue) {
      secondSymbols.push_back(x);
      secondValues.push_back(
          AddExpressions(NewSymbolNode(x), ParenthesizeIfCompound(Copy(a), true).first, '-', false));
    }
  }
  std::vector<Symbol*> results;
  for (size_t i = 0; i < n; ++i) {
    results.push_back(i < resultSymbols.size() && resultSymbols[i] ? resultSymbols[i] : variables[i]);
  }
  CalculusState& state = GetCalculusState();
  ScopedFlag taylor(state.taylorFlag);
  // A name given a point is a free name there, in the derivatives as in the terms they
  // multiply: with q'' = -g*sin(q)/(L+cos(q)) from a Solve, Linearize(EqM, q = 0, q'' = 0)
  // would otherwise take q'' as itself in its own term and as its value in the derivative by
  // q, and give neither equation's linearization.
  std::vector<Symbol*> freeNames;
  for (size_t i = 0; i < n; ++i) {
    for (Symbol* s : {variables[i], results[i]}) {
      if (SymbolHasValue(*s) && std::find(freeNames.begin(), freeNames.end(), s) == freeNames.end()) {
        freeNames.push_back(s);
      }
    }
  }
  std::vector<const Symbol*> sortedFreeNames(freeNames.begin(), freeNames.end());
  if (!freeNames.empty() && state.independentRates) {
    // An expansion inside Lagrange's method keeps its rates independent too.
    sortedFreeNames.insert(sortedFreeNames.end(), state.independentRates->begin(), state.independentRates->end());
  }
  std::sort(sortedFreeNames.begin(), sortedFreeNames.end());
  const IndependentRatesScope free(sortedFreeNames);
  // x by y + a and afterwards x by x - a: each substitution replaces the listed Symbols once,
  // all at the same time, so the second never meets what the first inserted. A name whose
  // value involves a variable becomes the series of its value, up to the highest order, once
  // for all its uses: a series of a product or a function of series agrees with the series of
  // the whole up to that order, and a definition used by many others is expanded once
  // instead of being copied into each of them.
  ExprNode* f = nullptr;
  {
    Settings& settings = GetSettings();
    std::optional<ScopedFlag> nameCoefficients;
    if (settings.autoZee == kOn) nameCoefficients.emplace(gNameCoefficients);
    ScopedValue<const char*> noZee(settings.autoZee, kOff);  // the parts are not results
    const DefinitionFold fold = [&results, highest](ExprNode* value) -> ExprNode* {
      return TaylorSeriesOfScalar(value, results, 0, 0, 0, highest);
    };
    f = SubstituteListedSymbols(list, firstSymbols, firstValues, &fold);
  }
  if (!f) {
    PrintMessage("238");
    return nullptr;
  }
  ExprNode* series;
  {
    const std::vector<Symbol*>* saved = gResultSymbols;
    gResultSymbols = &results;
    series = TaylorSeriesByType(f, results, lowest, highest);
    gResultSymbols = saved;
  }
  ResetVariableValues(VariableValueReset::kClearDependenceSearch);
  if (!series) return nullptr;
  if (secondSymbols.empty()) return series;
  // The free names stay themselves here too: x - a is written into the names whose values
  // hold x, and a free name's value must not come back that way.
  for (Symbol* s : freeNames) {
    if (std::find(secondSymbols.begin(), secondSymbols.end(), s) != secondSymbols.end()) continue;
    secondSymbols.push_back(s);
    secondValues.push_back(NewSymbolNode(s));
  }
  ExprNode* result = SubstituteListedSymbols(series, secondSymbols, secondValues);
  if (!result) PrintMessage("238");
  return result;
}

ExprNode* TaylorSeriesByType(const ExprNode* list, const std::vector<Symbol*>& resultSymbols, long lowest,
                             long highest) {
  if (!list) return nullptr;
  if (const Symbol* m = list->next ? nullptr : GetMatrixSymbolOfNode(list)) {
    Symbol* out = NewMatrix(m->rows, m->cols);
    for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) {
      ExprNode* cell = TaylorSeriesByType(m->value.cells[i], resultSymbols, lowest, highest);
      if (!cell) return nullptr;
      SetMatrixCell(*out, i, cell);
    }
    return NewMatrixReferenceNode(out);
  }
  if (GetExpressionType(list) == kTypeVector) {
    return ZeeVectorCoefficients(Copy(list), true, 0, nullptr, lowest, highest);
  }
  return TaylorSeriesOfScalar(list, resultSymbols, 0, 0, lowest, highest);
}

ExprNode* TaylorSeriesOfCoefficient(const ExprNode* coefficient, long lowest, long highest) {
  if (!gResultSymbols) return Copy(coefficient);
  return TaylorSeriesOfScalar(coefficient, *gResultSymbols, 0, 0, lowest, highest);
}

ExprNode* TaylorSeriesOfScalar(const ExprNode* list, const std::vector<Symbol*>& symbols, size_t depth,
                               long orderSoFar, long lowest, long highest) {
  if (!list) return nullptr;
  if (symbols.empty()) return Copy(list);
  Symbol* x = symbols[depth];
  const bool last = depth + 1 == symbols.size();
  ExprNode* result = GetZeroNode();
  ExprNode* f = Copy(list);
  for (long i = 0; orderSoFar + i <= highest; ++i) {
    const uint64_t mark = GetNodeArenaMark();
    if (i > 0) {
      if (IsZeroSentinel(f)) break;  // every higher derivative is zero too
      f = Differentiate(f, x, nullptr, 0, false, false);
      if (!f) {
        const std::string name = GetSymbolName(*x);
        PrintMessage("287", {name.c_str()});
        return nullptr;
      }
      if (IsZeroSentinel(f)) break;
    }
    if (highest > 1 && !IsZeroSentinel(f)) {
      f = SimplifyDeep(f);
      if (!f) {
        PrintMessage("246");
        return nullptr;
      }
    }
    ExprNode* contribution = nullptr;
    if (!last) {
      contribution = TaylorSeriesOfScalar(f, symbols, depth + 1, orderSoFar + i, lowest, highest);
      if (!contribution) return nullptr;
    } else if (orderSoFar + i < lowest) {
      contribution = GetZeroNode();
    } else {
      // abs(x)^1.5 and x*abs(x) have slope 0 at x = 0, but their derivatives are written
      // with abs(x) to a power below 0, which cannot be evaluated there as written.
      const AbsPowerLimit limit = TakeAbsPowerLimitsAtZero(f, symbols);
      if (!limit.list) {
        const std::string name = GetSymbolName(*limit.notDifferentiable);
        PrintMessage("661", {name.c_str()});
        return nullptr;
      }
      contribution = ZeroAll(limit.list, symbols);
      if (!contribution) {
        PrintMessage("238");
        return nullptr;
      }
      if (!IsZeroSentinel(contribution)) {
        contribution = GetSettings().autoZee == kOn || gNameCoefficients ? ZeeExpression(contribution, 0, nullptr)
                                                                         : EvaluateAndSimplify(contribution);
        if (!contribution) return nullptr;
      }
    }
    if (!IsZeroContribution(contribution)) {
      ExprNode* factor = OrderFactor(x, i);
      ExprNode* term = contribution;
      if (factor) term = MultiplyExpressions(factor, ParenthesizeIfCompound(contribution, true).first);
      result = IsZeroSentinel(result) ? term : AddExpressions(result, term, '+', false);
      if (!result) return nullptr;
    }
    ExprNode* keep[2] = {result, f};
    CompactExpressionArray(keep, 2, mark);
    result = keep[0];
    f = keep[1];
  }
  return result;
}

bool SetAutoTaylorSeriesArguments(const TaylorSeriesArguments& arguments) {
  AutoTaylorSeriesArguments& stored = GetCalculusState().autoTaylor;
  for (ExprNode* value : stored.values) FreeExpression(value);
  stored = AutoTaylorSeriesArguments{};
  stored.variables = arguments.variables;
  stored.resultSymbols = arguments.resultSymbols;
  for (ExprNode* value : arguments.values) stored.values.push_back(MakePersistentExpression(value));
  stored.lowest = arguments.lowest;
  stored.highest = arguments.highest;
  GetSettings().autoTaylorSeries = kOn;
  return true;
}

bool HaveAutoTaylorSeriesArguments() { return !GetCalculusState().autoTaylor.variables.empty(); }
