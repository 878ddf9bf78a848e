/*
 * Hands out the built-in Symbols as pointers. Four come from the record that GetBuiltinSymbols
 * returns, and the empty matrix, zero vector and both unit dyadics come from their own accessors.
 */
#include "symbolic/expr/builtin_symbols.h"

#include "interpreter/symbols/symbol_table.h"

Symbol* GetImaginaryUnitSymbol() { return GetBuiltinSymbols().imaginary; }
Symbol* GetTrueSymbol() { return GetBuiltinSymbols().trueSymbol; }
Symbol* GetFalseSymbol() { return GetBuiltinSymbols().falseSymbol; }
Symbol* GetEmptyMatrixSymbol() { return &GetEmptyMatrixPlaceholder(); }
Symbol* GetIndependentVariableSymbol() { return GetBuiltinSymbols().independent; }
Symbol* GetZeroVectorPointer() { return &GetZeroVectorSymbol(); }
Symbol* GetUnitDyadicPointer() { return &GetUnitDyadicSymbol(); }
Symbol* GetSplitUnitDyadPointer() { return &GetSplitUnitDyadSymbol(); }
