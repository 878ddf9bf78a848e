/*
 * Evaluates a definite integral numerically from the integrand's text and a range text of the form
 * name = lower : upper. IntegrateExpression splits the range, evaluates both bounds and pushes an
 * IntegrationRecord's binding onto the shared stack of active integrations for its whole run, so
 * that evaluation elsewhere can read the variable's current value and mark it as read. The
 * adaptive quadrature calls back into the record, which sets that value and evaluates every cell
 * of the integrand, scanning the text again once a nested integral has read the variable. The node
 * arena is rolled back to its entry mark before the result nodes are built.
 */
#include "symbolic/numeric/numeric_integration.h"

#include <cmath>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/input/input_values.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_resets.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/numeric/adaptive_quadrature.h"
#include "symbolic/numeric/numeric_evaluation.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Used when the absolute-error input yields no value, and parsed again as the fallback number in
// GetIntegrationTolerance.
constexpr char kDefaultIntegrationTolerance[] = "1.0E-07";
constexpr char kRescanName[] = "Integrate";
constexpr char kIntegrandName[] = "function (integrand)";
// The first cut of the interval. The outermost integral is sampled densely enough to see a
// peak of a few thousandths of its interval wherever it lies; an inner integral runs anew at
// every point of the one around it, so it starts coarser and refines where it must.
constexpr uint32_t kOutermostPieces = 32;
constexpr uint32_t kInnerPieces = 4;
// Scalar kinds above this value count as time dependent for the warnings about integrating over
// the independent variable.
constexpr uint8_t kHighestTimeFreeKind = '8';

// One active integration: the derivative source of its integrator.
class IntegrationRecord {
 public:
  IntegrationRecord(Symbol* variable, const char* integrandText) : variable_(variable), text_(integrandText) {}

  // The integrand scanned as a matrix of scalar cells (per command); null after a message.
  // scalarOut (may be null) receives whether it was a scalar.
  Symbol* ScanIntegrand(const char* context, bool* scalarOut) {
    char kind = 0;
    ExprNode* scanned = ParseScalarExpression(context, text_.c_str(), &kind, true);
    if (!scanned) return nullptr;
    if (scalarOut) *scalarOut = kind != kTypeMatrix;
    // A matrix result is returned as its own symbol; a scalar is wrapped in a new 1 x 1 matrix, so
    // counting and evaluating cells works the same for both.
    if (kind == kTypeMatrix) return GetMatrixSymbolOfNode(scanned);
    Symbol* matrix = NewMatrix(1, 1);
    matrix->value.cells[0] = scanned;
    return matrix;
  }

  // The integrand's cells at the current value of the variable.
  bool ComputeDerivatives(double* derivatives) {
    // The arena mark taken here bounds the nodes of a rescan, which serve only this one
    // evaluation.
    NodeArenaMarkGuard mark;
    const Symbol* cells = integrand;
    if (readFlag) {
      // An inner integral read this variable while the integrand was scanned: its number was
      // folded in at another value, so the integrand is scanned again at this one.
      cells = ScanIntegrand(kRescanName, nullptr);
      // The derivatives array is sized from the first scan, so a rescan that fails or yields
      // another cell count ends this evaluation as failed.
      if (!cells || CountMatrixCells(*cells) != CountMatrixCells(*integrand)) return false;
    }
    ClearVaryingNumericValues();
    // The flag reachable through Binding() is true only while this record evaluates its own cells,
    // and is restored on every return.
    const ScopedValue<bool> own(evaluatingOwnCells, true);
    const NumericBindings none(nullptr, nullptr, nullptr, 0.0);
    return EvaluateMatrixWithBindings(*cells, none, derivatives, true);
  }

  // The pointers refer to this record's fields, so the record must outlive the guard that pushes
  // them; IntegrateExpression declares the record first, so it is destroyed after the guard.
  ActiveIntegrationVariable Binding() { return {variable_, &current, &readFlag, &evaluatingOwnCells}; }

  // The variable's value as evaluation sees it: the lower bound while scanning, each sample point
  // during quadrature, the upper bound after success.
  double current = 0.0;
  // Set through the binding when the variable is read; while it is set, each ComputeDerivatives
  // call scans the integrand anew.
  bool readFlag = false;
  bool evaluatingOwnCells = false;
  Symbol* integrand = nullptr;

 private:
  Symbol* variable_;
  std::string text_;  // as typed; scanned again when needed (the scanner works on copies)
};

// Pushes an integration for its duration, on every path.
class ActiveIntegrationGuard {
 public:
  explicit ActiveIntegrationGuard(const ActiveIntegrationVariable& binding) {
    GetNumericEvaluationState().integrations.push_back(binding);
  }
  ~ActiveIntegrationGuard() { GetNumericEvaluationState().integrations.pop_back(); }
  ActiveIntegrationGuard(const ActiveIntegrationGuard&) = delete;
  ActiveIntegrationGuard& operator=(const ActiveIntegrationGuard&) = delete;
};

// A bound as a scalar expression and then as a number: false after message 185 or 733.
bool EvaluateBound(const char* functionName, const char* text, ExprNode** expression, double* value) {
  *expression = EvaluateScalarText(text);
  // A bound that does not reduce to a scalar expression ends the integration with a message naming
  // its text and the calling function.
  if (!*expression) {
    PrintMessage("975", {text, functionName});
    return false;
  }
  ClearVaryingNumericValues();
  const NumericBindings none(nullptr, nullptr, nullptr, 0.0);
  *value = EvaluateWithBindings(*expression, none, true);
  if (*value == kNotANumberMarker) {
    PrintMessage("733", {text});
    return false;
  }
  return true;
}

double GetIntegrationTolerance() {
  const double value = GetInputNumericValue(GetBuiltinSymbols().absError, nullptr, kDefaultIntegrationTolerance,
                                            InputTextMode::kDefault, nullptr, nullptr, true, false);
  return value == kNoInputValueMarker ? TextToDouble(kDefaultIntegrationTolerance) : value;
}

bool HasTimeDependentSymbols(const Symbol& cells) {
  for (uint64_t i = 0; i < CountMatrixCells(cells); ++i) {
    const ExprNode* cell = cells.value.cells[i];
    if (cell && GetHighestScalarKind(cell) > kHighestTimeFreeKind) return true;
  }
  return false;
}

}  // namespace

ExprNode* IntegrateExpression(const char* functionName, const char* integrandText, const char* rangeText) {
  const uint64_t entryMark = GetNodeArenaMark();
  NumericRunScope run;
  if (!integrandText || !rangeText) return nullptr;
  std::string range(rangeText);
  // The range is copied because both separators are overwritten with terminators; for x=0:1 the
  // pieces become "x", "0" and "1".
  char* equals = FindArgumentEnd(range.data(), '=', false, false);
  char* colon = equals ? FindArgumentEnd(equals + 1, ':', false, false) : nullptr;
  // A separator position at the text's terminating null counts as missing.
  if (!equals || !colon || !*equals || !*colon) {
    PrintMessage("180", {rangeText, functionName});
    return nullptr;
  }
  *equals = '\0';
  *colon = '\0';
  const char* variableName = range.c_str();
  const char* lowerText = equals + 1;
  const char* upperText = colon + 1;
  Symbol* variable = FindSymbol(variableName, false, false);
  // Only symbols whose kind lies between boolean and unassigned scalar can serve as the
  // integration variable.
  if (!variable || variable->kind < kKindBoolean || variable->kind > kKindUnassignedScalar) {
    PrintMessage("978", {variableName, functionName});
    return nullptr;
  }

  // Only the outermost run clears unfixed values; nested runs leave them to the run enclosing
  // them.
  if (run.outermost()) ResetVariableValues(VariableValueReset::kClearUnfixedValues);
  ExprNode* lowerExpression = nullptr;
  ExprNode* upperExpression = nullptr;
  double lower = 0.0;
  double upper = 0.0;
  if (!EvaluateBound(functionName, lowerText, &lowerExpression, &lower) ||
      !EvaluateBound(functionName, upperText, &upperExpression, &upper)) {
    return nullptr;
  }
  const bool overTime = variable == GetIndependentVariableSymbol();
  const bool boundsVary = overTime && (GetHighestScalarKind(lowerExpression) > kHighestTimeFreeKind ||
                                       GetHighestScalarKind(upperExpression) > kHighestTimeFreeKind);

  const double absoluteTolerance = GetIntegrationTolerance();
  const double relativeTolerance = GetRelErrorInputValue();
  Settings& settings = GetSettings();
  if (settings.degrees == kOn) PrintMessage("710");
  // Degrees are switched off for the whole integration and restored on every return path; a
  // message is printed first when they were on.
  const ScopedValue<const char*> degreesOff(settings.degrees, kOff);

  // Read before this integration's guard is pushed: an empty stack means no integration encloses
  // this one, which selects the finer first cut.
  const bool outermostIntegral = GetNumericEvaluationState().integrations.empty();
  IntegrationRecord record(variable, integrandText);
  record.current = lower;
  // Pushed before the scan so that an inner integral within the integrand already sees this
  // variable at the lower bound.
  const ActiveIntegrationGuard active(record.Binding());
  bool scalar = true;
  record.integrand = record.ScanIntegrand(functionName, &scalar);
  if (!record.integrand) return nullptr;
  if (overTime) {
    const std::string name = GetSymbolName(*variable);
    NumericEvaluationState& state = GetNumericEvaluationState();
    if (!state.timeIntegrandWarned && HasTimeDependentSymbols(*record.integrand)) {
      state.timeIntegrandWarned = true;
      PrintMessage("817", {name.c_str()});
    }
    if (!state.timeBoundsWarned && boundsVary) {
      state.timeBoundsWarned = true;
      PrintMessage("818", {name.c_str()});
    }
  }

  const uint32_t cells = static_cast<uint32_t>(CountMatrixCells(*record.integrand));
  std::vector<double> integrals(cells, 0.0);
  // Equal bounds skip the tolerance check and the quadrature, leaving every integral 0.
  if (upper != lower) {
    // The absolute tolerance must be finite and positive, the relative one finite and not
    // negative.
    if (!(std::isfinite(absoluteTolerance) && absoluteTolerance > 0.0 && std::isfinite(relativeTolerance) &&
          relativeTolerance >= 0.0)) {
      PrintMessage("722");
      return nullptr;
    }
    // Called for each sample point: moves the variable there and evaluates all cells into out.
    const auto integrand = [&record](double x, double* out) {
      record.current = x;
      return record.ComputeDerivatives(out);
    };
    const uint32_t pieces = outermostIntegral ? kOutermostPieces : kInnerPieces;
    const QuadratureOutcome outcome =
        IntegrateAdaptively(integrand, cells, lower, upper, absoluteTolerance, relativeTolerance, pieces, integrals);
    // Both failure messages name the variable and the point where quadrature stopped; an integrand
    // that could not be evaluated gets its own message.
    if (outcome.result != QuadratureResult::kSuccess) {
      const std::string name = GetSymbolName(*variable);
      const std::string where = GetScreenSyntaxWriter().FormatNumber(outcome.failurePoint);
      if (outcome.result == QuadratureResult::kIntegrandFailed) {
        PrintMessage("734", {name.c_str(), where.c_str()});
      } else {
        PrintMessage("735", {name.c_str(), where.c_str(), kIntegrandName});
      }
      return nullptr;
    }
    record.current = upper;
  }
  // Nested runs clear only the varying values, so the enclosing integration can continue with the
  // rest intact.
  if (run.outermost()) {
    ResetVariableValues(VariableValueReset::kClearNumericValues);
    ResetVariableValues(VariableValueReset::kClearRunState);
  } else {
    ClearVaryingNumericValues();
  }

  // Read before the arena is rolled back, because the scanned integrand lives in it.
  const uint32_t rows = record.integrand->rows;
  const uint32_t cols = record.integrand->cols;
  SetNodeArenaMark(entryMark);
  // A zero integral reuses the shared zero node; a scalar integrand then returns a plain number
  // node, a matrix one a new matrix of the same shape.
  auto numberNode = [](double v) { return v == 0.0 ? GetZeroNode() : NewNumberNode(v); };
  if (scalar) return numberNode(integrals[0]);
  Symbol* result = NewMatrix(rows, cols);
  for (uint32_t i = 0; i < cells; ++i) result->value.cells[i] = numberNode(integrals[i]);
  return NewMatrixReferenceNode(result);
}
