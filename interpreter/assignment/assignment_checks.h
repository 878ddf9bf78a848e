#pragma once
// The checks an assignment makes on its target name and on the value it stores.
#include "interpreter/symbols/symbol.h"
#include "interpreter/units/unit_dimensions.h"

// True (after a message with the name) when the name may not be assigned: the imaginary
// unit's current name (344), "pi" (341), "true" or "false" (340), in any case.
bool CheckAssignableName(const char* name);
// True (after message 345, and 626 when typed in another case) when the name is the
// independent variable's: it varies through every result, and a value would freeze it (a
// name typed for another quantity, T for t, would quietly become the time).
bool RefuseIndependentVariableValue(const char* name);
// True (after message 346 with the name, its default, its units and the value text) when
// the name is one of tInitial, tFinal, tStep, absError and relError: runs and generated
// programs take them from Input only, so an assigned value would be shown and then not used.
bool RefuseIntegrationConstantValue(const char* name, const char* valueText);

// False when the kinds agree. Otherwise one message is printed and the answer is true
// (nothing is shown as assigned, for nothing is): target 'M' with value 'X' 513, 'Z' 514;
// target 'X' with 'Z' 515, with a scalar 516; target 'Z' with a scalar 517, with 'X' 518
// (the name cut at its first '>'); every other pair 522 with the whole name. Scalar name
// kinds ('F', 'K') count as 'M'.
bool ReportKindMismatch(char targetKind, char valueKind, const char* name);

// Message 460 (name, declared units, value's units) when the declared units text can be
// read in the active unit system and its dimensions differ from the value's by more than
// 1e-7.
void WarnUnitMismatch(const char* name, const char* declaredUnits, const UnitExponents& valueUnits);

// The checks of a number stored into a Symbol (arguments: the number as text, the name): a
// Symbol declared "+" with a negative number 276, declared "-" with a positive one 277
// (warnings). False when refused.
bool CheckAssignedNumber(const Symbol& symbol, const char* name, double value);
