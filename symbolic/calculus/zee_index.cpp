#include "symbolic/calculus/zee_index.h"

#include <cstdint>

#include "interpreter/memory/memory_pools.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/expr/expr_order.h"

namespace {

// Only a value AutoZee made can stand for an equal expression: a name the user assigned may
// be given another value later, and a result that referred to it would change with it.
bool Indexable(const Symbol& s) { return s.zeeMadeValue && s.kind != kKindMatrix && s.value.expr != nullptr; }

// The Symbol's position in the pool: blocks never move, so its block is found by address.
uint64_t PoolIndexOf(const Symbol& s) {
  const SegmentedArray& pool = GetMemoryPools().symbolPool;
  // Most often the Symbol is the one just made: the last of the pool.
  if (pool.count > 0 && ElementAt<Symbol>(pool, pool.count - 1) == &s) return pool.count - 1;
  const auto* address = reinterpret_cast<const char*>(&s);
  for (uint64_t b = 0; b < pool.blockCount; ++b) {
    const auto* start = static_cast<const char*>(pool.blocks[b]);
    if (start && address >= start && address < start + pool.perBlock * pool.elementSize) {
      return b * pool.perBlock + static_cast<uint64_t>(address - start) / pool.elementSize;
    }
  }
  return UINT64_MAX;  // outside the pool: never a match
}

void Add(ZeeIndex& index, Symbol& s, uint64_t poolIndex) {
  if (poolIndex == UINT64_MAX) return;
  const uint64_t hash = ComputeExprKey(s.value.expr, nullptr).hash;
  std::vector<ZeeIndexEntry>& bucket = index.byHash[hash];
  for (const ZeeIndexEntry& e : bucket) {
    if (e.symbol == &s) return;
  }
  // Kept in pool order, so the first match is the answer.
  auto at = bucket.end();
  while (at != bucket.begin() && (at - 1)->poolIndex > poolIndex) --at;
  bucket.insert(at, {poolIndex, &s});
}

ZeeIndex& BuiltIndex() {
  ZeeIndex& index = GetCalculusState().zeeIndex;
  if (!index.built) {
    const SegmentedArray& pool = GetMemoryPools().symbolPool;
    for (uint64_t i = 0; i < pool.count; ++i) {
      Symbol& s = *ElementAt<Symbol>(pool, i);
      if (Indexable(s)) Add(index, s, i);
    }
    index.built = true;
  }
  return index;
}

}  // namespace

Symbol* FindSymbolWithValue(const ExprNode* expression, char kind) {
  if (!expression) return nullptr;
  return FindSymbolWithValue(expression, kind, ComputeExprKey(expression, nullptr));
}

Symbol* FindSymbolWithValue(const ExprNode* expression, char kind, const ExprKey& key) {
  if (!expression) return nullptr;
  if (const Symbol* typed = GetCalculusState().zeeTypedName) {
    if (typed->kind == kind && typed->value.expr &&
        CompareExpressions(typed->value.expr, nullptr, expression, nullptr) == 0) {
      return const_cast<Symbol*>(typed);
    }
  }
  ZeeIndex& index = BuiltIndex();
  auto it = index.byHash.find(key.hash);
  if (it == index.byHash.end()) return nullptr;
  // Entries whose Symbol has since been given another value are skipped, not removed.
  for (const ZeeIndexEntry& e : it->second) {
    const Symbol& s = *e.symbol;
    if (s.kind != kind || !Indexable(s)) continue;
    if (CompareExpressions(s.value.expr, nullptr, expression, nullptr) == 0) return e.symbol;
  }
  return nullptr;
}

void NoteStoredValue(Symbol& symbol) {
  ZeeIndex& index = GetCalculusState().zeeIndex;
  if (!index.built || !Indexable(symbol)) return;
  Add(index, symbol, PoolIndexOf(symbol));
}
