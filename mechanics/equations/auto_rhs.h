#pragma once
// AutoRhs: references to constrained speeds replaced by their solved values. SetAutoRhs
// governs it (OFF: nothing; ON and ALL: every speed, or only the auxiliary speeds once
// Constrain has made auxiliary or dependent speeds or under the legacy defaults). The level
// tells how far along a computation the caller is: below 2 nothing is replaced, from 6 on
// speed derivatives are replaced too.
#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

// CONSUMES the value. Each node referring to a qualifying speed (or, from level 6, speed
// derivative) whose value is a single node becomes a copy of that node; when anything was
// replaced, or with force, the result is simplified by its type with the AutoZee class and
// compacted to the entry mark. Null for a null value or a failed simplification.
ExprNode* ApplyAutoRhs(ExprNode* value, int level, char zeeClass, bool force = false);
// Each cell of the matrix through ApplyAutoRhs at level 6 with class 'I' and force, stored
// back as a persistent expression; false (after the message) when a cell fails.
bool ApplyAutoRhsToMatrix(Symbol& matrix);
