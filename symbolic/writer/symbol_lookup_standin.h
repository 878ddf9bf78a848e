#pragma once
// Stand-in for the symbol table's lookups, until the symbol table lands; same names and
// meaning, so the real ones replace these unchanged.
#include "interpreter/symbols/symbol.h"

// The shared name text of every numbered intermediate variable (z1, z2, ...): compared by
// address, the number is the Symbol's rows field.
inline constexpr char kZeeVariableName[] = "z";

// The Symbol a name denotes, or null; with exactCase the name must match letter for letter.
// The name may be cut and restored during the search.
Symbol* FindSymbolWithCaseOption(char* name, bool create, bool exactCase);
