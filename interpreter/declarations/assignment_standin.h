#pragma once
// Stand-in for the assignment services until statement dispatch and assignment land: the
// storing of a value into a Symbol, the question before a value is overwritten, the check
// of reserved names and the value of a declaration.
#include "interpreter/symbols/symbol.h"

// Stores a persistent copy of the value (a matrix reference: each cell) into the Symbol;
// vector-valued Symbols get the named-vector post-processing first. With a display name the
// assignment is shown as a numbered response. Returns the stored value, or null.
ExprNode* AssignSymbolValue(Symbol& symbol, ExprNode* value, const char* displayName);
// Whether an existing value may be overwritten: SetAutoOverwrite ON or ALL, no old value or
// an equal one agree; otherwise the user is asked (No stops a running command file).
bool ConfirmRedefinition(Symbol* symbol, const char* name, const ExprNode* value, int noticeType,
                         const char* noticeText);
// 0 (after a message) for a statement whose brackets do not match, 2 when its first '=' is at
// parenthesis depth 0, else 1. The stand-in checks only the brackets (messages 130, 131, 134
// for a closer without its opener, 145, 146, 147 for an unclosed opener).
int CheckCommandSyntax(const char* text);
// True (after message 344, 341 or 340) for the imaginary unit's name, "pi", "true", "false".
bool CheckAssignableName(const char* name);
// The value of a declaration item ("Constant g = 9.81 m/s^2"): a number for a constant, and
// any value with units, becomes the quantity's Input value; any other value is evaluated as
// a scalar and stored quietly. False after message 180 (value text, keyword). The stand-in
// evaluates numbers and single names only.
bool AssignDeclarationValue(Symbol& symbol, char* valueText, const char* unitsText, const char* keyword);
