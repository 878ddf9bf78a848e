#pragma once
// The results of whole simplifications, remembered for the running command. The pieces of
// one derivation are simplified over and over into the same lists: the coefficient of u2' in
// the second generalized force and that of u1' in the third are written with their factors in
// another order, but after one sweep both are the same tokens, and so is every sweep after.
// The sweeps read nothing but what the digest of a list holds (the fixed-point memory rests on
// the same fact), so a list met again at the start of a sweep simplifies to what it gave the
// first time, in as many sweeps and as deep. A result is remembered only when its
// simplification printed no message and ran into no limit; it is handed out only where the
// same number of sweeps and the same nesting stay within the limits.
#include <cstdint>
#include <memory>
#include <vector>

#include "symbolic/expr/simplifier_memo.h"

class SimplifierResults {
 public:
  struct Known {
    uint32_t sweeps = 0;  // the sweeps its simplification counted from this list on
    uint32_t nested = 0;  // how many levels below its own that simplification went
  };
  // A fresh arena copy of the remembered result of the list, or null when none is known.
  // (The zero sentinel is handed out as itself.)
  ExprNode* Find(const ListDigest& digest, Known* known) const;
  // Remembers the result for each of the digests, with the sweeps each counted from its list
  // on. Lists that refer to a matrix or an object (read through their contents) are not kept.
  void Add(const ListDigest* digests, const uint32_t* sweeps, size_t count, const ExprNode* result,
           uint32_t nested);
  void Clear();

 private:
  struct Entry {
    uint64_t h1 = 0;
    uint64_t h2 = 0;
    uint64_t length = 0;
    uint64_t epoch = 0;  // an entry of an earlier epoch is no entry
    uint32_t sweeps = 0;
    uint32_t nested = 0;
    const ExprNode* result = nullptr;  // in the storage below, or the zero sentinel
  };
  const ExprNode* Store(const ExprNode* result);
  // Forgets every result, keeping the table and the first block for the next ones.
  void StartEpoch();

  // Direct-mapped by h1, grown to a bound and kept from command to command (an entry of another
  // epoch is no entry, so nothing need be cleared).
  std::vector<Entry> entries_;
  uint64_t command_ = 0;  // the command the results are of
  uint64_t epoch_ = 1;    // advanced with the command, and when the storage is full
  uint64_t added_ = 0;
  // The results' tokens, in blocks filled one after another; a long result takes a block of its
  // own.
  std::vector<std::unique_ptr<ExprNode[]>> blocks_;
  std::vector<std::unique_ptr<ExprNode[]>> longBlocks_;
  size_t block_ = 0;  // the block being filled
  uint64_t blockUsed_ = 0;
  uint64_t storedNodes_ = 0;
};
