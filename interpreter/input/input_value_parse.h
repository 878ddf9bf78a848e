#pragma once
// Reading a value with optional units, as typed in Input items, at Input prompts and in
// declarations: "2 kg", "30 deg", "5", "2*L m", and the checks that Input values pass.
#include <string>

#include "interpreter/symbols/symbol.h"

// Splits the text at its first top-level blank. When the part after it is a units text (a
// non-zero factor) the text is cut there and the units returned; the part "1" counts as no
// units. Any other part sets notAUnit (after the unit report). Null when there are no units.
char* SplitTrailingUnits(char* text, bool* notAUnit, bool direction);

struct ParsedInputValue {
  std::string valueText;       // a number as typed, or the evaluated number at full precision
  const char* units = nullptr; // cut from the text (lives with it), null for none
  double number = 0.0;         // the number before any unit conversion
};

// Reads an Input value for the quantity named name (its Symbol when it is one) from the
// text, which is cut in place: units split off, blanks compressed, the syntax checked, the
// value kept as a number or evaluated, then the checks of printIntScreen, printIntFile,
// relError and, for a Symbol, those of its own kind (without stepSign, all but the sign of
// tStep, which a line that also gives tInitial or tFinal checks once it is read whole).
// False after a message.
bool ParseInputValueText(const char* name, Symbol* symbol, char* text, ParsedInputValue& out,
                         bool stepSign = true);

// relError's checks: negative or not a number is refused (268); above 0.1 note 271; once per
// session note 266 when the display digits show less than it allows. The text is a number or
// an expression that evaluates to one.
bool CheckRelErrorValueText(const char* name, const char* text, double* value);
// The checks a number passes as the value of a quantity: absError must be positive (268,
// 269; note 263 when tiny), tStep non-zero (269) and of the sign of tFinal - tInitial (962);
// the sign attributes of a declaration warn (276, 277). numberText is the number as given.
// Without stepSign the sign of tStep is left to CheckStepAgainstSpan.
bool CheckQuantityNumber(const Symbol& symbol, double number, const char* numberText, bool stepSign = true);
// Message 962 and false when a step of this sign leads away from tFinal over the span.
bool CheckStepAgainstSpan(const Symbol& step, double number, const char* numberText, double span);
// tFinal - tInitial in the unit system: from the numbers given, else from their Input values
// (or defaults 10 and 0).
double GetIntegrationSpan(const double* tInitial = nullptr, const double* tFinal = nullptr);
// A number typed with units, in the unit system (as written when the units do not convert).
double ConvertInputNumber(double number, const char* units);
// After tInitial or tFinal changed: warning 273 when a stored tStep no longer has the sign
// of tFinal - tInitial.
void WarnStepSignDisagrees();

// An item "name = value [units]" of a declaration. Without "=" there is no value (true, value
// null). Nothing after "=" is message 139 (word, item, the text from "="). A part after a
// top-level blank is the units text (checked against the declared units when given), or,
// when units are not accepted (unitsOut null), message 139 with that part. Outside the
// legacy dialect a plain number without units where units are accepted gives message 144
// (name, value, the system's unit for the declared units, "meters" when none are declared).
// The item is cut in place: the name stays at its start.
bool ParseDeclaredValue(const char* declarationWord, char* item, char** valueOut, char** unitsOut,
                        const char* declaredUnits);
