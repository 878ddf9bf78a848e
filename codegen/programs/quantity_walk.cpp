/*
 * Visits each scalar quantity the symbol walk yields, then each non-null scalar z variable from a
 * snapshot of the table's list, so z variables a visitor adds are skipped.
 */
#include "codegen/programs/quantity_walk.h"

#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/symbols/symbol_walks.h"

void ForEachProgramQuantity(const std::function<void(Symbol&)>& visit) {
  ForEachQuantitySymbol([&](Symbol& s) {
    if (IsScalarKind(s.kind)) visit(s);
  });
  // Copied first: a visitor may create further z variables.
  const std::vector<Symbol*> zees = GetSymbolTable().zeeVariables;
  for (Symbol* z : zees) {
    if (z && IsScalarKind(z->kind)) visit(*z);
  }
}
