// Stand-in until the symbol table lands: a plain walk over the Symbol pool.
#include "symbolic/writer/symbol_lookup_standin.h"

#include <cstring>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/text/text_utils.h"

namespace {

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
