#pragma once
// Partial velocities formed once per derivation. Kane's equations take the partial
// velocities of each mass centre twice: for the generalized inertia forces and again for
// the active forces (gravity) applied there. While a reuse scope is open, the partial
// velocities of an expression are remembered as they were handed out and handed out again
// to an expression with exactly the same tokens, settings and referred Symbols. The scope
// covers one derivation, in which no Symbol's value changes (intermediate variables are only
// added), so a second differentiation would give the same lists; checked builds do it anyway
// and stop the program where the lists differ.
#include <cstdint>
#include <vector>

#include "symbolic/expr/simplifier_memo.h"
#include "symbolic/expr_node.h"

class PartialVelocityReuse {
 public:
  PartialVelocityReuse();
  ~PartialVelocityReuse();
  PartialVelocityReuse(const PartialVelocityReuse&) = delete;
  PartialVelocityReuse& operator=(const PartialVelocityReuse&) = delete;

  // The scope in effect, or null.
  static PartialVelocityReuse* Active() { return active_; }
  bool Knows(const ExprNode* expression, uint32_t count) const { return Find(expression, count) != nullptr; }
  // The remembered entries for the expression (count of them), copied into array from the
  // arena's top in entry order; false when the expression's partials are not remembered.
  bool Restore(const ExprNode* expression, uint32_t count, ExprNode** array) const;
  // Remembers the count entries of array as the expression's partial velocities.
  void Remember(const ExprNode* expression, uint32_t count, ExprNode* const* array);
  // True when the entries of array are, token for token, those remembered (checked builds).
  bool SameAsRemembered(const ExprNode* expression, uint32_t count, ExprNode* const* array) const;

 private:
  struct Entry {
    ListDigest digest;                            // settings, flags, referred Symbols, tokens
    uint32_t count = 0;
    std::vector<ExprNode> tokens;                 // the expression's nodes, compared exactly
    std::vector<std::vector<ExprNode>> partials;  // linked blocks; empty for the zero node
  };
  const Entry* Find(const ExprNode* expression, uint32_t count) const;

  std::vector<Entry> entries_;
  PartialVelocityReuse* saved_;
  static inline PartialVelocityReuse* active_ = nullptr;
};
