#pragma once
// The canonical order of expressions. It decides the order of factors and terms, the reuse
// of intermediate variables and the identity of stored derivatives; 0 means "the same".
#include <cstdint>

#include "symbolic/expr_node.h"

// Compares the inclusive ranges first1..last1 and first2..last2 (a null last: to the end).
// -1, 0 or 1: the lower highest kind letter first, then the shorter, then token by token.
int CompareExpressions(const ExprNode* first1, const ExprNode* last1, const ExprNode* first2,
                       const ExprNode* last2);

// CompareExpressions of two single nodes (a..a against b..b), without walking either range.
int CompareSingleNodes(const ExprNode* a, const ExprNode* b);

// A cached summary of a range: unlike ranges mostly differ in it, so sorting and merging a
// long sum compare most pairs in O(1). The hash agrees with CompareExpressions: ranges that
// compare 0 have equal hashes.
struct ExprKey {
  uint64_t hash = 0;
  uint32_t length = 0;
  uint8_t highestKind = 0;
  // Set by ComputeExprKey for a range holding a number that does not compare (NaN) or a
  // reference without its Symbol: among ranges without either the order is a strict weak
  // order, so a sequence in order pair by pair is in order as a whole.
  bool unordered = false;
};
ExprKey ComputeExprKey(const ExprNode* first, const ExprNode* last);
// The length and the highest kind of a range without its hash: all that CompareWithKeys
// reads, for ranges that are only ordered, never matched.
ExprKey ComputeOrderKey(const ExprNode* first, const ExprNode* last);
// The same, and *vector set when some node of the range is a unit vector, dyadic or matrix
// reference (the kinds a product keeps in written order), in the one walk.
ExprKey ComputeOrderKeyNotingVectors(const ExprNode* first, const ExprNode* last, bool* vector);
// CompareExpressions with the two ranges' keys already known (their hashes are not read).
int CompareWithKeys(const ExprNode* first1, const ExprNode* last1, const ExprKey& key1,
                    const ExprNode* first2, const ExprNode* last2, const ExprKey& key2);
// True when the ranges do not compare 0, found by walking them side by side to their first
// difference (a pair of nodes, or where one ends): CompareExpressions(...) != 0 without the
// walks over each range for its kinds and length, so two long ranges that differ early are
// told apart at once. Ranges the keys call the same are never told apart here.
bool WalkFindsDifference(const ExprNode* first1, const ExprNode* last1, const ExprNode* first2,
                         const ExprNode* last2);
// True when the ranges compare 0 (the keys are checked first).
bool SameWithKeys(const ExprNode* first1, const ExprNode* last1, const ExprKey& key1,
                  const ExprNode* first2, const ExprNode* last2, const ExprKey& key2);
