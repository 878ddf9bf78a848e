#pragma once
// Stand-in for the symbol table's lookups and built-in Symbols, until the symbol table
// lands; same names and meaning, so the real ones replace these unchanged.
#include "interpreter/symbols/symbol.h"

// The shared name text of every numbered intermediate variable (z1, z2, ...): compared by
// address, the number is the Symbol's rows field.
inline constexpr char kZeeVariableName[] = "z";

// The Symbol a name denotes, or null; with exactCase the name must match letter for letter.
// The name may be cut and restored during the search.
Symbol* FindSymbolWithCaseOption(char* name, bool create, bool exactCase);
// The independent variable (built-in, "t" by default), or null before the workspace exists.
Symbol* GetIndependentVariableSymbol();
// The static unit-vector Symbols outside the pool (kind 'N').
Symbol* GetZeroVectorSymbol();
Symbol* GetUnitDyadicSymbol();
Symbol* GetSplitUnitDyadSymbol();
