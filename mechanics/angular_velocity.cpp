/*
 * Finds, tests and composes angular velocities and accelerations between frames, and derives an
 * angular velocity from a rotation matrix. A stored value is looked up in either order of the two
 * frames, and one found in reverse is negated. When nothing is stored, frames with the same rigid
 * root count as not rotating relative to each other; otherwise ComposeRelationAlongPath builds the
 * relation along the path between the frames. When nothing else gives an angular acceleration, it
 * is taken as the derivative of the composed angular velocity in the second frame. The zero test
 * and IsDifferentiableNTimes run with messages quieted and the node arena restored, so probing
 * leaves no messages or nodes behind.
 */
#include "mechanics/angular_velocity.h"

#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/time_derivative_standin.h"
#include "mechanics/object_trees.h"
#include "mechanics/relation_composer.h"
#include "mechanics/rotation_matrices.h"
#include "mechanics/vector_products.h"
#include "symbolic/expr/autozee_standin.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// The slot keyed (a, b) is tried first, then (b, a), and a slot counts only when it holds a value.
// *reversed reports that the second slot was used, so the caller must negate the value.
const Symbol* FindStored(char kind, const FrameObject& a, const FrameObject& b, bool* reversed) {
  if (reversed) *reversed = false;
  const Symbol* forward = GetQuantityOwnerSlot(kind, a.name, b.name, true);
  if (forward && GetSymbolValue(*forward)) return forward;
  const Symbol* backward = GetQuantityOwnerSlot(kind, b.name, a.name, true);
  if (backward && GetSymbolValue(*backward)) {
    if (reversed) *reversed = true;
    return backward;
  }
  return nullptr;
}

// Returns a fresh copy, negated for a reversed slot because the quantity of b in a is minus that
// of a in b.
ExprNode* StoredValueOriented(const Symbol& s, bool reversed) {
  ExprNode* copy = CopyExpression(GetSymbolValue(s), nullptr).first;
  return reversed ? MultiplyInfixExpressionByNumber(copy, -1.0) : copy;
}

bool SameRigidRoot(FrameObject& a, FrameObject& b) { return GetRigidRootFrame(a) == GetRigidRootFrame(b); }

// The zero vector and the unit dyadic belong to no frame, so they are treated as constant in every
// frame.
bool IsBuiltinUnit(const Symbol* s) { return s == GetZeroVectorPointer() || s == GetUnitDyadicPointer(); }

// The time derivative in frame F of a vector: each coefficient differentiated, and for each
// unit vector u of a frame U other than F, coefficient * (w_U_F x u).
ExprNode* VectorDerivativeInFrame(const ExprNode* vector, FrameObject& f) {
  std::vector<VectorTerm> terms;
  if (!SplitVectorTerms(vector, terms)) return nullptr;
  ExprNode* sum = nullptr;
  auto add = [&sum](ExprNode* e) {
    if (!e) return false;
    if (!IsZeroValuedExpression(e)) sum = sum ? AddExpressions(sum, e, '+', false) : e;
    return true;
  };
  for (const VectorTerm& t : terms) {
    // A term holding the zero vector adds nothing. A term with more than one unit vector (a dyadic
    // term) cannot be handled and fails the whole derivative.
    if (t.HasZeroVector() || t.count != 1) {
      if (t.HasZeroVector()) continue;
      return nullptr;
    }
    Symbol* u = t.units[0];
    ExprNode* unit = NewSymbolNode(u);
    if (t.coefficient) {
      ExprNode* d = TimeDerivativeOf(t.coefficient);
      if (!d) return nullptr;
      // Adds the coefficient's rate times the unit vector. A null product fails through add.
      if (!IsZeroExpression(d) && !add(MultiplyExpressions(d, NewSymbolNode(u)))) return nullptr;
    }
    // Builtins, and unit vectors whose name is F's name, are constant in F, so only the
    // coefficient's rate applies to them.
    if (IsBuiltinUnit(u) || u->name == f.name) continue;
    FrameObject* uf = FindFrameOfBasisVector(*u);
    if (!uf) return nullptr;
    ExprNode* w = ComposeAngularVelocityBetween(*uf, f);
    if (!w) return nullptr;
    if (IsZeroValuedExpression(w)) continue;
    // The rotation part: the derivative of u in F is w_U_F x u, scaled below by the coefficient.
    ExprNode* turn = CrossVectors(w, unit);
    if (!turn) return nullptr;
    if (t.coefficient) turn = MultiplyExpressions(CopyExpression(t.coefficient, nullptr).first, turn);
    if (!add(turn)) return nullptr;
  }
  // A sum with no nonzero term gives the zero vector rather than null, so a null return always
  // means failure.
  return sum ? CollectVectorByUnitVectors(sum, nullptr) : NewZeroVectorNode();
}

}  // namespace

const Symbol* FindStoredAngularVelocity(const FrameObject& a, const FrameObject& b, bool* reversed) {
  return FindStored('P', a, b, reversed);
}

const Symbol* FindStoredAngularAcceleration(const FrameObject& a, const FrameObject& b, bool* reversed) {
  return FindStored('R', a, b, reversed);
}

// Returns k+1 (1, 2 or 3) for the first axis k whose diagonal cell is 1 while the other two cells
// of row k and of column k are 0. It returns 0 when no axis fits or the matrix is not 3x3. For
// example, rows [1 0 0; 0 c -s; 0 s c] give 1.
int GetFixedAxisOfRotationMatrix(const Symbol& m) {
  if (m.rows != 3 || m.cols != 3) return 0;
  auto is = [&m](unsigned r, unsigned c, double v) {
    const ExprNode* e = GetMatrixCellAt(m, r, c);
    if (!e || IsZeroExpression(e)) return v == 0.0;
    // An empty or zero cell matches only 0. Any other cell must be a plain number equal to v, so a
    // symbolic cell never matches.
    return IsNumberExpression(e) && e->Number() == v;
  };
  for (unsigned k = 0; k < 3; ++k) {
    const unsigned i = (k + 1) % 3, j = (k + 2) % 3;
    if (is(k, k, 1.0) && is(k, i, 0.0) && is(k, j, 0.0) && is(i, k, 0.0) && is(j, k, 0.0)) return static_cast<int>(k + 1);
  }
  return 0;
}

const Symbol* FindStoredRotationMatrixWithFixedAxis(const FrameObject& a, const FrameObject& b, bool* reversed) {
  const Symbol* m = FindStoredRotationMatrix(a, b, reversed);
  return m && GetFixedAxisOfRotationMatrix(*m) != 0 ? m : nullptr;
}

bool IsAngularVelocityZero(FrameObject& a, FrameObject& b) {
  if (&a == &b) return true;
  bool reversed = false;
  // A stored value decides the answer before any structural test.
  if (const Symbol* w = FindStoredAngularVelocity(a, b, &reversed)) return IsZeroValuedExpression(GetSymbolValue(*w));
  if (SameRigidRoot(a, b)) return true;
  const QuietMessagesScope quiet;
  const NodeArenaMarkGuard mark;
  // kTestZero composes only to test for zero. The arena guard rolls back every node that composing
  // made.
  return ComposeRelationAlongPath(a.name, b.name, 'P', false, ComposeMode::kTestZero) != nullptr;
}

bool IsAngularAccelerationZero(FrameObject& a, FrameObject& b) {
  if (&a == &b) return true;
  bool reversed = false;
  if (const Symbol* alf = FindStoredAngularAcceleration(a, b, &reversed)) {
    return IsZeroValuedExpression(GetSymbolValue(*alf));
  }
  // A zero angular velocity implies a zero angular acceleration.
  if (SameRigidRoot(a, b) || IsAngularVelocityZero(a, b)) return true;
  const Symbol* w = FindStoredAngularVelocity(a, b, &reversed);
  if (!w) return false;
  const ExprNode* value = GetSymbolValue(*w);
  // Only an angular velocity made of constants can be shown to have a zero derivative here, and
  // only when each of its unit vectors is a builtin or has b's name. Anything else gives false
  // without differentiating.
  if (!AreAllSymbolKindsAtMost(value, kKindConstant)) return false;
  for (const ExprNode* n = value; n; n = n->next) {
    if (n->kind != kKindUnitVector) continue;
    const Symbol* u = n->GetSymbol();
    if (!IsBuiltinUnit(u) && u->name != b.name) return false;
  }
  return true;
}

ExprNode* ComposeAngularVelocityBetween(FrameObject& a, FrameObject& b) {
  // The zero test runs first, so frames with the same rigid root give the zero vector without
  // composing.
  if (IsAngularVelocityZero(a, b)) return NewZeroVectorNode();
  bool reversed = false;
  if (const Symbol* w = FindStoredAngularVelocity(a, b, &reversed)) return StoredValueOriented(*w, reversed);
  return ComposeRelationAlongPath(a.name, b.name, 'P', true, ComposeMode::kCompose);
}

ExprNode* ComposeAngularAccelerationBetween(FrameObject& a, FrameObject& b) {
  if (IsAngularVelocityZero(a, b)) return NewZeroVectorNode();
  bool reversed = false;
  if (const Symbol* alf = FindStoredAngularAcceleration(a, b, &reversed)) return StoredValueOriented(*alf, reversed);
  if (ExprNode* composed = ComposeRelationAlongPath(a.name, b.name, 'R', true, ComposeMode::kCompose)) return composed;
  // After message 012, the angular acceleration is the derivative in b of the composed angular
  // velocity. It goes through AutoZee class 'I' only when that setting is on.
  PrintMessage("012", {a.name, b.name});
  ExprNode* w = ComposeAngularVelocityBetween(a, b);
  ExprNode* alf = w ? VectorDerivativeInFrame(w, b) : nullptr;
  return alf && GetSettings().autoZee == kOn ? ApplyAutoZee(alf, 'I') : alf;
}

ExprNode* TimeDerivativeOf(const ExprNode* expression) {
  if (!expression) return nullptr;
  // Zero and plain numbers get a zero derivative without calling the differentiator.
  if (IsZeroExpression(expression) || IsNumberExpression(expression)) return GetZeroNode();
  ExprNode* d = DifferentiateCopyWithRespectToTime(expression);
  return d ? EvaluateAndSimplify(d) : nullptr;
}

bool IsDifferentiableNTimes(const ExprNode* expression, int n) {
  // Differentiates n times with messages quieted, and the arena guard discards every derivative,
  // so only success is reported. An n of 0 or less gives true.
  const QuietMessagesScope quiet;
  const NodeArenaMarkGuard mark;
  const ExprNode* e = expression;
  for (int k = 0; k < n; ++k) {
    e = TimeDerivativeOf(e);
    if (!e) return false;
  }
  return true;
}

ExprNode* AngularVelocityFromRotationMatrix(FrameObject& a, const Symbol& r, const Symbol* variable) {
  // Only 3x3 matrices with no variable are handled; a variable gives null.
  if (r.rows != 3 || r.cols != 3 || variable) return nullptr;
  const uint64_t mark = GetNodeArenaMark();
  // d holds the time derivative of each of the nine cells, with zero for an empty cell.
  Symbol* d = NewMatrix(3, 3);
  for (unsigned k = 0; k < 9; ++k) {
    const ExprNode* cell = GetMatrixCell(r, k);
    ExprNode* derivative = cell ? TimeDerivativeOf(cell) : GetZeroNode();
    if (!derivative) return nullptr;
    SetMatrixCell(*d, k, derivative);
  }
  // For a fixed-axis matrix only the component about that axis is computed, and the other two stay
  // zero.
  const int fixed = GetFixedAxisOfRotationMatrix(r);
  // w_n = sum over k of R[n+2][k] * R'[n+1][k] (rows cyclic): the component about axis n.
  ExprNode* w[3] = {GetZeroNode(), GetZeroNode(), GetZeroNode()};
  for (unsigned n = 0; n < 3; ++n) {
    if (fixed && static_cast<unsigned>(fixed) != n + 1) continue;
    ExprNode* sum = nullptr;
    for (unsigned k = 0; k < 3; ++k) {
      // For n = 0, rows 2 of R and 1 of R' are used: w_0 = R[2][0]*R'[1][0] + R[2][1]*R'[1][1] +
      // R[2][2]*R'[1][2].
      const ExprNode* x = GetMatrixCellAt(r, (n + 2) % 3, k);
      const ExprNode* y = GetMatrixCellAt(*d, (n + 1) % 3, k);
      if (!x || !y || IsZeroExpression(x) || IsZeroExpression(y)) continue;
      ExprNode* term = MultiplyExpressions(CopyExpression(x, nullptr).first, CopyExpression(y, nullptr).first);
      sum = sum ? AddExpressions(sum, term, '+', false) : term;
    }
    // A component with no nonzero products stays zero. A failed simplification fails the whole
    // result.
    if (sum && !(w[n] = EvaluateAndSimplify(sum))) return nullptr;
  }
  ExprNode* result = MakeVectorFromComponents(a, w[0], w[1], w[2]);
  // Compacting to the entry mark keeps the result and drops the derivative matrix and the other
  // scratch nodes.
  return CompactExpression(result, mark);
}

ExprNode* AngularVelocityFromStoredRotation(FrameObject& a, FrameObject& b, const Symbol* variable) {
  bool reversed = false;
  const Symbol* stored = FindStoredRotationMatrix(a, b, &reversed);
  if (!stored) return nullptr;
  // A matrix stored for (b, a) is transposed, because the inverse of a rotation matrix is its
  // transpose.
  Symbol* r = reversed ? TransposeMatrix3(*stored) : CopyMatrix3(*stored);
  return AngularVelocityFromRotationMatrix(a, *r, variable);
}
