#pragma once
// The symbol table: Symbols found and created by name in the per-kind name trees.
#include "interpreter/symbols/symbol.h"

// -1, 0 or 1. Case-insensitive unless the name-case setting is ON (then exact bytes).
int CompareNames(const char* a, const char* b);
