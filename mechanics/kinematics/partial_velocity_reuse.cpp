/*
 * Remembers, per open scope, an expression's partial velocities as detached node blocks. A lookup
 * matches the simplifier memo's digest and the count first, then the tokens one by one. Restore
 * copies the blocks back onto the arena, Remember stores new ones, and SameAsRemembered checks
 * fresh lists against them. Scopes nest through the pointer each one saves.
 */
#include "mechanics/kinematics/partial_velocity_reuse.h"

#include <cstring>

#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/paren_links.h"
#include "symbolic/expr/simplifier.h"

namespace {

// The value's bytes widened into a zeroed 64-bit word, so two nodes compare bit for bit whatever
// the value holds.
uint64_t ValueBits(const ExprNode& node) {
  uint64_t bits = 0;
  static_assert(sizeof node.value <= sizeof bits);
  std::memcpy(&bits, &node.value, sizeof node.value);
  return bits;
}

// The same tokens: kinds, and the value of every node but a parenthesis (whose value is the
// link to its partner, no part of the expression).
bool SameTokens(const std::vector<ExprNode>& tokens, const ExprNode* list) {
  size_t i = 0;
  for (const ExprNode* p = list; p; p = p->next, ++i) {
    // A list longer than tokens fails here; a shorter one fails at the final size check.
    if (i == tokens.size() || tokens[i].kind != p->kind) return false;
    if (!IsParenNode(p) && ValueBits(tokens[i]) != ValueBits(*p)) return false;
  }
  return i == tokens.size();
}

// The list as a linked block of its own (links and parenthesis pairs inside the block).
std::vector<ExprNode> BlockOf(const ExprNode* list) {
  std::vector<ExprNode> block(CountNodes(list));
  CopyNodesInto(block.data(), list, block.size());
  return block;
}

ListDigest DigestOf(const ExprNode* expression) {
  SimplifierState& state = GetSimplifierState();
  return state.memo.DigestOf(expression, state);
}

}  // namespace

// Scopes must end in reverse order of opening, since each destructor puts back the scope its
// constructor replaced.
PartialVelocityReuse::PartialVelocityReuse() : saved_(active_) { active_ = this; }

PartialVelocityReuse::~PartialVelocityReuse() { active_ = saved_; }

const PartialVelocityReuse::Entry* PartialVelocityReuse::Find(const ExprNode* expression, uint32_t count) const {
  if (entries_.empty()) return nullptr;
  const ListDigest digest = DigestOf(expression);
  // Only lasting digests are ever stored, so a non-lasting one cannot match.
  if (!digest.lasting) return nullptr;
  for (const Entry& e : entries_) {
    if (e.count == count && e.digest == digest && SameTokens(e.tokens, expression)) return &e;
  }
  return nullptr;
}

bool PartialVelocityReuse::Restore(const ExprNode* expression, uint32_t count, ExprNode** array) const {
  const Entry* e = Find(expression, count);
  if (!e) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const std::vector<ExprNode>& block = e->partials[i];
    // Each call builds new nodes from the stored block; an empty block gives the zero node.
    array[i] = block.empty() ? GetZeroNode() : CopyExpression(block.data(), nullptr).first;
  }
  return true;
}

void PartialVelocityReuse::Remember(const ExprNode* expression, uint32_t count, ExprNode* const* array) {
  // A matrix or an object is read through what it holds: such an expression is not kept.
  const ListDigest digest = DigestOf(expression);
  if (!digest.lasting || Find(expression, count)) return;
  for (uint32_t i = 0; i < count; ++i) {
    // A list with any null entry is not remembered at all.
    if (!array[i]) return;
  }
  Entry e;
  e.digest = digest;
  e.count = count;
  e.tokens = BlockOf(expression);
  e.partials.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    e.partials.push_back(IsZeroSentinel(array[i]) ? std::vector<ExprNode>{} : BlockOf(array[i]));
  }
  entries_.push_back(std::move(e));
}

bool PartialVelocityReuse::SameAsRemembered(const ExprNode* expression, uint32_t count,
                                            ExprNode* const* array) const {
  const Entry* e = Find(expression, count);
  if (!e) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const std::vector<ExprNode>& block = e->partials[i];
    // A null entry, or a zero entry where the stored one is not (or the reverse), counts as a
    // difference.
    if (!array[i] || block.empty() != IsZeroSentinel(array[i])) return false;
    if (!block.empty() && !SameTokens(block, array[i])) return false;
  }
  return true;
}
