#pragma once
// The workspace at start-up: no command file, empty symbol trees with the built-in symbols,
// no objects, and the session-long lists.
#include "interpreter/symbols/symbol.h"

// Clears the current command file, the symbol trees, the object records and the relations,
// creates the built-in symbols, installs the name lookup over the object records, and
// creates the "ZEE_NOT" list. Run once at start-up (and by tests on fresh pools).
void ResetWorkspaceRoots();
// "ZEE_NOT": the names AutoZee must not replace, a matrix Symbol in the matrix tree that
// starts as a 1 x 1 zero (the empty list). Created on first use, so never null.
Symbol* GetZeeNotSymbol();
// The unnamed list of the quantities named by GetSFunctionInput, of the same form.
Symbol* GetSFunctionInputList();
// Frees the heap blocks of the two session lists and forgets them (before the pools that
// hold their Symbols are freed: program end, tests).
void ReleaseWorkspaceLists();
