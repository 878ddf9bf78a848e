// Built-in functions of numbers, texts and single scalars: atan2, GetDigits, min and max,
// randomInt, Strcmp, if, SquareRoot, pow, the reciprocal trigonometric functions,
// Epsilon, ConvertUnits.
#include <cmath>
#include <cstring>
#include <string>

#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/input/input_units.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_dimensions.h"
#include "interpreter/units/unit_format.h"
#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_table.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/expr/atan2_node.h"
#include "interpreter/arguments/assignment_list.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier.h"

namespace {

// Collapses a comparison result to -1, 0 or 1, so that, for example, a strcmp result of 7 gives 1
// and Strcmp's output does not depend on the library's magnitudes.
int Sign(int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; }

// A function node (code) around a copy of the scalar operand: code ( operand ).
ExprNode* WrapInFunction(uint8_t code, ExprNode* operand) {
  // The new function node is linked in front of the parenthesised group, so the returned node
  // heads the list code ( operand ).
  ExprNode* function = NewFunctionNode(code);
  // The group runs from the operand's first node to its last, so a sum such as a+b becomes
  // code(a+b) and not code(a)+b.
  const ExprRange group = WrapInParentheses(operand, FindLastNode(operand));
  function->next = group.first;
  return function;
}

// A scalar argument, or a lone 1x1 matrix whose cell is scalar; the cell is copied out and
// tookOneByOneCell records the unwrapping. Null after ScanArgument fails, or after message 180 for
// any other kind.
ExprNode* ScanScalar(const BuiltinCall& call, unsigned i) {
  char kind = 0;
  ExprNode* value = ScanArgument(call.args[i], &kind);
  if (!value) return nullptr;
  // Only a single matrix node is unwrapped: a matrix inside a longer expression has a next node
  // and falls through to the kind check.
  if (kind == kTypeMatrix && !value->next) {
    if (ExprNode* cell = GetOneByOneMatrixElement(value); cell && GetExpressionType(cell) == kTypeScalar) {
      call.tookOneByOneCell = true;
      return CopyExpression(cell, nullptr).first;
    }
  }
  if (kind != kTypeScalar) {
    PrintMessage("180", {call.args[i], call.name});
    return nullptr;
  }
  return value;
}

}  // namespace

// atan2 (y, x): a number for two numbers, else the function node of the two scalars.
CallResult HandleAtan2(BuiltinCall& call) {
  ExprNode* arguments[2] = {nullptr, nullptr};
  for (unsigned i = 0; i < 2; ++i) {
    char kind = 0;
    // Each argument is evaluated before the next, so a failure in y stops before x is read; either
    // one that is not scalar gets 180.
    arguments[i] = EvaluateArgument(call.args[i], 0, &kind);
    if (!arguments[i]) return Failed();
    if (kind != kTypeScalar) return FailWith("180", call.args[i], call.name);
  }
  ExprNode* y = arguments[0];
  ExprNode* x = arguments[1];
  // A number comes out only when both sides fold to numbers, in the session's angle unit; a
  // failing numeric evaluation gives 181, otherwise the symbolic atan2 node is built.
  if (IsNumberExpression(y) && IsNumberExpression(x)) {
    double value = y->Number();
    if (!EvaluateNumericFunction(kFnAtan2, &value, x->Number(), AnglesInDegrees())) return FailWith("181", call.name);
    return Done(NewNumberNode(value));
  }
  return Done(MakeAtan2Expression(y, x));
}

CallResult HandleGetDigits(BuiltinCall&) { return Done(NewNumberNode(GetSettings().digits)); }

CallResult HandleMinMax(BuiltinCall& call) {
  double a = 0;
  double b = 0;
  if (!ReadNumberArgument(call.args[0], &a) || !ReadNumberArgument(call.args[1], &b)) return Failed();
  // On a tie both branches return a, the first argument.
  const bool max = call.keyword == kMaxWord;
  return Done(NewNumberNode(max ? (a < b ? b : a) : (b < a ? b : a)));
}

CallResult HandleRandomInteger(BuiltinCall&) { return Done(NewNumberNode(GetRandomInteger())); }

CallResult HandleStrcmp(BuiltinCall& call) {
  const bool ignoreCase = call.keyword == kStrcmpi;
  const int c = ignoreCase ? CompareNoCase(call.args[0], call.args[1]) : std::strcmp(call.args[0], call.args[1]);
  return Done(NewNumberNode(Sign(c)));
}

// Always refuses with message 315, whatever its arguments.
CallResult HandleIf(BuiltinCall&) {
  PrintMessage("315");
  return Failed();
}

CallResult HandleSquareRoot(BuiltinCall& call) {
  ExprNode* value = ScanScalar(call, 0);
  if (!value) return Failed();
  return Done(SquareRootExpression(value));
}

CallResult HandlePow(BuiltinCall& call) {
  ExprNode* base = ScanScalar(call, 0);
  if (!base) return Failed();
  ExprNode* exponent = ScanScalar(call, 1);
  if (!exponent) return Failed();
  // Compound operands are parenthesised first so the grouping survives, for example (a+b)^(c+d)
  // and not a+b^c+d.
  const ExprRange b = ParenthesizeIfCompound(base, true);
  const ExprRange e = ParenthesizeIfCompound(exponent, true);
  return Done(RaiseToPower(b.first, e.first));
}

CallResult HandleReciprocalTrig(BuiltinCall& call) {
  ExprNode* value = ScanScalar(call, 0);
  if (!value) return Failed();
  // Cosec becomes sin and Secant cos; any other keyword that reaches here becomes tan. The
  // function is then raised to -1, so Secant(x) is cos(x)^-1.
  const uint8_t code = call.keyword == kCosecWord ? kFnSin : call.keyword == kSecantWord ? kFnCos : kFnTan;
  return Done(RaiseToNumericPower(WrapInFunction(code, value), -1, false));
}

// The value of a stored name or the parsed text, simplified with the tolerances from arguments 1
// and 2 (the third is optional). There are two passes, the first with autoFactor off and the
// second with it on.
CallResult HandleEpsilon(BuiltinCall& call) {
  ExprNode* value = GetStoredValueOrParse(call.args[0], nullptr);
  if (!value) return Failed();
  double absolute = 0;
  double relative = 0;
  if (!CheckToleranceArguments(call.name, call.args[1], call.Arg(2), &absolute, &relative)) return Failed();
  Settings& settings = GetSettings();
  {
    // The inner block ends this ScopedValue, restoring autoFactor before the second pass sets it
    // on.
    const ScopedValue<const char*> factorOff(settings.autoFactor, kOff);
    value = SimplifyWithEpsilons(value, absolute, relative);
  }
  if (!value) return Failed();
  // This scope restores autoFactor when the handler returns.
  const ScopedValue<const char*> factorOn(settings.autoFactor, kOn);
  return Done(SimplifyWithEpsilons(value, absolute, relative));
}

namespace {

// One side of ConvertUnits: its factor into the current unit system (1 for a unit-system
// word) and its dimensions; false after the unit table's report.
bool ReadUnitSide(const char* text, bool* systemWord, double* factor, UnitExponents* exponents) {
  *systemWord = RecogniseGetUnitSystem(text) != nullptr;
  *factor = 1;
  // A unit-system word leaves the exponents as the caller initialised them, and the caller skips
  // the dimension check for it.
  if (*systemWord) return true;
  *factor = ParseUnitExpression(GetActiveUnitSystem(), text, *exponents);
  // A zero factor is how the parser signals an unrecognised unit.
  if (*factor != 0) return true;
  ReportUnrecognizedUnit(text);
  return false;
}

}  // namespace

// ConvertUnits(value unit, unit): the factor from the first unit into the second, times the
// leading value when one is written before a blank.
CallResult HandleConvertUnits(BuiltinCall& call) {
  // The text is copied because the value part is erased from it. rfind takes the last blank, so "5
  // ft" gives the value 5 and the unit ft, while everything before the last blank is read as the
  // value.
  std::string first(call.args[0]);
  ExprNode* value = nullptr;
  const size_t blank = first.rfind(' ');
  if (blank != std::string::npos) {
    value = EvaluateArgument(first.substr(0, blank).c_str(), kTypeScalar, nullptr);
    if (!value) return Failed();
    first.erase(0, blank + 1);
  }
  bool systemA = false;
  bool systemB = false;
  double a = 0;
  double b = 0;
  UnitExponents ea{};
  UnitExponents eb{};
  if (!ReadUnitSide(first.c_str(), &systemA, &a, &ea)) return Refused();
  if (!ReadUnitSide(call.args[1], &systemB, &b, &eb)) return Refused();
  // Dimensions are compared, with a tolerance of 1e-7 on the exponents, only when both sides are
  // units; message 456 shows each unit beside its base-unit form.
  if (!systemA && !systemB && !SameDimensions(ea, eb, 1e-7)) {
    const UnitSystem& units = GetActiveUnitSystem();
    const std::string baseA = FormatUnits(ea, &units);
    const std::string baseB = FormatUnits(eb, &units);
    return RefuseWith4("456", first.c_str(), baseA.c_str(), call.args[1], baseB.c_str());
  }
  // The quotient of the two factors into the current system: a first factor of 1000 and a second
  // of 1 give 1000, which is then multiplied by the leading value when there is one.
  const double factor = a / b;
  // A zero, infinite or NaN quotient is refused with 181.
  if (factor == 0 || !std::isfinite(factor)) return RefuseWith("181", call.name);
  ExprNode* result = NewNumberNode(factor);
  return Done(value ? SimplifyExpression(MultiplyExpressions(value, result)) : result);
}
