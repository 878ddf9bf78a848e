/*
 * Checks a position or rotation matrix about to be filed between two objects against what the
 * quantities already filed along other routes imply, and keeps a pair's two directions of position
 * in step. A breadth-first search over the registry's pairs finds a shortest path that avoids the
 * pair itself. Its links are then summed (positions) or multiplied (rotation matrices, transposed
 * when filed the other way round) and compared with the new value. Vector equality falls back to
 * expressing the difference in one frame's basis. A disagreement prints a message and returns
 * false; a path or link that cannot be formed lets the value through.
 */
#include "mechanics/relations/position_consistency.h"

#include <algorithm>
#include <string>
#include <vector>

#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/relations/relation_composer.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/calculus/relations.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/rotations/rotation_matrices.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// Code asking TestRelationByDifference whether its two arguments are equal; the rotation check
// passes 1 instead, and in both places only an answer of 1 is acted on.
constexpr uint8_t kEqualCode = 2;

ExprNode* CopyOf(const ExprNode* list) {
  // A zero sentinel becomes the shared zero node; anything else is copied, so later arithmetic
  // works on the copy rather than on the filed value.
  return IsZeroSentinel(list) ? GetZeroNode() : CopyExpression(list, nullptr).first;
}

const ExprNode* StoredPosition(const char* from, const char* to) {
  // Only the ordered direction from→to is looked up here; LinkPosition tries the reverse itself.
  const Symbol* s = GetQuantityOwnerSlot('O', from, to, true);
  return s ? GetSymbolValue(*s) : nullptr;
}

// The position of `to` from `from` on one pair, from either direction's filed value (a copy).
ExprNode* LinkPosition(const char* from, const char* to) {
  if (const ExprNode* v = StoredPosition(from, to)) return CopyOf(v);
  // With only p_B_A> = 3*Nx> filed, LinkPosition(A, B) finds nothing forward and returns -3*Nx>.
  if (const ExprNode* v = StoredPosition(to, from)) return MultiplyInfixExpressionByNumber(CopyOf(v), -1.0);
  return nullptr;
}

bool IsPair(const RelationPair& pair, const char* a, const char* b) {
  return (pair.first == a && pair.second == b) || (pair.first == b && pair.second == a);
}

const ExprNode* StoredQuantity(char kind, const char* from, const char* to) {
  const Symbol* s = GetQuantityOwnerSlot(kind, from, to, true);
  if (!s) return nullptr;
  // A rotation matrix counts only when its slot is a matrix with cells and a non-empty list; it is
  // handed back as a matrix reference node, which callers open with GetMatrixSymbolOfNode.
  if (kind == '^') return s->kind == kKindMatrix && s->value.cells && !IsEmptyList(*s) ? NewMatrixReferenceNode(const_cast<Symbol*>(s)) : nullptr;
  return GetSymbolValue(*s);
}

// The objects of a shortest path from a to b over the filed quantities of the kind
// (positions or rotation matrices), without the pair {a, b} itself; empty when there is none.
std::vector<const char*> PathAvoidingPair(const char* a, const char* b, char kind = 'O') {
  // reached doubles as the queue; parent[k] is the index in reached of the object that first led
  // to reached[k], so b's first arrival gives a path with the fewest links.
  const std::vector<RelationPair>* pairs = GetRelationList(kind);
  if (!pairs) return {};
  std::vector<const char*> reached{a};
  std::vector<size_t> parent{0};
  for (size_t head = 0; head < reached.size(); ++head) {
    const char* x = reached[head];
    for (const RelationPair& pair : *pairs) {
      // Skipping {a, b} in either order keeps the old value of the quantity being filed out of the
      // comparison.
      if (IsPair(pair, a, b) || (pair.first != x && pair.second != x)) continue;
      const char* y = pair.first == x ? pair.second : pair.first;
      bool seen = false;
      for (const char* r : reached) seen = seen || r == y;
      // A listed pair is followed only when a value is stored in one of its directions.
      if (seen || (!StoredQuantity(kind, x, y) && !StoredQuantity(kind, y, x))) continue;
      reached.push_back(y);
      parent.push_back(head);
      if (y != b) continue;
      std::vector<const char*> path;
      // Walks the parents back from b to index 0 (a), prepending each object. Example: pairs A–B,
      // B–C from A to C give reached [A, B, C], parent [0, 0, 1], path [A, B, C].
      for (size_t k = reached.size() - 1; k != 0; k = parent[k]) path.insert(path.begin(), reached[k]);
      path.insert(path.begin(), a);
      return path;
    }
  }
  return {};
}

// The difference expressed in the frame is zero (false when it cannot be expressed there).
bool IsZeroInFrame(const ExprNode* d, FrameObject& frame) {
  // A difference holding vectors that cannot be written in this frame counts as not proven zero.
  if (!CanExpressVectorInFrame(d, frame)) return false;
  ExprNode* expressed = ExpressVectorInFrame(d, frame);
  return expressed && TestRelationByDifference(expressed, NewZeroVectorNode(), 0, 0, kEqualCode) == 1;
}

// a == b as vectors: by their simplified difference, and failing that with the difference
// expressed in the basis of one frame (positions given in different frames): the single
// frame of a or of b, else each frame whose unit vectors the difference holds. A loop whose
// links are written in several frames (2*Ax> one way, 2*cos(q1)*Nx> + 2*sin(q1)*Ny> the
// other) is zero only in one basis.
bool AreSameVector(const ExprNode* a, const ExprNode* b) {
  const NodeArenaMarkGuard mark;
  // Keeps messages raised by the trial simplifications below off the screen.
  const QuietMessagesScope quiet;
  if (TestRelationByDifference(a, b, 0, 0, kEqualCode) == 1) return true;
  ExprNode* d = AddExpressions(CopyOf(a), MultiplyInfixExpressionByNumber(CopyOf(b), -1.0), '+', false);
  d = d ? CollectVectorByUnitVectors(d, nullptr) : nullptr;
  if (!d) return false;
  uint32_t count = 0;
  // The candidate list starts with the sole frame of a and of b, null where a vector has none;
  // count is shared by both calls.
  std::vector<FrameObject*> frames{GetSoleFrameOfVector(a, &count), GetSoleFrameOfVector(b, &count)};
  for (const ExprNode* n = d; n; n = n->next) {
    if (n->kind == kKindUnitVector) frames.push_back(FindFrameOfBasisVector(*n->GetSymbol()));
  }
  std::vector<FrameObject*> tried;
  for (FrameObject* f : frames) {
    // Nulls and repeated frames are skipped, so each basis is tried at most once.
    if (!f || std::find(tried.begin(), tried.end(), f) != tried.end()) continue;
    tried.push_back(f);
    if (IsZeroInFrame(d, *f)) return true;
  }
  return false;
}

}  // namespace

bool CheckPositionAgreesWithPaths(const char* a, const char* b, const ExprNode* value) {
  // Missing arguments, a pair of an object with itself or no value are let through, as is every
  // later case where the path or a link cannot be formed.
  if (!a || !b || a == b || !value) return true;
  const NodeArenaMarkGuard mark;
  const std::vector<const char*> path = PathAvoidingPair(a, b);
  if (path.empty()) return true;
  ExprNode* composed = nullptr;
  for (size_t k = 0; k + 1 < path.size(); ++k) {
    ExprNode* link = LinkPosition(path[k], path[k + 1]);
    if (!link) return true;
    // Summing the links a→p1, p1→p2, …, pk→b gives the position of b from a by the other route.
    composed = composed ? AddExpressions(composed, link, '+', false) : link;
  }
  composed = composed ? CollectAndOrderVectorTerms(composed, 'D', false) : nullptr;
  if (!composed || AreSameVector(value, composed)) return true;
  const std::string name = FormatKinematicQuantityName('O', a, b);
  const std::string given = ExpressionToText(value);
  const std::string known = ExpressionToText(composed);
  std::string through;
  // Only the intermediate objects are listed: for path [A, B, C, D] this gives "B, C".
  for (size_t k = 1; k + 1 < path.size(); ++k) through += (k > 1 ? ", " : "") + std::string(path[k]);
  PrintMessage("961", {name.c_str(), given.c_str(), known.c_str(), through.c_str()});
  return false;
}

void KeepReversePositionInStep(const char* a, const char* b) {
  if (!a || !b || a == b) return;
  Symbol* reverse = GetQuantityOwnerSlot('O', b, a, true);
  const ExprNode* given = StoredPosition(a, b);
  // Nothing changes unless the reverse slot exists, the new value is stored and the reverse
  // already holds a value.
  if (!reverse || !given || !SymbolHasValue(*reverse)) return;
  const NodeArenaMarkGuard mark;
  ExprNode* negative = CollectAndOrderVectorTerms(MultiplyInfixExpressionByNumber(CopyOf(given), -1.0), 'D', false);
  // A reverse already equal to the negative of the new value is left alone, so notice 959 appears
  // only when something was rewritten.
  if (!negative || AreSameVector(GetSymbolValue(*reverse), negative)) return;
  if (!AssignSymbolValueQuietly(*reverse, negative)) return;
  const std::string name = FormatKinematicQuantityName('O', a, b);
  const std::string old = FormatKinematicQuantityName('O', b, a);
  PrintMessage("959", {name.c_str(), old.c_str()});
}

bool CheckRotationAgreesWithPaths(const char* a, const char* b, const ExprNode* value) {
  if (!a || !b || a == b || !value) return true;
  const Symbol* given = GetMatrixSymbolOfNode(value);
  // Only a 3x3 matrix with cells is compared; any other value passes.
  if (!given || given->rows != 3 || given->cols != 3 || !given->value.cells) return true;
  const NodeArenaMarkGuard mark;
  const std::vector<const char*> path = PathAvoidingPair(a, b, '^');
  if (path.empty()) return true;
  // a_b = a_p1 * p1_p2 * ... * pk_b, each link as filed or transposed.
  Symbol* product = nullptr;
  for (size_t k = 0; k + 1 < path.size(); ++k) {
    const ExprNode* forward = StoredQuantity('^', path[k], path[k + 1]);
    const ExprNode* backward = forward ? nullptr : StoredQuantity('^', path[k + 1], path[k]);
    const Symbol* m = GetMatrixSymbolOfNode(forward ? forward : backward);
    if (!m) return true;
    // A link filed the other way is transposed, since a rotation matrix's inverse is its
    // transpose. Example: path [A, B, C] with A_B and C_B filed gives A_B * transpose(C_B).
    Symbol* link = forward ? CopyMatrix3(*m) : TransposeMatrix3(*m);
    product = product ? MultiplyMatrices3(*product, *link) : link;
    if (!product) return true;
  }
  // Only an element that differs for certain refuses the matrix: one whose equality the
  // simplifier cannot decide (angles related by definitions it does not see) is taken.
  for (unsigned i = 0; i < 9; ++i) {
    const ExprNode* x = given->value.cells[i];
    const ExprNode* y = product->value.cells[i];
    int answer = 2;
    {
      const QuietMessagesScope quiet;
      // Code 1 with tolerances of 1e-12; an answer of 1 means this element differs for certain.
      answer = TestRelationByDifference(x ? x : GetZeroNode(), y ? y : GetZeroNode(), 1e-12, 1e-12, 1);
    }
    if (answer != 1) continue;
    const std::string name = FormatKinematicQuantityName('^', a, b);
    // Cells are row-major: i = 5 gives element "2,3".
    const std::string element = std::to_string(i / 3 + 1) + "," + std::to_string(i % 3 + 1);
    const std::string givenText = ExpressionToText(x ? x : GetZeroNode());
    const std::string knownText = ExpressionToText(y ? y : GetZeroNode());
    std::string through;
    for (size_t k = 1; k + 1 < path.size(); ++k) through += (k > 1 ? ", " : "") + std::string(path[k]);
    PrintMessage("663", {name.c_str(), through.c_str(), element.c_str(), knownText.c_str(), givenText.c_str()});
    return false;
  }
  return true;
}

bool CheckCoincidingPointIsThere(const char* q, const char* o, const char* body, const char* p,
                                 const ExprNode* value) {
  // Missing arguments, or q and o naming the same object, are let through.
  if (!q || !o || !body || !p || !value || q == o) return true;
  const NodeArenaMarkGuard mark;
  ExprNode* known = nullptr;
  {
    const QuietMessagesScope quiet;
    // Composes the position of o from q over filed positions; if none can be composed the value is
    // accepted.
    known = ComposeRelationAlongPath(q, o, 'O', true, ComposeMode::kCompose);
  }
  if (!known || AreSameVector(value, known)) return true;
  const std::string name = FormatKinematicQuantityName('O', q, o);
  const std::string knownText = ExpressionToText(known);
  const std::string givenText = ExpressionToText(value);
  // Message 703 takes o, the body and p before the quantity's name, the composed value and the
  // given one.
  PrintMessage("703", {o, body, p, name.c_str(), knownText.c_str(), givenText.c_str()});
  return false;
}
