#pragma once
// The index of stored partial derivatives: (chain, variable) -> the chain's records for that
// variable. Nearly every Symbol met while a derivative is formed is looked up once per
// variable, and most lookups miss, so the table is open-addressed with linear probing over
// one flat array: a miss reads one or two neighbouring slots instead of walking a bucket list.
// Entries are only added, never removed one by one; the whole index is cleared with the store.
#include <cstddef>
#include <cstdint>
#include <vector>

struct PartialDerivativeRecord;
struct Symbol;

// The records of one (chain, variable) pair, in chain order: at most one per mode, so two.
struct PartialRecordPair {
  PartialDerivativeRecord* first = nullptr;
  PartialDerivativeRecord* second = nullptr;
};

class PartialRecordIndex {
 public:
  // The pair of (chain, variable), or null when none is stored.
  const PartialRecordPair* Find(const PartialDerivativeRecord* chain, const Symbol* variable) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = Hash(chain, variable) & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.chain == chain && s.variable == variable) return &s.records;
      if (!s.chain) return nullptr;
    }
  }
  // The pair of (chain, variable), added empty when it is not there yet. chain is never null.
  PartialRecordPair& FindOrAdd(const PartialDerivativeRecord* chain, const Symbol* variable);
  // Empties the index and keeps its table when it was about as full as it grows: a store
  // cleared and filled again by the next derivation would otherwise grow it from its first
  // size once more.
  void Clear();
  size_t size() const { return used_; }

 private:
  struct Slot {
    const PartialDerivativeRecord* chain = nullptr;  // null: the slot is free
    const Symbol* variable = nullptr;
    PartialRecordPair records;
  };
  static size_t Hash(const PartialDerivativeRecord* chain, const Symbol* variable) {
    // Both are addresses from the arenas: mix every bit so that neighbouring records and
    // Symbols do not crowd into neighbouring slots.
    uint64_t h = reinterpret_cast<uintptr_t>(chain) * 0x9E3779B97F4A7C15ull;
    h ^= reinterpret_cast<uintptr_t>(variable) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<size_t>(h);
  }
  void Grow();

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t used_ = 0;
};
