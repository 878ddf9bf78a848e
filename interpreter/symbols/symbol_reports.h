#pragma once
// Messages about Symbols. Every name argument is a copy of its own, so two names in one
// message never share a buffer.
#include <cstddef>

#include "interpreter/symbols/symbol.h"

// Copies the display name into the caller's buffer (cut to fit); returns the buffer.
char* CopySymbolName(const Symbol& symbol, char* buffer, size_t size);

// Message 085 with the name; for a matrix of Symbols, for each listed Symbol that has a value.
void ReportSymbolHasValue(const Symbol& symbol);
// 093 for a value that refers to the quantity itself; 693 naming the circle when the value
// leads back to it through other quantities.
void ReportRecursiveDefinition(const Symbol& symbol);
void ReportSymbolNotice292(const Symbol& symbol);      // 292
void ReportMissingDerivative(const Symbol& symbol);    // 300
// 720 when the Symbol has a value or lies in the list, 719 for the independent variable, 721
// otherwise; with newlineFirst a newline is printed before it.
void ReportMissingNumericValue(const Symbol& symbol, const Symbol* list, bool newlineFirst);
// The object types a quantity kind needs: 700, 701 or 702 with the quantity word and the types.
void ReportQuantityObjectTypes(char kind);
// Message 014, once per Symbol: a variable's first derivative without value checked against
// a speed-level Symbol (a generalized speed or the derivative of a generalized coordinate)
// whose name has no apostrophe.
void WarnUnassignedVariableDerivative(Symbol& derivative, const Symbol& speedLevel);
// A generalized speed, or the derivative of a generalized coordinate.
bool IsSpeedLevelSymbol(const Symbol& symbol);
// Substitution of a quantity's Input value (substitution modes 8 and 9): note 827 when the
// quantity has no value but a derivative Symbol, 828 in mode 9 otherwise; each at most once
// per command, followed by a pause that halves each time.
void NoteInputValueSubstitution(const Symbol& symbol, int substitutionMode);
// Message 299 for Solve while SetAutoDifferentiate is OFF, when fewer than half of the listed
// Symbols have values and every expression can be differentiated once.
void NoteSolveWithoutDerivatives(const char* commandText, const Symbol& list, bool allDifferentiable);
