#pragma once
// An index of the stored scalar values by their canonical hash, so that finding an existing
// Symbol for an expression (the reuse of z variables) costs one lookup instead of a scan of
// the Symbol pool. Built from the pool on first use, then kept up to date by every store.
#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

// The first Symbol in pool order of that kind whose value equals the expression, or null.
Symbol* FindSymbolWithValue(const ExprNode* expression, char kind);
// After a value was stored into the Symbol.
void NoteStoredValue(Symbol& symbol);
