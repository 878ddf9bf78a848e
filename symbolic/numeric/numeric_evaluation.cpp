/*
 * Turns a symbolic expression into one double by replacing each scalar Symbol in a copy of it with
 * a number, then folding the copy with the simplifier. NumericEvaluator takes numbers from the
 * bindings, an active integration, the Symbol's cached numericValue, its evaluated definition, or
 * its Input value. It caches each definition's number in the Symbol and notes whether that number
 * depended on the varied values. DependencyClassifier walks the same sources but only stores a
 * class (1 fixed, 2 varying) in numericState. Both record touched Symbols in gState, so every
 * public entry opens a NumericRunScope, whose outermost instance resets them.
 */
#include "symbolic/numeric/numeric_evaluation.h"

#include <algorithm>
#include <cmath>

#include "interpreter/input/input_values.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_reports.h"
#include "interpreter/symbols/symbol_resets.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"

namespace {

// Shared by every evaluator and classifier: runDepth counts nested NumericRunScopes, and the two
// Symbol lists tell the outermost scope what to reset.
NumericEvaluationState gState;

constexpr int32_t kFixedForRun = 1;
constexpr int32_t kVariesInRun = 2;
constexpr uint32_t kIndexedListLength = 8;  // longer lists of solution variables are hashed

// A number kept in a Symbol's numeric value, as opposed to one of the markers.
bool IsCachedNumber(double v) { return std::fabs(v) < 9e305; }

void SetNumericState(Symbol& s, int32_t state) {
  // A Symbol is recorded only on its first classification (state 0), so classified lists each
  // Symbol once per run.
  if (s.numericState == 0) gState.classified.push_back(&s);
  s.numericState = state;
}

// The number of a Symbol's Input value (converted into the unit system), or false.
bool GetInputNumber(Symbol& s, double* value) {
  if (!GetInputValueTextOfQuantity(&s, nullptr)) return false;
  const double v = GetQuantityInputNumber(s, true, false);
  // Marker values and NaN or infinity are refused, so a marker never leaks out as a number.
  if (!IsCachedNumber(v) || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool FindIntegrationValue(const Symbol* s, double* value) {
  // Searched innermost first, so nested integrations over the same variable give the innermost
  // value.
  for (auto it = gState.integrations.rbegin(); it != gState.integrations.rend(); ++it) {
    if (it->variable == s) {
      // A null evaluatingOwnCells means the read flag is always set.
      if (!(it->evaluatingOwnCells && *it->evaluatingOwnCells)) *it->readFlag = true;
      *value = *it->value;
      return true;
    }
  }
  return false;
}

// The sign tests fold to truth values; as a number, as the generated programs compute them,
// a truth value is 1 or 0. True when the list held one (its nodes are now numbers).
bool TruthValuesAsNumbers(ExprNode* list) {
  bool any = false;
  for (ExprNode* p = list; p; p = p->next) {
    if (!IsSymbolNodeKind(p->kind) || IsObjectNodeKind(p->kind)) continue;
    const Symbol* s = p->GetSymbol();
    if (s != GetTrueSymbol() && s != GetFalseSymbol()) continue;
    const double v = s == GetTrueSymbol() ? 1.0 : 0.0;
    // The node is rewritten in place: a true node becomes the number 1.0, a false one 0.0.
    p->kind = kNodeNumber;
    p->value.number = v;
    any = true;
  }
  return any;
}

// Scalar Symbols that numeric evaluation replaces; the imaginary unit and the truth values
// are left to the fold.
bool IsReplacedSymbolKind(char kind) { return IsScalarKind(kind) && kind != kKindImaginary && kind != kKindBoolean; }

class NumericEvaluator {
 public:
  // The bindings are held by reference and must outlive the evaluator.
  NumericEvaluator(const NumericBindings& bindings, bool report) : bindings_(bindings), report_(report) {}

  double Evaluate(const ExprNode* expression) {
    if (!expression) return kNotANumberMarker;
    if (IsZeroSentinel(expression)) return 0.0;
    // Restores the node-arena mark on return, so copies made here, including those of recursive
    // calls for definitions, are released.
    NodeArenaMarkGuard mark;
    if (!expression->next && IsSymbolNodeKind(expression->kind) && !IsObjectNodeKind(expression->kind)) {
      // A lone quantity (a derivative read at every point) is its number: nothing to copy
      // or fold.
      Symbol* r = expression->GetSymbol();
      if (r && IsReplacedSymbolKind(r->kind)) {
        double v = 0.0;
        if (!NumberFor(*r, &v)) return kNotANumberMarker;
        return std::isfinite(v) ? v : kNotANumberMarker;
      }
    }
    // The copy is rewritten, never the caller's expression; each replaced Symbol node becomes a
    // number node.
    ExprRange copy = CopyExpression(expression, nullptr);
    for (ExprNode* p = copy.first; p; p = p->next) {
      if (!IsSymbolNodeKind(p->kind)) continue;
      if (IsObjectNodeKind(p->kind)) return kNotANumberMarker;
      Symbol* r = p->GetSymbol();
      if (!r) return kNotANumberMarker;
      if (!IsReplacedSymbolKind(r->kind)) {
        // The imaginary unit and truth values stay as Symbols for the fold; a non-scalar Symbol
        // has no number.
        if (IsScalarKind(r->kind)) continue;
        if (report_) ReportMissingNumericValue(*r, bindings_.variables(), false);
        return kNotANumberMarker;
      }
      double v = 0.0;
      if (!NumberFor(*r, &v)) return kNotANumberMarker;
      p->kind = kNodeNumber;
      p->value.number = v;
    }
    // At a point the numbers are those the arithmetic gives, as in the programs written
    // from the expression.
    ScopedValue<bool> asComputed(GetSimplifierState().foldAsComputed, true);
    ExprNode* folded = copy.first;
    // A single node is already as folded as it gets.
    if (copy.first->next) folded = SimplifyDeep(copy.first);
    // Sign tests may fold to truth values; they become 1 or 0 and the list is folded once more.
    if (folded && !IsNumberExpression(folded) && TruthValuesAsNumbers(folded)) {
      folded = folded->next ? SimplifyDeep(folded) : folded;
    }
    if (!folded || !IsNumberExpression(folded)) return kNotANumberMarker;
    const double value = folded->Number();
    return std::isfinite(value) ? value : kNotANumberMarker;
  }

 private:
  // Sources are tried in this order: bindings, integrations, cache, definition, Input value. A
  // bound or integration value makes the current expression varying.
  bool NumberFor(Symbol& r, double* value) {
    if (bindings_.Lookup(&r, value) || FindIntegrationValue(&r, value)) {
      usedVarying_ = true;
      return true;
    }
    const double cached = r.numericValue;
    // The marker means this Symbol's definition is being evaluated further up the stack, so the
    // definition refers to itself.
    if (cached == kEvaluationInProgressMarker) {
      if (report_) ReportRecursiveDefinition(r);
      return false;
    }
    if (IsCachedNumber(cached)) {
      // A cached number that itself varies makes whatever uses it vary too.
      if (r.numericState == kVariesInRun) usedVarying_ = true;
      *value = cached;
      return true;
    }
    if (const ExprNode* definition = GetSymbolValue(r)) {
      // The flag is cleared so it reflects only this definition, then OR-ed back so the outer
      // expression also counts as varying when this one does.
      const bool outerVarying = usedVarying_;
      usedVarying_ = false;
      r.numericValue = kEvaluationInProgressMarker;
      const double v = Evaluate(definition);
      // The prior cache is restored before the result is written, so a failed evaluation leaves it
      // as it was.
      r.numericValue = cached;
      const bool varying = usedVarying_ || r.numericState == kVariesInRun;
      usedVarying_ = outerVarying || varying;
      if (v == kNotANumberMarker) {
        if (report_) ReportMissingNumericValue(r, bindings_.variables(), false);
        return false;
      }
      r.numericValue = v;
      // Varying numbers are listed so ClearVaryingNumericValues drops them before the next point;
      // fixed ones stay cached until the run ends.
      if (varying) {
        SetNumericState(r, kVariesInRun);
        gState.varying.push_back(&r);
      } else if (r.numericState == 0) {
        SetNumericState(r, kFixedForRun);
      }
      *value = v;
      return true;
    }
    // An Input value is used only when there is no definition; it is not cached and does not mark
    // the expression varying.
    if (GetInputNumber(r, value)) return true;
    if (report_) ReportMissingNumericValue(r, bindings_.variables(), false);
    return false;
  }

  const NumericBindings& bindings_;
  bool report_;
  bool usedVarying_ = false;
};

class DependencyClassifier {
 public:
  DependencyClassifier(const NumericBindings& bindings) : bindings_(bindings) {}

  // The class is the largest over all Symbols, starting at 1. For example, one fixed Symbol (1)
  // and one bound Symbol (2) give 2. Any 0 returns at once.
  int Classify(const ExprNode* expression) {
    int result = 1;
    for (const ExprNode* p = expression; p; p = p->next) {
      if (!IsSymbolNodeKind(p->kind) || p == GetZeroNode()) continue;
      Symbol* r = p->GetSymbol();
      if (IsObjectNodeKind(p->kind) || !r) return 0;
      if (!IsReplacedSymbolKind(r->kind)) {
        if (IsScalarKind(r->kind)) continue;
        ReportMissingNumericValue(*r, bindings_.variables(), false);
        return 0;
      }
      const int c = ClassOf(*r);
      if (c == 0) return 0;
      result = std::max(result, c);
    }
    return result;
  }

 private:
  // Bound Symbols are class 2. Classes already stored are reused, and a definition is classified
  // under the in-progress marker to catch recursion.
  int ClassOf(Symbol& r) {
    double unused = 0.0;
    if (bindings_.Lookup(&r, &unused)) {
      SetNumericState(r, kVariesInRun);
      return kVariesInRun;
    }
    if (r.numericValue == kEvaluationInProgressMarker) {
      ReportRecursiveDefinition(r);
      return 0;
    }
    if (r.numericState == kFixedForRun || r.numericState == kVariesInRun) return r.numericState;
    if (const ExprNode* definition = GetSymbolValue(r)) {
      const double saved = r.numericValue;
      r.numericValue = kEvaluationInProgressMarker;
      const int c = Classify(definition);
      r.numericValue = saved;
      // Only classes above 0 are stored; a failure leaves the state untouched.
      if (c > 0) SetNumericState(r, c);
      return c;
    }
    // A cached number, Input text or an active integration variable counts as fixed here.
    if (IsCachedNumber(r.numericValue) || GetInputValueTextOfQuantity(&r, nullptr) ||
        FindIntegrationValue(&r, &unused)) {
      SetNumericState(r, kFixedForRun);
      return kFixedForRun;
    }
    ReportMissingNumericValue(r, bindings_.variables(), false);
    return 0;
  }

  const NumericBindings& bindings_;
};

}  // namespace

NumericEvaluationState& GetNumericEvaluationState() { return gState; }

void ResetNumericEvaluationState() { gState = NumericEvaluationState{}; }

// Only the scope that finds depth 0 is outermost and does the reset.
NumericRunScope::NumericRunScope() : outermost_(gState.runDepth == 0) { ++gState.runDepth; }

NumericRunScope::~NumericRunScope() {
  --gState.runDepth;
  if (!outermost_) return;
  // The Symbols touched may be per-command ones: nothing is kept past the operation.
  for (Symbol* s : gState.varying) s->numericValue = kNoValueMarker;
  for (Symbol* s : gState.classified) {
    s->numericValue = kNoValueMarker;
    s->numericState = 0;
  }
  gState.varying.clear();
  gState.classified.clear();
  // The time-integral warnings can be shown again in the next outermost operation.
  gState.timeIntegrandWarned = false;
  gState.timeBoundsWarned = false;
}

void ClearVaryingNumericValues() {
  // Only varying numbers go; fixed numbers and all classes remain for the run.
  for (Symbol* s : gState.varying) s->numericValue = kNoValueMarker;
  gState.varying.clear();
}

NumericBindings::NumericBindings(const Symbol* variables, const double* values, const Symbol* special,
                                 double specialValue)
    : variables_(variables), values_(values), special_(special), specialValue_(specialValue) {
  // Without variables, only the special symbol can match.
  if (!variables) return;
  const uint64_t n = CountMatrixCells(*variables);
  listed_.reserve(n);
  for (uint64_t i = 0; i < n; ++i) listed_.push_back(GetMatrixCellSymbol(*variables, i));
  // Lists longer than kIndexedListLength get a hash index; shorter ones are searched linearly.
  if (n > kIndexedListLength) {
    // emplace ignores a repeated key, so the first position wins, as std::find gives in the linear
    // search.
    for (uint32_t i = 0; i < n; ++i) index_.emplace(listed_[i], i);  // the first occurrence wins
  }
}

bool NumericBindings::Lookup(const Symbol* symbol, double* value) const {
  // Checked before the list, so a special symbol that is also listed takes specialValue.
  if (special_ && symbol == special_) {
    *value = specialValue_;
    return true;
  }
  size_t i = listed_.size();
  if (!index_.empty()) {
    const auto it = index_.find(symbol);
    if (it != index_.end()) i = it->second;
  } else {
    i = std::find(listed_.begin(), listed_.end(), symbol) - listed_.begin();
  }
  // i equal to the size means not found, on both the hashed and linear paths.
  if (i == listed_.size()) return false;
  *value = values_ ? values_[i] : 0.0;  // classification binds no values
  return true;
}

double EvaluateWithBindings(const ExprNode* expression, const NumericBindings& bindings, bool report) {
  // The scope is opened here too, so a direct call still has its caches reset when it is the
  // outermost.
  NumericRunScope run;
  NumericEvaluator evaluator(bindings, report);
  return evaluator.Evaluate(expression);
}

bool ReadCachedNumberOfUnbound(const Symbol& quantity, double* value) {
  // Outside a run, while any integration is active, or for a Symbol kind that is not replaced, the
  // full evaluation is required.
  if (gState.runDepth == 0 || !gState.integrations.empty() || !IsReplacedSymbolKind(quantity.kind)) return false;
  const double cached = quantity.numericValue;
  if (!IsCachedNumber(cached) || !std::isfinite(cached)) return false;
  *value = cached;
  return true;
}

double EvaluateExpressionNumerically(const ExprNode* expression, const Symbol* variables, const double* values,
                                     const Symbol* special, double specialValue, bool report) {
  const NumericBindings bindings(variables, values, special, specialValue);
  return EvaluateWithBindings(expression, bindings, report);
}

double EvaluateNumerically(const ExprNode* expression, const Symbol* variables, const double* values,
                           const Symbol* special, double specialValue, bool report, bool resetBefore,
                           bool resetAfter) {
  NumericRunScope run;
  // Clearing happens inside the scope, before the evaluation opens its own nested one.
  if (resetBefore) ResetVariableValues(VariableValueReset::kClearUnfixedValues);
  const double value = EvaluateExpressionNumerically(expression, variables, values, special, specialValue, report);
  if (resetAfter) ResetVariableValues(VariableValueReset::kClearUnfixedValues);
  return value;
}

bool EvaluateMatrixWithBindings(const Symbol& matrix, const NumericBindings& bindings, double* out, bool report) {
  NumericRunScope run;
  NumericEvaluator evaluator(bindings, report);
  const uint64_t cells = CountMatrixCells(matrix);
  for (uint64_t i = 0; i < cells; ++i) {
    const ExprNode* cell = matrix.value.cells[i];
    // A null cell counts as 0. Evaluation stops at the first failure, leaving later entries of out
    // unwritten.
    out[i] = cell ? evaluator.Evaluate(cell) : 0.0;
    if (out[i] == kNotANumberMarker) return false;
  }
  return true;
}

bool EvaluateMatrixNumerically(const Symbol& matrix, const Symbol* variables, const double* values,
                               const Symbol* special, double specialValue, double* out, bool resetBefore,
                               bool resetAfter) {
  NumericRunScope run;
  if (resetBefore) ResetVariableValues(VariableValueReset::kClearUnfixedValues);
  const NumericBindings bindings(variables, values, special, specialValue);
  // Missing values are always reported here.
  const bool ok = EvaluateMatrixWithBindings(matrix, bindings, out, true);
  if (resetAfter) ResetVariableValues(VariableValueReset::kClearUnfixedValues);
  return ok;
}

int ClassifyDependency(const ExprNode* expression, const Symbol* variables, const Symbol* special) {
  NumericRunScope run;
  // With null values, the bindings report membership only (a bound value reads as 0), which is all
  // classification needs.
  const NumericBindings bindings(variables, nullptr, special, 0.0);
  DependencyClassifier classifier(bindings);
  return classifier.Classify(expression);
}

bool ClassifyMatrixDependency(const Symbol& matrix, const Symbol* variables) {
  NumericRunScope run;
  const NumericBindings bindings(variables, nullptr, nullptr, 0.0);
  DependencyClassifier classifier(bindings);
  const uint64_t cells = CountMatrixCells(matrix);
  for (uint64_t i = 0; i < cells; ++i) {
    const ExprNode* cell = matrix.value.cells[i];
    // Null cells are skipped, so they never fail the check.
    if (cell && classifier.Classify(cell) == 0) return false;
  }
  return true;
}
