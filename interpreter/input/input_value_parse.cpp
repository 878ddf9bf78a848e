/*
 * Reads and checks the values typed for Input quantities and declarations. A value text is split
 * at its first top-level blank into a number part and a units part. The units part is checked
 * through ParseUnitsTextFactor, and the number part is read as written or evaluated as a scalar
 * expression. ParseInputValueText runs this path and then CheckQuantityNumber, whose rules for
 * relError, absError and tStep also serve numbers assigned directly. The sign of tStep is judged
 * against tFinal - tInitial, taken from given numbers or else from stored Input values with
 * defaults 0 and 10, and a once-per-session flag in the shared Input state limits note 266.
 */
#include "interpreter/input/input_value_parse.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/input/input_defaults.h"
#include "interpreter/input/input_state.h"
#include "interpreter/input/input_units.h"
#include "interpreter/input/input_values.h"
#include "symbolic/numeric/numeric_evaluation.h"
#include "interpreter/assignment/assignment_checks.h"
#include "interpreter/input/refuse_message.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_format.h"
#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// An absError at or below this is still accepted, but draws note 263.
constexpr double kTinyAbsError = 1e-18;
// A relError above this is accepted with note 271 and skips the digits check that leads to note
// 266.
constexpr double kLargeRelError = 0.1;
// The largest 32-bit signed integer: a print interval must be a whole number from 0 up to it, else
// message 086.
constexpr double kPrintIntervalLimit = 2147483647.0;

// The blank that separates a value from its units, or null when there is none.
char* FindUnitsBlank(char* text) {
  // Only the end of the first argument counts, and only when it is a blank; a null end or any
  // other character means the text has no units.
  if (!text || !*text) return nullptr;
  char* blank = FindArgumentEnd(text, ' ', false, true);
  return blank && *blank == ' ' ? blank : nullptr;
}

// The units part after the blank, trimmed; null when it is empty or "1".
char* UnitsPartAfter(char* blank) {
  // Trims in place, so the text loses trailing white space after the units; a units part of "1"
  // counts as none, so "5 1" reads as 5 with no units.
  char* units = SkipBlanks(blank + 1);
  TrimTrailingWhiteSpace(units);
  if (!*units || std::strcmp(units, "1") == 0) return nullptr;
  return units;
}

// Used for a value that had to be evaluated, so the kept text gives the number back rather than a
// rounded display form.
std::string FormatFullPrecision(double x) { return GetScreenSyntaxWriter().FormatNumber(x, false, true); }

// The number a text stands for: as written, or evaluated; kNotANumberMarker when none.
double EvaluateValueText(const char* text) {
  // A plain number is taken as written, so "6" skips the evaluator while "2*3" is evaluated to 6.
  const double written = TextToDouble(text);
  if (written != kNotANumberMarker) return written;
  NodeArenaMarkGuard mark;
  // The evaluator works on its own copy, so the text as typed stays intact for messages and the
  // kept value text.
  std::vector<char> copy(text, text + std::strlen(text) + 1);
  char kind = 0;
  ExprNode* value = EvaluateExpressionText(copy.data(), false, true, &kind, kTypeScalar, ReportMode::kFull);
  if (!value) return kNotANumberMarker;
  const double number = EvaluateExpressionNumerically(value, nullptr, nullptr, nullptr, 0.0, true);
  // A result that is infinite or NaN counts as no number.
  return std::isfinite(number) ? number : kNotANumberMarker;
}

double GetTimeParameterValue(Symbol* parameter, double defaultValue) {
  if (!parameter) return defaultValue;
  // The value is converted into the unit system and not reported; no numeric Input value gives the
  // default.
  const double value =
      GetInputNumericValue(parameter, nullptr, nullptr, InputTextMode::kDefault, nullptr, nullptr, true, false);
  return value == kNoInputValueMarker ? defaultValue : value;
}

// A zero span never disagrees. A step of 0.5 with a span of -10 disagrees, and a step of -0.5 with
// the same span agrees.
bool SignsDisagree(double step, double span) { return span != 0.0 && (step > 0.0) != (span > 0.0); }

bool CheckRelErrorNumber(const char* name, double number, const char* text) {
  // The marker that a text with no number yields is refused here together with negative and NaN
  // values.
  if (std::isnan(number) || number < 0.0 || number == kNotANumberMarker) {
    PrintMessage("268", {text, name});
    return false;
  }
  // This returns before the digits check, so note 266 is never shown for such a value.
  if (number > kLargeRelError) {
    PrintMessage("271", {text, name});
    return true;
  }
  InputState& state = GetInputState();
  const unsigned digits = GetSettings().digits;
  // With 6 digits and relError 1e-4, 1e-6 < 9.9e-5, so note 266 is shown; with 1e-7 it is not. The
  // flag is set only when the note is shown, so a value that passes quietly leaves the single
  // notice for later.
  if (!state.smallRelErrorNoticeShown && std::pow(10.0, -static_cast<double>(digits)) < 0.99 * number) {
    state.smallRelErrorNoticeShown = true;
    const std::string digitsText = std::to_string(digits);
    PrintMessage("266", {name, text, digitsText.c_str()});
  }
  return true;
}

}  // namespace

char* SplitTrailingUnits(char* text, bool* notAUnit, bool direction) {
  *notAUnit = false;
  // With no blank, the text is left whole and there are no units.
  char* blank = FindUnitsBlank(text);
  if (!blank) return nullptr;
  char* units = UnitsPartAfter(blank);
  // An empty units part or "1" passes with units null, and the text is still cut at the blank. A
  // part with factor 0 sets notAUnit and leaves the text uncut; ParseUnitsTextFactor has already
  // reported it.
  if (units && ParseUnitsTextFactor(units, nullptr, direction) == 0.0) {
    *notAUnit = true;
    return nullptr;
  }
  *blank = '\0';
  return units;
}

double GetIntegrationSpan(const double* tInitial, const double* tFinal) {
  const BuiltinSymbols& b = GetBuiltinSymbols();
  // With tInitial given as 2 and no tFinal value stored, the span is 10 - 2 = 8.
  return (tFinal ? *tFinal : GetTimeParameterValue(b.tFinal, 10.0)) -
         (tInitial ? *tInitial : GetTimeParameterValue(b.tInitial, 0.0));
}

double ConvertInputNumber(double number, const char* units) {
  if (!units || !*units) return number;
  // Units that do not convert leave the number as written; a factor of 0.001 turns 500 into 0.5.
  const double factor = GetUnitsTextConversionFactor(units, true);
  return factor == 0.0 ? number : number * factor;
}

bool CheckStepAgainstSpan(const Symbol& step, double number, const char* numberText, double span) {
  // Only a step whose sign disagrees with the span is refused; the span is shown as the screen
  // writer formats it.
  if (!SignsDisagree(number, span)) return true;
  const std::string name = GetSymbolName(step);
  const std::string spanText = GetScreenSyntaxWriter().FormatNumber(span);
  return RefuseWithMessage("962", {numberText, name.c_str(), spanText.c_str()});
}

bool ParseInputValueText(const char* name, Symbol* symbol, char* text, ParsedInputValue& out, bool stepSign) {
  // out is reset first, so after a refusal its fields are empty rather than left over from an
  // earlier call.
  out = ParsedInputValue{};
  // Units written with the value would be lost while UNITS texts stand for the units.
  if (char* blank = FindUnitsBlank(text); blank && UnitsPartAfter(blank) && AreUnitsAssignmentsInForce()) {
    RefuseWhileUnitsAssignmentsInForce();
    return false;
  }
  bool notAUnit = false;
  // out.units points into text, so it stays valid only as long as text does.
  out.units = SplitTrailingUnits(text, &notAUnit, true);
  // The unit report has already been given, so no further message follows.
  if (notAUnit) return false;
  CompressBlanks(text, 1, true);
  // An empty text, or one that fails the command syntax check, is refused with 142 before any
  // evaluation.
  if (!*text || CheckCommandSyntax(text) == 0) return RefuseWithMessage("142", {text});
  const double number = EvaluateValueText(text);
  if (number == kNotANumberMarker) return RefuseWithMessage("862", {name, text});
  out.number = number;
  // For a plain number the kept text is the typing, so "1e3" stays "1e3"; for an expression it is
  // the evaluated result.
  out.valueText = TextToDouble(text) != kNotANumberMarker ? std::string(text) : FormatFullPrecision(number);
  if (GetPrintIntervalName(name)) {
    // For the print interval quantities, values such as 3.5, -1 or anything above the limit are
    // refused with 086.
    if (number < 0.0 || number != std::floor(number) || number > kPrintIntervalLimit) {
      return RefuseWithMessage("086", {name, out.valueText.c_str()});
    }
  }
  // Only a Symbol gets the quantity checks; stepSign tells whether the sign of tStep is judged
  // now.
  if (symbol && !CheckQuantityNumber(*symbol, number, out.valueText.c_str(), stepSign)) return false;
  return true;
}

bool CheckRelErrorValueText(const char* name, const char* text, double* value) {
  // A null text is checked as no number, so it is refused with 268 and shown as an empty text.
  const double number = text ? EvaluateValueText(text) : kNotANumberMarker;
  if (!CheckRelErrorNumber(name, number, text ? text : "")) return false;
  *value = number;
  return true;
}

bool CheckQuantityNumber(const Symbol& symbol, double number, const char* numberText, bool stepSign) {
  const BuiltinSymbols& b = GetBuiltinSymbols();
  const std::string name = GetSymbolName(symbol);
  // The relError notes are given here as well; only a refusal by them stops the checks.
  if (&symbol == b.relError && !CheckRelErrorNumber(name.c_str(), number, numberText)) return false;
  if (&symbol == b.absError) {
    if (std::isnan(number) || number < 0.0) return RefuseWithMessage("268", {numberText, name.c_str()});
    if (number == 0.0) return RefuseWithMessage("269", {numberText, name.c_str()});
    // A tiny absError is accepted, because 263 is only a note.
    if (number <= kTinyAbsError) PrintMessage("263", {numberText, name.c_str()});
  }
  if (&symbol == b.tStep) {
    if (number == 0.0) return RefuseWithMessage("269", {numberText, name.c_str()});
    // The span comes from stored Input values or defaults. A caller whose line still changes
    // tInitial or tFinal passes stepSign false.
    if (stepSign && !CheckStepAgainstSpan(symbol, number, numberText, GetIntegrationSpan())) return false;
  }
  // The sign attributes only warn, and the number is still accepted.
  if (symbol.signAttribute == 1 && number < 0.0) PrintMessage("276", {numberText, name.c_str()});
  if (symbol.signAttribute == 2 && number > 0.0) PrintMessage("277", {numberText, name.c_str()});
  return true;
}

void WarnStepSignDisagrees() {
  Symbol* step = GetBuiltinSymbols().tStep;
  // Nothing is said when tStep has no Input value or when its text gives no plain number in the
  // unit system.
  if (!step || !GetInputValueTextOfQuantity(step, nullptr)) return;
  const double value =
      GetInputNumericValue(step, nullptr, nullptr, InputTextMode::kDefault, nullptr, nullptr, true, false);
  if (value == kNoInputValueMarker) return;
  const double span = GetIntegrationSpan();
  if (!SignsDisagree(value, span)) return;
  const std::string name = GetSymbolName(*step);
  const std::string valueText = GetInputValueTextOfQuantity(step, nullptr);
  const std::string spanText = GetScreenSyntaxWriter().FormatNumber(span);
  // The value is shown as stored, beside the span in the unit system.
  PrintMessage("273", {name.c_str(), valueText.c_str(), spanText.c_str()});
}

bool ParseDeclaredValue(const char* declarationWord, char* item, char** valueOut, char** unitsOut,
                        const char* declaredUnits) {
  *valueOut = nullptr;
  // Whether units may follow the value is decided by unitsOut alone.
  const bool unitsAccepted = unitsOut != nullptr;
  if (unitsOut) *unitsOut = nullptr;
  char compound = 0;
  char* equals = FindAssignment(item, &compound);
  // With no '=' the item declares no value, so the call succeeds with value null and the item
  // untouched.
  if (!equals) return true;
  // The whole item and the part from '=' onward are copied before the item is cut, for use in
  // message 139.
  const std::string whole = item;
  const std::string fromEquals = whole.substr(static_cast<size_t>(equals - item));
  // A declaration has no compound assignment: "k+ = 3" is k with its sign mark, and the
  // character before '=' stays with the name for the declaration to read (or refuse).
  (void)compound;
  *equals = '\0';
  TrimTrailingWhiteSpace(item);
  char* value = SkipBlanks(equals + 1);
  TrimTrailingWhiteSpace(value);
  // For "k = ", message 139 shows "k = " and "= ".
  if (!*value) return RefuseWithMessage("139", {declarationWord, whole.c_str(), fromEquals.c_str()});
  // For "m = 2 kg" the value is "2" and the units are "kg"; without unitsOut the same item is
  // refused with 139 showing "kg".
  if (char* blank = FindUnitsBlank(value)) {
    *blank = '\0';
    char* units = SkipBlanks(blank + 1);
    if (!unitsAccepted) return RefuseWithMessage("139", {declarationWord, whole.c_str(), units});
    // Units are read where they are typed, as those of Input are: a text no unit system can
    // convert would otherwise wait for the run that meets it.
    if (AreUnitsAssignmentsInForce()) return RefuseWhileUnitsAssignmentsInForce(), false;
    // A units text with factor 0 has already been reported by ParseUnitsTextFactor, so false
    // follows with no further message.
    if (ParseUnitsTextFactor(units, nullptr, true) == 0.0) return false;
    *unitsOut = units;
    UnitExponents given{};
    // Only the exponents are used here, and WarnUnitMismatch compares them with the declared
    // units.
    ParseUnitExpression(GetActiveUnitSystem(), units, given);
    WarnUnitMismatch(item, declaredUnits, given);
  } else if (unitsAccepted && !GetSettings().legacyDefaults && TextToDouble(value) != kNotANumberMarker) {
    // Without declared dimensions no unit is assumed: the number is used as it is.
    std::string unitName;
    // The unit named is the system's own name for the declared units, or else their formatting in
    // the system; with neither, message 604 replaces 144.
    if (declaredUnits && *declaredUnits) {
      unitName = GetSystemUnitName(declaredUnits);
      UnitExponents exponents{};
      if (unitName.empty()) FormatUnitsInSystem(declaredUnits, exponents, unitName);
    }
    if (unitName.empty()) {
      PrintMessage("604", {item, value});
    } else {
      PrintMessage("144", {item, value, unitName.c_str()});
    }
  }
  *valueOut = value;
  // The value points into the item after the cut-off name, so it lives as long as the item.
  return true;
}
