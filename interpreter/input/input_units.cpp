/*
 * Turns units texts into conversion factors for the unit system and reports texts that cannot be
 * read. ParseUnitsTextFactor parses against the active unit system, flags the touched dimensions
 * on a code writer and may print the once-per-session default-system note. ConvertUnitsText builds
 * a direction-dependent factor on top of it, except under UNITS assignments, where only degrees
 * are converted. GetQuantityUnitsText picks a quantity's units from the code writer's arguments
 * and loop ranges, then the Symbol's own text, then the time unit. The factor getters and
 * conversion notes build on these.
 */
#include "interpreter/input/input_units.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/input/input_state.h"
#include "interpreter/input/input_values.h"
#include "interpreter/input/input_defaults.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_format.h"
#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"
#include "interpreter/units/unit_table.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/writer/syntax_writer.h"

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRadiansToDegrees = 57.29577951308232;

// Copied first because a string_view need not end in a terminator.
bool EqualNoCase(std::string_view a, const char* b) {
  const std::string text(a);
  return CompareNoCase(text.c_str(), b) == 0;
}

// The writer whose unit marks a conversion sets: the one given, else the current code writer.
SyntaxWriter* FindMarkedWriter(SyntaxWriter* given) {
  // A display-language writer is never marked; a given writer is used even when it is not the
  // current one.
  if (given) return given->LanguageId() == kLanguageDisplay ? nullptr : given;
  SyntaxWriter* current = GetWriterSessionState().currentWriter;
  return current && current->LanguageId() != kLanguageDisplay ? current : nullptr;
}

// The default system's names, for the note that a conversion went into it.
void NoteDefaultUnitSystem(std::string_view text, const UnitConversionMarks& marks) {
  InputState& state = GetInputState();
  // Printed at most once per session, and only while no user unit system is set.
  if (state.defaultUnitSystemNoticeShown || GetUnitSystemState().userSystem.isSet) return;
  if (!HasMassLengthOrTimeExponent(marks)) return;
  state.defaultUnitSystemNoticeShown = true;
  const UnitSystem& system = GetUnitSystemState().defaultSystem;
  const std::string units(text);
  // Names the first three units of the default system.
  PrintMessage("764", {units.c_str(), system.units[0].name, system.units[1].name, system.units[2].name});
}

bool IsStepOrTimeQuantity(const Symbol& s) {
  const BuiltinSymbols& b = GetBuiltinSymbols();
  // The independent variable counts as a time quantity too.
  return IsIndependentVariableSymbol(s) || &s == b.tInitial || &s == b.tFinal || &s == b.tStep;
}

// Whether the independent variable, tInitial, tFinal and tStep carry only time units (or none),
// so that the unit system's time unit stands for theirs.
bool TimeQuantitiesUseTimeUnits() {
  const BuiltinSymbols& b = GetBuiltinSymbols();
  for (const Symbol* s : {static_cast<const Symbol*>(b.independent), static_cast<const Symbol*>(b.tInitial),
                          static_cast<const Symbol*>(b.tFinal), static_cast<const Symbol*>(b.tStep)}) {
    // A null or empty units text passes; any one non-time unit fails the check for all four
    // quantities.
    if (s && s->unitsText && *s->unitsText && !IsPureTimeUnit(s->unitsText)) return false;
  }
  return true;
}

std::string FormatDisplayNumber(double x) { return GetScreenSyntaxWriter().FormatNumber(x); }

}  // namespace

double ParseUnitsTextFactor(std::string_view text, SyntaxWriter* writer, bool direction) {
  // Empty text gives 0 at once, with no notice and no message.
  if (text.empty()) return 0.0;
  InputState& state = GetInputState();
  // The first units text under UNITS assignments prints 457 once through
  // RefuseWhileUnitsAssignmentsInForce, yet parsing still goes on.
  if (state.unitsStyle == UnitsStyle::kUnitsAssignments && !state.unitsStyleNoticeShown) {
    state.unitsStyleNoticeShown = true;
    RefuseWhileUnitsAssignmentsInForce();
  }
  UnitExponents exponents;
  UnitConversionMarks marks{};
  const double factor = ParseUnitExpression(GetActiveUnitSystem(), text, exponents, &marks);
  // A factor of 0 means the text could not be read: the failure is reported and no writer flags
  // are set.
  if (factor == 0.0) {
    ReportUnrecognizedUnit(text);
    return 0.0;
  }
  if (SyntaxWriter* marked = FindMarkedWriter(writer)) {
    // Direction true marks input flags, false marks output flags; flags are only raised here,
    // never cleared.
    uint8_t* flags = direction ? marked->inputUnitFlags : marked->outputUnitFlags;
    for (size_t d = 0; d < kUnitDimensionCount; ++d) {
      if (marks[d]) flags[d] = 1;
    }
  }
  NoteDefaultUnitSystem(text, marks);
  return factor;
}

UnitsConversion ConvertUnitsText(std::string_view text, bool direction) {
  UnitsConversion result;
  if (text.empty()) return result;
  if (AreUnitsAssignmentsInForce()) {
    // UNITS texts are labels; only a plain angle in degrees is converted.
    const std::string units(text);
    // Only a degree name gets a factor (true converts to radians, false back to degrees); any
    // other text stays as a label and is not marked unreadable.
    if (IsDegreeUnitName(units.c_str())) result.factor = direction ? kDegreesToRadians : kRadiansToDegrees;
    return result;
  }
  const double factor = ParseUnitsTextFactor(text, nullptr, direction);
  if (factor == 0.0) {
    result.unreadable = true;
    return result;
  }
  // The output direction takes the reciprocal: a parsed factor of 0.001 gives 0.001 on input and
  // 1000 on output.
  result.factor = direction ? factor : 1.0 / factor;
  return result;
}

double GetUnitsTextConversionFactor(std::string_view text, bool direction) {
  // The unreadable flag is dropped, so callers see only the factor.
  return ConvertUnitsText(text, direction).factor;
}

void ReportUnrecognizedUnit(std::string_view text) {
  const std::string recorded = GetActiveUnitSystem().lastUnrecognizedUnit;
  bool reported = false;
  bool unknown = false;
  if (!recorded.empty()) {
    const char* name = recorded.c_str();
    // With more than one reading of the recorded unit, both readings are named in 990, and 461
    // does not follow.
    if (const UnitReadings readings = FindUnitReadings(name); readings.count > 1) {
      // Both readings are named, each spelled so that it reads only that way.
      const std::string first = DescribeUnitReading(readings.items[0]);
      const std::string second = DescribeUnitReading(readings.items[1]);
      PrintMessage("990", {name, first.c_str(), second.c_str()});
      reported = true;
    } else {
      // Otherwise 455 names the unit, followed by at most one hint: the first matching case below.
      PrintMessage("455", {name});
      reported = unknown = true;
      if (CompareNoCase(name, "h") == 0) {
        PrintMessage("463");
      } else if (CompareNoCase(name, "ounce") == 0 || CompareNoCase(name, "Oz") == 0) {
        PrintMessage("446", {name});
      } else if (CompareNoCase(name, "pound") == 0 || CompareNoCase(name, "Lb") == 0) {
        PrintMessage("447", {name});
      } else if (CompareNoCase(name, "cycle") == 0 || CompareNoCase(name, "cycles") == 0) {
        PrintMessage("466", {name});
      } else if (const std::string product = UnitProductCorrection(name); !product.empty()) {
        // Before the case of a prefix: Nm is a newton metre far more often than a nanometre.
        PrintMessage("991", {product.c_str(), name});
      } else if (const std::string corrected = PrefixCaseCorrection(name); !corrected.empty()) {
        PrintMessage("601", {corrected.c_str(), name});
      }
    }
  }
  // The whole text is also reported when it differs, ignoring case, from the recorded unit, as
  // with a compound text whose bad part alone was recorded.
  if (!text.empty() && !EqualNoCase(text, recorded.c_str())) {
    const std::string whole(text);
    PrintMessage("455", {whole.c_str()});
    reported = true;
    if (recorded.empty()) unknown = true;
  }
  // 461 follows only when an unknown unit was named: after 455 for the recorded unit, or after the
  // whole text when nothing was recorded.
  if (reported && unknown) PrintMessage("461");
}

const char* GetQuantityUnitsText(const Symbol* symbol, const char* name, bool fallback) {
  // A name is looked up only when no Symbol is given.
  if (!symbol && name) symbol = FindInputQuantity(name);
  if (!symbol) return nullptr;
  // A code writer's own per-quantity units come first while it is set up: those typed after
  // a program argument or a loop variable in the Code command, in which its value is given.
  if (const SyntaxWriter* writer = FindMarkedWriter(nullptr)) {
    for (const CodeArgument* a = writer->codeArguments; a; a = a->next) {
      if (a->symbol == symbol && a->units && *a->units) return a->units;
    }
    for (const LoopRange* r = writer->loopRanges; r; r = r->next) {
      if (r->variable == symbol && r->units && *r->units) return r->units;
    }
  }
  // Second in line after the writer's units: the Symbol's own units text.
  if (symbol->unitsText && *symbol->unitsText) return symbol->unitsText;
  // Without the fallback, or under UNITS assignments, a quantity with no units text has none.
  if (!fallback || AreUnitsAssignmentsInForce()) return nullptr;
  // A time quantity borrows the system's time unit only while all the time quantities carry pure
  // time units or none.
  if (IsStepOrTimeQuantity(*symbol) && TimeQuantitiesUseTimeUnits()) {
    return GetActiveUnitSystem().units[kTimeDimension].name;
  }
  return nullptr;
}

const char* GetQuantityUnitsOrDefault(const char* name, const char* defaultText) {
  const char* units = GetQuantityUnitsText(nullptr, name, true);
  return units ? units : defaultText;
}

bool GetQuantityUnitsFactor(const Symbol& quantity, double* factor) {
  *factor = 0.0;
  const char* units = GetQuantityUnitsText(&quantity, nullptr, true);
  if (!units) return true;
  const UnitsConversion conversion = ConvertUnitsText(units, true);
  if (conversion.unreadable) return false;
  *factor = conversion.factor;
  return true;
}

bool GetUnitsTextFactor(std::string_view unitsText, double* factor) {
  *factor = 0.0;
  const UnitsConversion conversion = ConvertUnitsText(unitsText, true);
  if (conversion.unreadable) return false;
  *factor = conversion.factor;
  return true;
}

void ReportInputConversion(const char* name, const char* units, double value, double factor) {
  // All three numbers use the display digits; for a value of 2 and a factor of 1000 the converted
  // value reads 2000.
  const std::string valueText = FormatDisplayNumber(value);
  const std::string factorText = FormatDisplayNumber(factor);
  const std::string converted = FormatDisplayNumber(value * factor);
  const std::string systemUnit = units ? GetSystemUnitName(units) : std::string();
  PrintMessage("272", {kInput, "InputNoConversion", "InputWithConversion", name, valueText.c_str(),
                       units ? units : "", factorText.c_str(), converted.c_str(), systemUnit.c_str()});
}

std::string FormatUnitConversionNote(const char* name, const char* newValue, const char* unitName,
                                     const char* oldValue, const char* oldUnits) {
  // For example, L, "0.5", "m", "50" and "cm" give "Note: L = 0.5 m  was converted from  L = 50
  // cm.\n"; the unit after the new value is dropped when empty.
  std::string note = "Note: ";
  note += name;
  note += " = ";
  note += newValue;
  if (unitName && *unitName) {
    note += ' ';
    note += unitName;
  }
  note += "  was converted from  ";
  note += name;
  note += " = ";
  note += oldValue;
  note += ' ';
  note += oldUnits ? oldUnits : "";
  note += ".\n";
  return note;
}

std::string FormatAlternativeValueText(const char* name, const char* value, const char* units) {
  // Begins with blanks and "%  or  " and ends with '.' and no newline.
  std::string text = "       %  or  ";
  text += name;
  text += " = ";
  text += value;
  text += ' ';
  text += units ? units : "";
  text += '.';
  return text;
}

void NoteUnitConversion(const char* name, double newValue, const char* oldValue, const char* oldUnits) {
  // The unit after the new value is the system unit derived from the old units.
  const std::string unitName = oldUnits ? GetSystemUnitName(oldUnits) : std::string();
  const std::string value = FormatDisplayNumber(newValue);
  const std::string note = FormatUnitConversionNote(name, value.c_str(), unitName.c_str(), oldValue, oldUnits);
  GetScreenSyntaxWriter().WriteResponseComment(note.c_str(), nullptr);
}

void WarnAbsErrorTooSmall() {
  const BuiltinSymbols& b = GetBuiltinSymbols();
  // Warns only when relError has no Input value and absError has one.
  if (!b.relError || !b.absError || GetInputValueTextOfQuantity(b.relError, nullptr)) return;
  if (!GetInputValueTextOfQuantity(b.absError, nullptr)) return;
  const double absError = GetInputNumericValue(b.absError, nullptr, nullptr, InputTextMode::kDefault, nullptr,
                                               nullptr, true, false);
  if (absError == kNoInputValueMarker) return;
  const std::string relErrorText = GetDefaultRelErrorText();
  const double relError = TextToDouble(relErrorText.c_str());
  // The default relError is compared with 100 times absError. With a relError of 1.0E-08 and an
  // absError of 1.0E-11, 1.0E-08 exceeds 1.0E-09, so 829 is printed; an absError of 1.0E-05 prints
  // nothing.
  if (!(relError > 100.0 * absError)) return;
  const std::string absErrorText = FormatDisplayNumber(absError);
  PrintMessage("829", {kAbsError, absErrorText.c_str(), kRelError, relErrorText.c_str()});
}
