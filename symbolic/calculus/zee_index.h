#pragma once
// An index of the values AutoZee gave its intermediate variables, by their canonical hash, so
// that finding an existing one for an expression costs one lookup instead of a scan of the
// Symbol pool. Built from the pool on first use, then kept up to date by every new one.
#include "interpreter/symbols/symbol.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr_node.h"

// The first intermediate variable in pool order of that kind whose value, still the one
// AutoZee gave it, equals the expression (or the name typed as a Zee call's argument, for
// its own value); or null.
Symbol* FindSymbolWithValue(const ExprNode* expression, char kind);
// The same, with the expression's key (ComputeExprKey over the whole list) already known.
Symbol* FindSymbolWithValue(const ExprNode* expression, char kind, const ExprKey& key);
// After AutoZee stored a value into the Symbol and marked it (zeeMadeValue).
void NoteStoredValue(Symbol& symbol);
