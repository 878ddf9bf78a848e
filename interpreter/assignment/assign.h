#pragma once
// Assignment statements and expression statements: the split at "=", the compound
// operators, the kind rules between the name and its value, and the storing of the value.
#include "interpreter/symbols/symbol.h"

// Operator codes: the character before "=", or one of the internal codes.
inline constexpr char kAssignPlain = 0;
inline constexpr char kAssignOverwrite = ':';          // ":=": no question before overwriting
inline constexpr char kAssignQuietly = '@';            // stored without display
inline constexpr char kAssignDifferentiating = '{';    // SetAutoDifferentiate ON for the store
inline constexpr char kAssignNotDifferentiating = 'z'; // SetAutoDifferentiate NONE for the store

// An assignment statement (the text is cut and restored in place): the value stored, or
// null after a message (078 when the statement holds no "=").
ExprNode* Assign(char* statement);
// Evaluates the right side (scanned, then simplified by its kind) and shows it as " Result"
// when name is null, or stores it under the name. Null after a message.
ExprNode* EvaluateAndAssign(const char* name, char* rightSide, char op);
// Simplifies the value by its type when asked; without a name shows it as " Result",
// otherwise stores it (SetAutoOverwrite ON for the store when an operator is given).
ExprNode* ShowOrAssignResult(const char* name, ExprNode* value, char type, char op, bool simplify);
// A value given in a declaration (Constant k = 2): the text must be a plain expression
// (the statement syntax check) of scalar kind; it is stored quietly. False after message
// 180 (value text, declaration word). Values with units go through the Input assignment.
bool AssignDeclarationValue(Symbol& symbol, const char* keyword, char* valueText);
// The assignment rules: the name's form and kind against the value's type, the compound
// operators, the Symbol found or made, the question before overwriting, the derivative gate.
ExprNode* AssignToName(const char* name, ExprNode* value, char type, char op);
