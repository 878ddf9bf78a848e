#pragma once
// Stand-in until the expression scanner and the expression engine land: the few expression
// services that argument lists use.
#include "interpreter/symbols/symbol.h"

// Evaluates an expression text: the head of its value (node arena) or null. *kindOut takes the
// expression type ('M', 'X', 'Z', '[', '^'); the result must suit expectedKind (0 any);
// reportMode 0 silent, 1 kind mismatch only, 2 everything.
ExprNode* EvaluateExpressionText(char* text, bool copyFirst, bool simplify, char* kindOut, char expectedKind,
                                 int reportMode);
// The text evaluated to a real number; false (after a message) when it is none.
bool EvaluateRealNumber(const char* text, double* value);
// Whether a result of the given kind suits an expected kind (0 any, 'M' scalars, ...).
bool CheckExpressionKind(char kind, char expectedKind, int reportMode);
// The value times a number, simplified by its type (matrices cell by cell).
ExprNode* MultiplyByNumberAndSimplify(ExprNode* value, double factor, char type);
// The expression refers to the Symbol, or to a Symbol whose value depends on it.
bool ExpressionDependsOnSymbol(const ExprNode* expression, const Symbol& symbol);
