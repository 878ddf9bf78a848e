/*
 * Forms one quantity between two objects from the links of the registry's shortest path: positions
 * and angular velocities are summed, angular accelerations are summed with a transport term per
 * link, and rotation matrices are multiplied. ComposeRelationAlongPath picks the path, using
 * rotation-matrix pairs when no angular-velocity path exists, and sends it to the kind's builder.
 * Each link's stored value is read from the pair's owner slot and reversed when the link runs
 * against the pair: negated for vectors, transposed for matrices. Vector results are collected by
 * unit vectors, and every result is compacted against the arena mark taken on entry.
 */
#include "mechanics/relations/relation_composer.h"

#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/rotations/rotation_matrices.h"
#include "mechanics/vectors/vector_products.h"
#include "mechanics/objects/vector_quantity_assignment.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// The value filed in the pair's owner slot for the kind, in the pair's own direction; null when no
// slot is found.
const ExprNode* StoredVector(char kind, const RelationPair& pair) {
  const Symbol* s = GetQuantityOwnerSlot(kind, pair.first, pair.second, true);
  return s ? GetSymbolValue(*s) : nullptr;
}

// The link's value taken from its own from-object to its own to-object.
ExprNode* LinkVector(char kind, const RelationLink& link) {
  // A link traversed backwards gets the negated copy, since the quantity of A from B is minus that
  // of B from A: pair (A, B) stored as p_A_B and walked B to A gives -p_A_B.
  const ExprNode* value = StoredVector(kind, link.pair);
  if (!value) return nullptr;
  ExprNode* copy = CopyExpression(value, nullptr).first;
  return link.forward ? copy : MultiplyInfixExpressionByNumber(copy, -1.0);
}

// A null a starts the sum at b; a null b makes the whole sum null, so one failed link fails the
// composition.
ExprNode* Sum(ExprNode* a, ExprNode* b) {
  if (!a) return b;
  if (!b) return nullptr;
  return AddExpressions(a, b, '+', false);
}

// 'R' maps to class 'I', '^' to 0, and every other kind to 'D'.
char ZeeClassOf(char kind) { return kind == 'R' ? 'I' : kind == '^' ? 0 : 'D'; }

// Multiplies in path order, so A to B to C gives A_B x B_C. A backward link uses the transpose,
// the inverse of a rotation matrix. Any link without a stored 3x3 matrix with cells makes the
// result null.
ExprNode* ComposeMatrices(const std::vector<RelationLink>& path) {
  Symbol* product = nullptr;
  for (const RelationLink& link : path) {
    const Symbol* stored = GetQuantityOwnerSlot('^', link.pair.first, link.pair.second, true);
    if (!stored || stored->kind != kKindMatrix || !stored->value.cells || IsEmptyList(*stored)) return nullptr;
    Symbol* factor = link.forward ? CopyMatrix3(*stored) : TransposeMatrix3(*stored);
    product = product ? MultiplyMatrices3(*product, *factor) : factor;
    if (!product) return nullptr;
  }
  return product ? NewMatrixReferenceNode(product) : nullptr;
}

// The link's matrix in path direction (a per-command copy), or null.
Symbol* LinkMatrix(const RelationLink& link) {
  const Symbol* stored = GetQuantityOwnerSlot('^', link.pair.first, link.pair.second, true);
  if (!stored || stored->kind != kKindMatrix || !stored->value.cells || IsEmptyList(*stored)) return nullptr;
  return link.forward ? CopyMatrix3(*stored) : TransposeMatrix3(*stored);
}

// Under SetAutoZee ON: adjacent links are multiplied two at a time from the start of the
// path, and each product is filed as the rotation matrix of its end frames, so that long
// chains leave named intermediate matrices that later products use directly. Repeats until
// one link is left, whose matrix is returned.
ExprNode* BuildRotationMatrixChain(std::vector<RelationLink> path) {
  // Each round halves the path, rounding up: 5 links become 3 (L1L2, L3L4, L5), then 2, then 1.
  while (path.size() > 1) {
    std::vector<RelationLink> next;
    for (size_t k = 0; k < path.size(); k += 2) {
      // An odd last link is carried unchanged into the next round.
      if (k + 1 == path.size()) {
        next.push_back(path[k]);
        continue;
      }
      const RelationLink& first = path[k];
      const RelationLink& second = path[k + 1];
      FrameObject* x = FindBodyOrFrame(first.from);
      FrameObject* z = FindBodyOrFrame(second.to);
      if (!x || !z) return nullptr;
      bool reversed = false;
      // A matrix already filed for x and z is reused without multiplying; reversed says it was
      // filed as z_x, so the joined link is marked backward and LinkMatrix transposes it.
      if (!FindStoredRotationMatrix(*x, *z, &reversed)) {
        Symbol* a = LinkMatrix(first);
        Symbol* b = a ? LinkMatrix(second) : nullptr;
        Symbol* product = b ? MultiplyMatrices3(*a, *b) : nullptr;
        if (!product) return nullptr;
        const uint64_t mark = GetNodeArenaMark();
        if (!MakeNamedVectorQuantity(NewMatrixReferenceNode(product), '^', x->name, z->name, mark, true)) {
          return nullptr;
        }
        // The product has just been filed as x_z, so the joined link runs forward.
        reversed = false;
      }
      // The joined link spans from the first link's start to the second link's end, over the pair
      // that now holds their product.
      RelationLink joined = first;
      joined.to = second.to;
      joined.pair.first = reversed ? z->name : x->name;
      joined.pair.second = reversed ? x->name : z->name;
      joined.forward = !reversed;
      next.push_back(joined);
    }
    path = std::move(next);
  }
  // For a one-link path no product is filed, and the matrix is that link's stored matrix or its
  // transpose.
  Symbol* m = path.empty() ? nullptr : LinkMatrix(path.front());
  if (!m) return nullptr;
  for (uint64_t k = 0; k < 9; ++k) {
    ExprNode* cell = m->value.cells[k];
    // Cells that are already zero are skipped. Cells that AutoZee reduces to zero are replaced by
    // the zero node.
    if (!cell || IsZeroExpression(cell)) continue;
    cell = ApplyAutoZee(cell, 0);
    if (!cell) return nullptr;
    m->value.cells[k] = IsZeroExpression(cell) ? GetZeroNode() : cell;
  }
  return NewMatrixReferenceNode(m);
}

// The angular acceleration along the path with the transport term of every link: traversed
// from X to Y with Z the end of the path, w_Y_Z x w_X_Y.
ExprNode* ComposeAngularAccelerations(const std::vector<RelationLink>& path, const char* end) {
  FrameObject* z = FindBodyOrFrame(end);
  ExprNode* sum = nullptr;
  for (const RelationLink& link : path) {
    ExprNode* value = LinkVector('R', link);
    if (!value) return nullptr;
    sum = sum ? Sum(sum, value) : value;
    // Traced X to Y to Z: the sum is alpha_X_Y + alpha_Y_Z + w_Y_Z x w_X_Y. The link that reaches
    // the end gets no term, because w_Z_Z is zero, and neither does a link from a frame to itself.
    if (link.to == end || link.from == link.to) continue;
    FrameObject* x = FindBodyOrFrame(link.from);
    FrameObject* y = FindBodyOrFrame(link.to);
    if (!x || !y || !z) return nullptr;
    ExprNode* wYZ = ComposeAngularVelocityBetween(*y, *z);
    ExprNode* wXY = wYZ ? ComposeAngularVelocityBetween(*x, *y) : nullptr;
    if (!wXY) return nullptr;
    ExprNode* transport;
    {
      // Cross prints nothing here; on failure ReportTransportTermFailure gives the message
      // instead.
      const QuietMessagesScope quiet;
      transport = CrossVectors(wYZ, wXY);
    }
    if (!transport) {
      ReportTransportTermFailure(*x, *y, *z, wYZ, wXY, path.front().from, path.back().to);
      return nullptr;
    }
    // A transport term equal to zero is not added, which keeps the sum shorter.
    if (!IsZeroValuedExpression(transport)) sum = Sum(sum, transport);
    if (!sum) return nullptr;
  }
  return sum;
}

// Angular velocities over 'P' links and, where no angular velocity is stored, '^' links.
ExprNode* ComposeWithRotationFallback(const std::vector<RelationLink>& path) {
  ExprNode* sum = nullptr;
  for (const RelationLink& link : path) {
    ExprNode* value = nullptr;
    // 'P' pairs use their stored angular velocity; a rotation pair gets notice 007 with its frames
    // and the independent variable's name, then the angular velocity formed from its matrix.
    if (link.pair.kind == 'P') {
      value = LinkVector('P', link);
    } else {
      FrameObject* x = FindBodyOrFrame(link.from);
      FrameObject* y = FindBodyOrFrame(link.to);
      if (!x || !y) return nullptr;
      const std::string t = GetSymbolName(*GetIndependentVariableSymbol());
      PrintMessage("007", {link.from, link.to, t.c_str()});
      value = AngularVelocityFromStoredRotation(*x, *y, nullptr);
    }
    if (!value) return nullptr;
    sum = sum ? Sum(sum, value) : value;
  }
  return sum;
}

}  // namespace

ExprNode* ComposeRelationAlongPath(const char* from, const char* to, char kind, bool collect, ComposeMode mode) {
  if (!from || !to) return nullptr;
  const uint64_t mark = GetNodeArenaMark();
  std::vector<RelationLink> path = FindRelationPath(from, to, kind, false);
  bool fallback = false;
  // Rotation pairs are tried only for angular velocity, only when composing, and only when at
  // least one rotation matrix is listed.
  if (path.empty() && kind == 'P' && mode == ComposeMode::kCompose && CountRelations('^') > 0) {
    path = FindRelationPath(from, to, 'P', true);
    fallback = true;
  }
  if (path.empty()) return nullptr;
  // The direction of a link does not matter here, since a zero vector negated is still zero; the
  // first stored value that is missing or nonzero gives null.
  if (mode == ComposeMode::kTestZero) {
    for (const RelationLink& link : path) {
      const ExprNode* value = StoredVector(kind, link.pair);
      if (!value || !IsZeroValuedExpression(value)) return nullptr;
    }
    return NewZeroVectorNode();
  }
  ExprNode* result = nullptr;
  if (kind == '^') {
    // With AutoZee ON, intermediate products are filed by name as the chain is reduced.
    result = GetSettings().autoZee == kOn ? BuildRotationMatrixChain(path) : ComposeMatrices(path);
  } else if (kind == 'R') {
    result = ComposeAngularAccelerations(path, to);
  } else if (fallback) {
    result = ComposeWithRotationFallback(path);
  } else {
    for (const RelationLink& link : path) {
      ExprNode* value = LinkVector(kind, link);
      if (!value) return nullptr;
      result = result ? Sum(result, value) : value;
      if (!result) return nullptr;
    }
  }
  if (!result) return nullptr;
  // Matrices are not collected. Vectors are collected either with the kind's AutoZee class or
  // simply by unit vectors.
  if (kind != '^') {
    result = collect ? CollectAndOrderVectorTerms(result, ZeeClassOf(kind), false)
                     : CollectVectorByUnitVectors(result, nullptr);
  }
  return CompactExpression(result, mark);
}

ExprNode* ComposeRotationAngularVelocity(FrameObject& from, FrameObject& to) {
  // The same frame object gives the zero vector before any path is sought; FindRelationPath gives
  // no path for the same name anyway.
  if (&from == &to) return NewZeroVectorNode();
  const uint64_t mark = GetNodeArenaMark();
  std::vector<RelationLink> path = FindRelationPath(from.name, to.name, '^', false);
  if (path.empty()) return nullptr;
  ExprNode* sum = nullptr;
  for (const RelationLink& link : path) {
    FrameObject* x = FindBodyOrFrame(link.from);
    FrameObject* y = FindBodyOrFrame(link.to);
    // Each link's angular velocity is formed from its stored matrix in the link's direction, from
    // link.from to link.to.
    ExprNode* w = x && y ? AngularVelocityFromStoredRotation(*x, *y, nullptr) : nullptr;
    if (!w) return nullptr;
    sum = sum ? Sum(sum, w) : w;
  }
  return CompactExpression(sum ? CollectVectorByUnitVectors(sum, nullptr) : nullptr, mark);
}

void ReportTransportTermFailure(const FrameObject& x, const FrameObject& y, const FrameObject& z, const ExprNode* wYZ,
                                const ExprNode* wXY, const char* start, const char* end) {
  uint32_t count = 0;
  // Both lookups share one counter. Message 953 is given only when each angular velocity lies in a
  // single frame and the two frames differ.
  const FrameObject* f1 = GetSoleFrameOfVector(wYZ, &count);
  const FrameObject* f2 = GetSoleFrameOfVector(wXY, &count);
  if (!f1 || !f2 || f1 == f2) {
    // In any other case, Cross is run again with messages on so that it reports its own reason;
    // its result is dropped.
    CrossVectors(wYZ, wXY);
    return;
  }
  const std::string term = "Cross(" + FormatKinematicQuantityName('P', y.name, z.name) + ", " +
                           FormatKinematicQuantityName('P', x.name, y.name) + ")";
  const std::string quantity = FormatKinematicQuantityName('R', start, end);
  PrintMessage("953", {start, end, term.c_str(), f1->name, f2->name, quantity.c_str()});
}
