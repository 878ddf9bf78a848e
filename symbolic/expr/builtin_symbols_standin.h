#pragma once
// Stand-in until the symbol table creates the built-in Symbols with the workspace: the
// imaginary unit, true and false, the zero vector, the empty-matrix placeholder, the
// independent variable and the unit dyadics. Each accessor makes its Symbol on first use.
#include "interpreter/symbols/symbol.h"

Symbol* GetImaginaryUnitSymbol();       // "i", kind '0'
Symbol* GetTrueSymbol();                // "true", kind '1'
Symbol* GetFalseSymbol();               // "false", kind '1'
Symbol* GetZeroVectorSymbol();          // "0>", kind 'N'
Symbol* GetEmptyMatrixSymbol();         // "[]", kind '5'
Symbol* GetIndependentVariableSymbol(); // "t", kind '7'
Symbol* GetUnitDyadicSymbol();          // "1>>", kind 'Z'
Symbol* GetSplitUnitDyadSymbol();       // "SplitUnitDyad>", kind 'N'
// Forgets the Symbols (the pool they live in was reset).
void ResetBuiltInSymbols();
