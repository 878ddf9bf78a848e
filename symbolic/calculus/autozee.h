#pragma once
// AutoZee: long results kept short by intermediate variables z1, z2, ..., each assigned the
// sub-expression it stands for. A hint keeps Symbols explicit so that results stay visibly
// linear in them: 'D' every scalar of kind 'B' to 'M' (the generalized speeds and above),
// 'I' every scalar of kind 'H' to 'M' (the speed derivatives and above); 0 none.
//
// keep: null, a matrix of Symbol references to keep, one scalar Symbol to keep, or the
// zero-vector Symbol "0>" (GetZeroVectorPointer()) as the mark that everything is to be
// replaced. Every function CONSUMES its list and returns the result, or null after a
// message (no z variable already made is removed).
#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

// The hook after operations that grow expressions: the list unchanged while a Taylor
// expansion of AutoZee runs, or when neither SetAutoTaylorSeries nor SetAutoZee is ON;
// otherwise ZeeExpression.
ExprNode* ApplyAutoZee(ExprNode* list, char hint, const Symbol* keep = nullptr);
// ApplyAutoZee of a copy when SetAutoZee is ON, else the list itself (read, not consumed).
ExprNode* ApplyAutoZeeToCopy(ExprNode* list, char hint, const Symbol* keep = nullptr);
// SetAutoTaylorSeries is ON and no Taylor expansion of AutoZee is running.
bool IsAutoTaylorSeriesActive();

ExprNode* ZeeExpression(ExprNode* list, char hint, const Symbol* keep);
// Term by term over the unit vectors of a vector list: each coefficient zeed, or in Taylor
// mode expanded between the two orders.
ExprNode* ZeeVectorCoefficients(ExprNode* list, bool taylor, char hint, const Symbol* keep, long lowOrder,
                                long highOrder);
// The kept Symbols (by hint, in keep and in zeeNot, a matrix of Symbols or null) as
// explicit factors of zeed coefficients, plus a zeed remainder.
ExprNode* ZeeCoefficientsOfSymbols(ExprNode* list, char hint, const Symbol* keep, const Symbol* zeeNot);

// The z variable (or an existing Symbol, first in pool order) whose value equals the
// expression (read, not consumed). A name that is free is used; otherwise the next free z
// number. The new Symbol is assigned the expression like any assignment (and displayed).
Symbol* FindOrCreateZeeVariable(const ExprNode* expression, const char* name);

// The replacement steps; each rewrites its list (*list may change) and returns whether it
// replaced anything. failed is set after a printed failure.
bool ZeeFunctionFactors(ExprNode*& list, bool& failed);
bool ZeeConstantParts(ExprNode*& list, bool& failed);
bool ZeeLeadingConstantTerms(ExprNode*& list, bool& failed);
bool ZeeConstantFactorRuns(ExprNode*& list, bool& failed);
