/*
 * Clears or rewrites per-Symbol state across the whole symbol pool, visiting Symbols in pool order
 * through one helper. Neither function consults the name trees, so Symbols linked in no tree are
 * reset too.
 */
#include "interpreter/symbols/symbol_resets.h"

#include <cstring>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_kinds.h"

namespace {

template <class Visit>
void ForEachPoolSymbol(Visit&& visit) {
  const SegmentedArray& pool = GetMemoryPools().symbolPool;
  for (uint64_t i = 0; i < pool.count; ++i) visit(*ElementAt<Symbol>(pool, i));
}

}  // namespace

uint64_t ResetVariableValues(VariableValueReset mode) {
  uint64_t scalars = 0;
  ForEachPoolSymbol([&](Symbol& s) {
    // The dependence-search mode acts on every Symbol whatever its kind and counts nothing, which
    // is why the return below gives 0 for it.
    if (mode == VariableValueReset::kClearDependenceSearch) {
      s.dependenceState = 0;
      return;
    }
    if (!IsScalarKind(s.kind)) return;
    ++scalars;
    switch (mode) {
      case VariableValueReset::kClearRunState:
        s.cols = 0;
        s.codeGenClass = 0;
        s.numericState = 0;
        s.dependenceState = 0;
        break;
      case VariableValueReset::kClearNumericValues:
        s.numericValue = kNoValueMarker;
        break;
      case VariableValueReset::kClearUnfixedValues:
        if (s.numericState != 1) s.numericValue = kNoValueMarker;
        break;
      case VariableValueReset::kMarkUnclassified:
        if (s.codeGenClass == 0) s.codeGenClass = 18;
        break;
      default:
        break;
    }
  });
  return mode == VariableValueReset::kClearDependenceSearch ? 0 : scalars;
}

void ResetDerivativeCaches(DerivativeCacheReset mode) {
  ForEachPoolSymbol([&](Symbol& s) {
    // Kinds are compared as chars, so only codes from '1' to 'M' inclusive are touched; any mode
    // other than kCachesAndPartials only nulls the partials pointer.
    if (s.kind < '1' || s.kind > 'M') return;
    if (mode == DerivativeCacheReset::kCachesAndPartials) {
      std::memset(static_cast<void*>(s.derivativeCache), 0, sizeof s.derivativeCache);
      s.derivativeCacheValid = 0;
    }
    s.partials = nullptr;
  });
}
