// The built-in functions that hand an expression to one of the expression core's
// operations: Expand and ExpandDeep, Factor, Explicit, numerator and denominator, and the
// relation tests IsSimplifyEqual, IsSimplifyZero and IsSimplifyTrue.
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "interpreter/arguments/assignment_list.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_words.h"
#include "interpreter/commands/command_keywords.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/calculus/builtin_operations.h"
#include "symbolic/calculus/relations.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// "i" or "i:j" (whole numbers, blanks allowed around them); "i" means i:i.
bool ParsePowerRange(const char* text, long* low, long* high) {
  char* end = nullptr;
  errno = 0;
  *low = std::strtol(text, &end, 10);
  if (errno || end == text) return false;
  while (*end == ' ' || *end == '\t') ++end;
  *high = *low;
  if (*end == ':') {
    const char* start = end + 1;
    *high = std::strtol(start, &end, 10);
    if (errno || end == start) return false;
    while (*end == ' ' || *end == '\t') ++end;
  }
  return *end == '\0' && *low <= *high;
}

bool BeginsWithDigit(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return *text >= '0' && *text <= '9';
}

}  // namespace

// Expand, ExpandDeep (expression [, i:j] [, scalar names]). Without a range every product
// and whole power of sums is multiplied out.
CallResult HandleExpand(BuiltinCall& call) {
  ExprNode* value = GetStoredValueOrParse(call.args[0], nullptr);
  if (!value) return RefuseWith("181", call.name);
  long low = 1;
  long high = std::numeric_limits<long>::max();
  unsigned next = 1;
  if (call.count > 1 && BeginsWithDigit(call.args[1])) {
    if (!ParsePowerRange(call.args[1], &low, &high)) return RefuseWith("180", call.args[1], call.name);
    next = 2;
  }
  const Symbol* symbols = nullptr;
  if (call.count > next) {
    symbols = ReadSymbolListArguments(call, next, true);
    if (!symbols) return FailWith("181", call.name);
  }
  const BuiltinOperation code = call.keyword == kExpandDeep ? BuiltinOperation::kExpandDeep : BuiltinOperation::kExpand;
  return Done(ApplyBuiltinOperation(value, call.name, code, nullptr, symbols, nullptr, low, high));
}

// Factor(expression, scalars...): each scalar factored out in turn.
CallResult HandleFactor(BuiltinCall& call) {
  ExprNode* value = GetStoredValueOrParse(call.args[0], nullptr);
  if (!value) return RefuseWith("179", call.name, "first");
  for (unsigned i = 1; i < call.count && value; ++i) {
    char kind = 0;
    ExprNode* factor = EvaluateArgument(call.args[i], 0, &kind);
    if (!factor || kind != kTypeScalar) return RefuseWith("180", call.args[i], call.name);
    value = SimplifyByKind(value, GetExpressionType(value));
    if (!value) return FailWith("181", call.name);
    value = ApplyBuiltinOperation(value, call.name, BuiltinOperation::kFactor, factor, nullptr, nullptr, 0, 0);
  }
  return Done(value);
}

// Explicit(expression [, names]): the values of the symbols substituted where they involve
// the names.
CallResult HandleExplicit(BuiltinCall& call) {
  const Settings& settings = GetSettings();
  // Both on: the substituted values are zeed (or expanded) again as they come back.
  if (settings.autoTaylorSeries == kOn && settings.autoZee == kOn) PrintMessage("476", {call.name});
  ExprNode* value = GetStoredValueOrParse(call.args[0], nullptr);
  if (!value) return RefuseWith("181", call.name);
  const Symbol* symbols = nullptr;
  if (call.count > 1) {
    symbols = ReadSymbolListArguments(call, 1, false);
    if (!symbols) return RefuseWith("181", call.name);
  }
  return Done(ApplyBuiltinOperation(value, call.name, BuiltinOperation::kSubstituteInvolving, nullptr, symbols,
                                    nullptr, 0, 0));
}

// ZeeConstants(expression) and Zee(expression, Constants): the constant parts replaced by z
// variables.
CallResult HandleZeeConstants(BuiltinCall& call) {
  const ScopedValue<const Symbol*> typed(GetCalculusState().zeeTypedName, GetStoredValueName(call.args[0]));
  ExprNode* value = GetStoredValueOrParse(call.args[0], nullptr);
  if (!value) return RefuseWith("181", call.name);
  return Done(ApplyBuiltinOperation(value, call.name, BuiltinOperation::kZeeConstants, nullptr, nullptr, nullptr, 0,
                                    0));
}

// AutoZee(expression [, symbols]) and Zee(expression [, symbols]): z variables for all but
// the listed symbols ("u" the independent speeds, "u'" their derivatives), which stay as
// explicit factors. The Zee forms zee whatever SetAutoZee says.
CallResult HandleAutoZeeList(BuiltinCall& call) {
  const bool zeeForm = MatchNameWithPrefix(call.name, kZee, "Get", 3) != nullptr;
  ExprNode* value = zeeForm ? GetStoredValueOrParse(call.args[0], nullptr) : ScanArgument(call.args[0], nullptr);
  if (!value) return Refused();
  const Symbol* keep = nullptr;
  if (call.count > 1) {
    keep = ReadSymbolListArguments(call, 1, !zeeForm);
    if (!keep) return Refused();
  }
  if (!zeeForm) {
    ExprNode* result = ApplyAutoZee(value, 0, keep);
    return result ? Done(result) : Refused();
  }
  const ScopedValue<const char*> zeeOn(GetSettings().autoZee, kOn);
  const ScopedValue<const Symbol*> typed(GetCalculusState().zeeTypedName, GetStoredValueName(call.args[0]));
  ExprNode* result = ApplyAutoZee(value, 0, keep);
  if (!result) return RefuseWith("181", call.name);
  return Done(result);
}

// numerator, denominator (expression): the factors of one term split by the sign of their
// exponents.
CallResult HandleNumeratorDenominator(BuiltinCall& call) {
  char kind = 0;
  ExprNode* value = GetStoredValueOrParse(call.args[0], &kind);
  if (!value) return FailWith("180", call.args[0], call.name);
  if (MatrixOfNode(value)) return FailWith("180", call.args[0], call.name);
  if (CountTopLevelTerms(value) > 1) {
    // A name that holds a sum is one factor, as the sum typed in parentheses is.
    ExprNode* scanned = ScanArgument(call.args[0], nullptr);
    if (scanned && !scanned->next && GetNodeSymbol(scanned)) value = scanned;
  }
  ExprNode* numerator = nullptr;
  ExprNode* denominator = nullptr;
  if (!SplitNumeratorDenominator(value, &numerator, &denominator)) return FailWith("181", call.name);
  return Done(call.keyword == kDenominatorWord ? denominator : numerator);
}

// IsSimplifyEqual (a, b [, tolerances]), IsSimplifyZero (a [, tolerances]), IsSimplifyTrue
// (a [, tolerances]): true when the relation holds, false otherwise (also when undecided).
CallResult HandleRelationTest(BuiltinCall& call) {
  const bool equal = call.keyword == kIsSimplifyEqual;
  const unsigned operands = equal ? 2 : 1;
  if (call.count < operands || call.count > operands + 2) return FailWith("187", call.name);
  char kind = 0;
  ExprNode* a = EvaluateExpressionCopy(call.args[0], false, &kind, 0, ReportMode::kFull);
  if (!a) return FailWith("180", call.args[0], call.name);
  ExprNode* b = nullptr;
  if (equal) {
    b = EvaluateExpressionCopy(call.args[1], false, &kind, 0, ReportMode::kFull);
    if (!b) return FailWith("180", call.args[1], call.name);
  }
  double absolute = 0;
  double relative = 0;
  if (call.count > operands &&
      !CheckToleranceArguments(call.name, call.args[operands], call.Arg(operands + 1), &absolute, &relative)) {
    return Failed();
  }
  constexpr uint8_t kEqualCode = 2;
  if (!equal) {
    // A matrix is true, or zero, when every element is.
    const bool truth = call.keyword == kIsSimplifyTrue;
    if (const Symbol* m = MatrixOfNode(a)) {
      for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) {
        const ExprNode* cell = m->value.cells[i];
        if (!truth && (!cell || IsZeroSentinel(cell))) continue;
        if (!cell) return Done(NewTruthNode(false));
        const ExprNode* wanted = truth ? NewTruthNode(true) : NewNumberNode(0);
        if (TestExpressionRelation(cell, call.name, wanted, absolute, relative, kEqualCode) != 1) {
          return Done(NewTruthNode(false));
        }
      }
      return Done(NewTruthNode(true));
    }
    b = truth ? NewTruthNode(true) : NewNumberNode(0);
  }
  return Done(NewTruthNode(TestExpressionRelation(a, call.name, b, absolute, relative, kEqualCode) == 1));
}
