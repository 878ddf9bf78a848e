#pragma once
// The built-in Symbols the expression engine refers to, as pointers for node making and
// identity tests. They live in the symbol table (created with the workspace).
#include "interpreter/symbols/symbol.h"

Symbol* GetImaginaryUnitSymbol();       // kind '0', renamed by the Imaginary command
Symbol* GetTrueSymbol();                // "true", kind '1'
Symbol* GetFalseSymbol();               // "false", kind '1'
Symbol* GetEmptyMatrixSymbol();         // "[]", kind '5'
Symbol* GetIndependentVariableSymbol(); // kind '7', "t" unless renamed
Symbol* GetZeroVectorPointer();         // "0>", kind 'N'
Symbol* GetUnitDyadicPointer();         // "1>>", kind 'N'
Symbol* GetSplitUnitDyadPointer();      // kind 'N'
