#pragma once
// Links between a Symbol and its time derivatives: x, x', x'' are separate Symbols whose
// names differ by one apostrophe.
#include "interpreter/symbols/symbol.h"

// For a time-varying role: the Symbol named like this one with one apostrophe appended.
Symbol* GetDerivativeSymbol(const Symbol& symbol);
// For a name ending in an apostrophe: the Symbol named without its last apostrophe.
Symbol* GetIntegralSymbol(const Symbol& symbol);
// The derivative Symbol of a Symbol that has no value, else null.
Symbol* GetDerivativeSymbolIfUndefined(const Symbol& symbol);
// Follows the integrals while the kind is a specified or variable kind, stopping at the first
// Symbol that has a value (or at the start of the chain).
Symbol* FindDerivativeChainPrimitive(Symbol& symbol);
// The node standing for the time derivative of a reference to the Symbol: the empty-matrix
// marker for "[]", the number 1 for the independent variable, a reference to the derivative
// Symbol for specified and variable kinds (null when it does not exist), the shared zero
// node for number-like kinds; null otherwise.
ExprNode* GetTimeDerivativeNode(Symbol& symbol);
// Gives a derivative-named specified or variable Symbol without value (or with one when
// forced) the time derivative of its primitive's value, defining the primitive first.
// Message 053 when that fails. True when a value was stored.
bool DefineDerivativeFromPrimitive(Symbol& symbol, bool force);
// Fills target (which has room for every cell of source) with references to the derivative
// Symbols of source's cells, packed; target's row count becomes the number found. True when
// every cell had one.
bool MakeDerivativeSymbolMatrix(Symbol& target, const Symbol& source);
