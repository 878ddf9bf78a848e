// Stand-in until the symbol table lands: a plain walk over the Symbol pool.
#include "symbolic/writer/symbol_lookup_standin.h"

#include <cstring>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/text/text_utils.h"

namespace {

Symbol gZeroVector;
Symbol gUnitDyadic;
Symbol gSplitUnitDyad;

Symbol* StaticUnitVector(Symbol& symbol) {
  if (symbol.kind != kKindUnitVector) {
    ResetSymbol(symbol);
    symbol.kind = kKindUnitVector;
    symbol.rows = 3;  // not a basis vector
  }
  return &symbol;
}

// Kinds kept in the name trees (kinematic quantities, inertias and unit vectors are not).
bool IsTreeKind(char kind) {
  return kind != 0 && !(kind >= kKindUnitVector && kind <= kKindTorqueBetween) &&
         kind != kKindInertiaDyadic;
}

}  // namespace

Symbol* FindSymbolWithCaseOption(char* name, bool /*create*/, bool exactCase) {
  const SegmentedArray& pool = GetMemoryPools().symbolPool;
  for (uint64_t i = 0; i < pool.count; ++i) {
    Symbol* symbol = ElementAt<Symbol>(pool, i);
    if (!symbol->name || symbol->name == kZeeVariableName || !IsTreeKind(symbol->kind)) continue;
    const bool same = exactCase ? std::strcmp(symbol->name, name) == 0
                                : CompareNoCase(symbol->name, name) == 0;
    if (same) return symbol;
  }
  return nullptr;
}

Symbol* GetIndependentVariableSymbol() {
  const SegmentedArray& pool = GetMemoryPools().symbolPool;
  for (uint64_t i = 0; i < pool.count; ++i) {
    Symbol* symbol = ElementAt<Symbol>(pool, i);
    if (symbol->kind == kKindIndependent) return symbol;
  }
  return nullptr;
}

Symbol* GetZeroVectorSymbol() { return StaticUnitVector(gZeroVector); }
Symbol* GetUnitDyadicSymbol() { return StaticUnitVector(gUnitDyadic); }
Symbol* GetSplitUnitDyadSymbol() { return StaticUnitVector(gSplitUnitDyad); }
