#pragma once
// Lists known to be fixed points of the simplifier's sweeps. A group is simplified again on
// every sweep of each level around it, and the pieces of one derivation (a velocity, its
// partials, the sums they go into) hold the same settled groups over and over, so without
// this the work grows with the product of the sweeps of all enclosing levels. A list whose
// last sweep changed nothing (same tokens before and after, no change raised) is remembered
// by a 128-bit digest of its tokens and of everything else the passes read: the settings,
// the simplifier's own flags and, for each referred Symbol, what the passes read of it (its
// kind, sign, name and number); simplifying an equal list again returns it at once, as the
// sweep would. Two memories hold them: one that lasts for the command, of the lists that
// refer to no matrix and no object, and one for the running outermost simplification, of the
// lists that do (those are read through their contents, which may change between
// simplifications). A fixed point the memory has lost is simplified again, which finds it
// settled once more.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "symbolic/expr_node.h"

struct SimplifierState;

// The settings and simplifier flags a digest covers, one word each.
using ContextWords = std::array<uint64_t, 25>;

struct ListDigest {
  uint64_t h1 = 0;
  uint64_t h2 = 0;
  uint64_t length = 0;
  bool lasting = true;  // no matrix or object referred to: may be kept for the command
  bool operator==(const ListDigest&) const = default;
};

struct ListDigestHash {
  size_t operator()(const ListDigest& d) const { return static_cast<size_t>(d.h1); }
};

class SimplifierMemo {
 public:
  ListDigest DigestOf(const ExprNode* list, const SimplifierState& state) const;
  // True when the list is a known fixed point that a sweep at this depth could simplify
  // without passing the depth limit; the depth that sweep would reach is recorded.
  bool IsFixedPoint(const ListDigest& digest, SimplifierState& state) const;
  // nested: how many levels below its own the last sweep went.
  void AddFixedPoint(const ListDigest& digest, uint32_t nested);
  // Forgets the running simplification's fixed points; those of the command stay.
  void Clear() { fixedPoints_.clear(); }
  // Forgets the command's fixed points as well (a new command does so by itself).
  void ClearLasting() {
    lasting_.clear();
    tags_.clear();
  }

 private:
  struct LastingEntry {
    uint64_t h1;
    uint64_t h2;
    uint32_t length;
    uint32_t nested;
    uint64_t command;  // the command stamp it was made under; another stamp is no entry
  };
  const LastingEntry* FindLasting(const ListDigest& digest) const;
  // False when the fixed point cannot be kept there (it is then kept with the running ones).
  bool AddLasting(const ListDigest& digest, uint32_t nested);

  // The fixed points of the running simplification that the command's memory does not keep.
  std::unordered_map<ListDigest, uint32_t, ListDigestHash> fixedPoints_;
  // Direct-mapped by h1: a newer fixed point takes the place of an older one, so the memory
  // stays bounded; it grows with the number of fixed points the command meets. Most lookups
  // find nothing: a short tag per slot (from h1 and the command) turns most of them away
  // without reading the larger entry.
  std::vector<LastingEntry> lasting_;
  std::vector<uint32_t> tags_;
  uint64_t lastingCommand_ = 0;
  uint64_t lastingAdded_ = 0;
  // The context of the last digest and its part of the two hashes.
  mutable ContextWords contextWords_{};
  mutable uint64_t contextH1_ = 0;
  mutable uint64_t contextH2_ = 0;
  mutable bool contextKnown_ = false;
};
