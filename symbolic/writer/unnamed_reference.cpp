/*
 * Decides whether an expression holds a reference the writers cannot name, and reports it as
 * message 621. IsUnnamedNode judges one node: object nodes by their record name, matrix nodes by
 * their cells, other symbol nodes by the Symbol's name. HoldsUnnamedReference walks a node list
 * and MatrixHoldsUnnamedReference walks each cell's list, so the two recurse through nested
 * matrices. A per-session counter tallies references written without a name.
 */
#include "symbolic/writer/unnamed_reference.h"

#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/objects/object_names.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/writer/syntax_writer.h"

namespace {

// Node kinds that are neither object, matrix nor symbol nodes never count as unnamed.
bool IsUnnamedNode(const ExprNode& node) {
  if (IsObjectNodeKind(node.kind)) return GetObjectNodeName(node) == nullptr;
  if (node.kind == kNodeMatrix) {
    const Symbol* m = node.GetSymbol();
    return m && MatrixHoldsUnnamedReference(*m);
  }
  if (!IsSymbolNodeKind(node.kind)) return false;
  const Symbol* s = node.GetSymbol();
  // Most references are named quantities other than matrices.
  if (s && s->name && *s->name && s->kind != kKindMatrix) return false;
  return !s || !HasWritableName(*s) || (s->kind == kKindMatrix && MatrixHoldsUnnamedReference(*s));
}

}  // namespace

bool HasWritableName(const Symbol& symbol) {
  // Most references have a name of their own; the built-in ones without are asked after.
  if (symbol.name && *symbol.name) return true;
  // Kind 0 and the imaginary unit count as nameable even without a name of their own.
  if (symbol.kind == 0 || symbol.kind == kKindImaginary) return true;
  // These built-in symbols are matched by address, not by contents.
  if (&symbol == GetZeroVectorPointer() || &symbol == GetUnitDyadicPointer() || &symbol == GetSplitUnitDyadPointer()) {
    return true;
  }
  return symbol.name && *symbol.name;
}

bool HoldsUnnamedReference(const ExprNode* list) {
  for (const ExprNode* node = list; node; node = node->next) {
    if (IsUnnamedNode(*node)) return true;
  }
  return false;
}

bool MatrixHoldsUnnamedReference(const Symbol& matrix) {
  if (matrix.kind != kKindMatrix || !matrix.value.cells) return false;
  for (uint64_t i = 0; i < CountMatrixCells(matrix); ++i) {
    if (HoldsUnnamedReference(matrix.value.cells[i])) return true;
  }
  return false;
}

void ReportUnnamedReference(const char* what) {
  while (what && *what == ' ') ++what;
  PrintMessage("621", {what && *what ? what : "a result"});
}

bool RefuseUnnamedReference(const ExprNode* list, const char* what) {
  if (!HoldsUnnamedReference(list)) return false;
  ReportUnnamedReference(what);
  return true;
}

uint64_t CountUnnamedReferencesWritten() { return GetWriterSessionState().unnamedReferencesWritten; }

void NoteUnnamedReferenceWritten() { ++GetWriterSessionState().unnamedReferencesWritten; }
