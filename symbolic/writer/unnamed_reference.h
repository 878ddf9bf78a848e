#pragma once
// A reference the writers cannot name (a Symbol without a name, an object node without a
// record name) is an internal fault. The writers spell it kUnnamedQuantityText so that it can
// be found, and every way out to the user (results, filed values, messages, generated
// programs) refuses it with message 621 instead of showing it.
#include <cstdint>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

inline constexpr char kUnnamedQuantityText[] = "BugInGetVariableName";

// Whether the writers have a name for the Symbol.
bool HasWritableName(const Symbol& symbol);
// Whether the expression, or for a matrix node any of its cells, holds a reference that
// cannot be named.
bool HoldsUnnamedReference(const ExprNode* list);
bool MatrixHoldsUnnamedReference(const Symbol& matrix);
// Message 621 naming what was refused (the name it was for, or "a result"), and true, when
// the expression holds such a reference.
bool RefuseUnnamedReference(const ExprNode* list, const char* what);
void ReportUnnamedReference(const char* what);
// The count of references any writer could not spell (kUnnamedQuantityText, or a matrix
// inside a longer expression) so far: a Code command compares it before and after writing
// its program.
uint64_t CountUnnamedReferencesWritten();
void NoteUnnamedReferenceWritten();
