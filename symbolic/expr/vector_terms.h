#pragma once
// The unit-vector term model of vectors, dyadics and triadics: a vector-valued expression is
// read as a sum of terms, each a scalar coefficient times an ordered tuple of unit vectors
// (the dyad a> b> differs from b> a>). Groups are multiplied out, named vector values are
// read through, and every scalar factor of a term is kept in its coefficient, wherever it
// stood. Collection adds the coefficients of equal tuples; the canonical order sorts terms by
// their unit-vector part.
#include <cstdint>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

// Longest unit-vector tuple a term may carry while it is being multiplied.
inline constexpr int kMaxTermUnitVectors = 8;

struct VectorTerm {
  ExprNode* coefficient = nullptr;  // scalar product; null stands for 1
  Symbol* units[kMaxTermUnitVectors] = {};
  uint8_t count = 0;  // entries of units

  // The order: "1>>" counts two unit vectors.
  int Order() const;
  // The tuple holds "0>": the term vanishes.
  bool HasZeroVector() const;
};

// The terms of a vector-like or scalar expression (read, not consumed; copies are made in the
// node arena). False after a message: a unit vector under a power, in a quotient's divisor
// or in a function argument (988), a matrix among vectors (902), a named vector without a
// value (966), or a term longer than kMaxTermUnitVectors (988).
bool SplitVectorTerms(const ExprNode* list, std::vector<VectorTerm>& terms);

// The zero of an order: the number 0, "0>", "0>*0>" (the zero dyadic, shown as 0>>), ...
ExprNode* MakeZeroOfOrder(int order);
// The expression type letter of an order: 'M', 'X', 'Z' or '['.
char GetTypeOfOrder(int order);

// Collects the terms (equal tuples add their coefficients, which are simplified; vanishing
// terms go) and builds the expression, keeping the order in which tuples first appear (or
// the canonical order when asked). All terms must have the given order; an empty result is
// the zero of that order. Consumes the terms' nodes. Null after a message.
ExprNode* BuildCollectedVector(std::vector<VectorTerm>& terms, int order, bool canonicalOrder);

// One term per distinct unit-vector tuple with a simplified coefficient, in the order of
// first appearance. kindOut (may be null) receives 'X', 'Z' or '['. Terms of different orders
// are reported: 899 a scalar added to a vector, 900 a dyadic, 901 a triadic, 902 a matrix
// added to a vector; for dyadics and triadics 903 a scalar, 904 a vector, 905 a matrix, 153
// another order. Consumes the list; null after a message, and nothing is stored by it.
ExprNode* CollectVectorByUnitVectors(ExprNode* list, char* kindOut);
// The same terms, in the canonical order of their unit-vector parts (CompareExpressions):
// collected and sorted. Consumes the list.
ExprNode* OrderVectorTerms(ExprNode* list);
// Collect, AutoZee with the class unless suppressed (zeeClass 0: no class), then order.
ExprNode* CollectAndOrderVectorTerms(ExprNode* list, char zeeClass, bool noZee);
