#include "symbolic/calculus/partial_record_index.h"

#include <algorithm>
#include <utility>

PartialRecordPair& PartialRecordIndex::FindOrAdd(const PartialDerivativeRecord* chain, const Symbol* variable) {
  // At most half full, so that probe runs stay short.
  if (2 * (used_ + 1) > slots_.size()) Grow();
  for (size_t i = Hash(chain, variable) & mask_;; i = (i + 1) & mask_) {
    Slot& s = slots_[i];
    if (s.chain == chain && s.variable == variable) return s.records;
    if (!s.chain) {
      s.chain = chain;
      s.variable = variable;
      ++used_;
      return s.records;
    }
  }
}

void PartialRecordIndex::Clear() {
  if (used_ == 0) return;
  // A table that held about what it was grown for keeps its size; one far larger than what
  // it held (a small command after a large derivation) is made to fit, so that clearing
  // costs in proportion to what was added since the last clear.
  size_t fit = 64;
  while (fit < 4 * used_) fit *= 2;
  if (fit < slots_.size()) {
    slots_.assign(fit, Slot{});
    mask_ = fit - 1;
  } else {
    std::fill(slots_.begin(), slots_.end(), Slot{});
  }
  used_ = 0;
}

void PartialRecordIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  const size_t capacity = old.empty() ? 64 : 2 * old.size();
  slots_.assign(capacity, Slot{});
  mask_ = capacity - 1;
  for (const Slot& s : old) {
    if (!s.chain) continue;
    size_t i = Hash(s.chain, s.variable) & mask_;
    while (slots_[i].chain) i = (i + 1) & mask_;
    slots_[i] = s;
  }
}
