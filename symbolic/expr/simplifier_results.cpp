/*
 * Remembers the results of whole simplifications for the running command and hands out fresh arena
 * copies of them. Add stores a result's tokens once (blocks filled in turn, a long result in a
 * block of its own) and points one direct-mapped slot, chosen by h1, at them for each lasting
 * digest. Find accepts a slot only when its epoch and the whole digest match. Nothing is erased: a
 * new command, full storage or Clear advances the epoch, which retires every entry at once.
 */
#include "symbolic/expr/simplifier_results.h"

#include <algorithm>

#include "interpreter/memory/memory_pools.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

constexpr size_t kFirstSlots = size_t{1} << 10;
constexpr size_t kMostSlots = size_t{1} << 17;
constexpr uint64_t kBlockNodes = uint64_t{1} << 16;
// About 24 MB of tokens (the 40-link cart's equations take 19 MB); past it the memory starts
// again empty.
constexpr uint64_t kMostStoredNodes = uint64_t{1} << 20;

// The stamp of the running command: the per-command scratch is emptied before each one.
uint64_t CommandStamp() { return GetCommandScratchGeneration() + 1; }

}  // namespace

void SimplifierResults::Clear() {
  entries_.clear();
  blocks_.clear();
  StartEpoch();
}

void SimplifierResults::StartEpoch() {
  ++epoch_;
  added_ = 0;
  // Only the first block is kept for reuse; results of the ended epoch still in it get
  // overwritten, but their entries carry the old epoch, so Find turns them away.
  if (blocks_.size() > 1) blocks_.resize(1);
  longBlocks_.clear();
  block_ = 0;
  blockUsed_ = 0;
  storedNodes_ = 0;
}

ExprNode* SimplifierResults::Find(const ListDigest& digest, Known* known) const {
  // An entry of an earlier command is turned away here even before any Add of this command has
  // advanced the epoch.
  if (!digest.lasting || entries_.empty() || command_ != CommandStamp()) return nullptr;
  const Entry& e = entries_[digest.h1 & (entries_.size() - 1)];
  if (e.epoch != epoch_ || e.h1 != digest.h1 || e.h2 != digest.h2 || e.length != digest.length) return nullptr;
  known->sweeps = e.sweeps;
  known->nested = e.nested;
  // Store never copies the zero sentinel, so it comes back as the shared zero node, not as a copy.
  if (IsZeroSentinel(e.result)) return GetZeroNode();
  return CopyExpression(e.result, nullptr).first;
}

const ExprNode* SimplifierResults::Store(const ExprNode* result) {
  if (IsZeroSentinel(result)) return result;
  const uint64_t n = CountNodes(result);
  // Past the bound every result is forgotten at once; the entries Add writes next carry the new
  // epoch.
  if (storedNodes_ + n > kMostStoredNodes) StartEpoch();
  storedNodes_ += n;
  if (n > kBlockNodes) {
    longBlocks_.push_back(std::make_unique_for_overwrite<ExprNode[]>(n));
    CopyNodesInto(longBlocks_.back().get(), result, n);
    return longBlocks_.back().get();
  }
  if (blocks_.empty() || blockUsed_ + n > kBlockNodes) {
    if (!blocks_.empty()) ++block_;
    if (block_ == blocks_.size()) blocks_.push_back(std::make_unique_for_overwrite<ExprNode[]>(kBlockNodes));
    blockUsed_ = 0;
  }
  ExprNode* at = blocks_[block_].get() + blockUsed_;
  CopyNodesInto(at, result, n);
  blockUsed_ += n;
  return at;
}

void SimplifierResults::Add(const ListDigest* digests, const uint32_t* sweeps, size_t count, const ExprNode* result,
                            uint32_t nested) {
  if (!result || count == 0) return;
  const uint64_t command = CommandStamp();
  if (command != command_) {
    command_ = command;
    StartEpoch();
  }
  bool any = false;
  for (size_t i = 0; i < count; ++i) any = any || digests[i].lasting;
  if (!any) return;
  const ExprNode* stored = Store(result);
  if (entries_.empty()) entries_.assign(kFirstSlots, Entry{});
  for (size_t i = 0; i < count; ++i) {
    const ListDigest& d = digests[i];
    if (!d.lasting) continue;
    // added_ counts writes this epoch, not distinct digests: 1,024 slots double on the 513th
    // write, up to 2^17; only entries of this epoch move over.
    if (++added_ > entries_.size() / 2 && entries_.size() < kMostSlots) {
      std::vector<Entry> larger(2 * entries_.size(), Entry{});
      for (const Entry& e : entries_) {
        if (e.epoch == epoch_) larger[e.h1 & (larger.size() - 1)] = e;
      }
      entries_.swap(larger);
    }
    entries_[d.h1 & (entries_.size() - 1)] = Entry{d.h1, d.h2, d.length, epoch_, sweeps[i], nested, stored};
  }
}
