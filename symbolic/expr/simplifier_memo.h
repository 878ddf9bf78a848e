#pragma once
// Lists known to be fixed points of the simplifier's sweeps. A group is simplified again on
// every sweep of each level around it, so without this the work grows with the product of
// the sweeps of all enclosing levels. A list whose last sweep changed nothing (same tokens
// before and after, no change raised) is remembered by a 128-bit digest of its tokens and
// of everything else the passes read (settings, the simplifier's own flags); simplifying an
// equal list again in the same outermost simplification returns it at once, as the sweep
// would. The memory lives for one outermost simplification: Symbols, which the passes also
// read, do not change within it.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "symbolic/expr_node.h"

struct SimplifierState;

struct ListDigest {
  uint64_t h1 = 0;
  uint64_t h2 = 0;
  uint64_t length = 0;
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
  void AddFixedPoint(const ListDigest& digest, uint32_t nested) { fixedPoints_[digest] = nested; }
  void Clear() { fixedPoints_.clear(); }

 private:
  std::unordered_map<ListDigest, uint32_t, ListDigestHash> fixedPoints_;
};
