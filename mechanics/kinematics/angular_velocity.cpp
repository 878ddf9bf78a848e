/*
 * Finds, tests and builds angular velocities and accelerations between frames. Lookups go through
 * FindStored, which tries the slot keyed (a, b) and then (b, a), flagging the reverse so that
 * StoredValueOriented negates a copy. Zero tests try a stored value, then a shared rigid root,
 * then a quiet test-zero composition along the relation registry whose nodes are released on
 * return. ConnectFramesToDifferentiation installs the unit-vector callbacks the differentiator
 * uses. The rotation-matrix and orientation-parameter formulas build vectors in frame a's basis
 * and compact the node arena back to their entry mark.
 */
#include "mechanics/relations/relation_registry.h"
#include "mechanics/kinematics/angular_velocity.h"

#include <limits>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/objects/object_trees.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/calculus/unit_vector_rates.h"
#include "mechanics/relations/relation_composer.h"
#include "mechanics/rotations/rotation_matrices.h"
#include "mechanics/vectors/unit_vector_partials.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// Only a slot holding a value counts, so an empty forward slot still lets the backward one answer.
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

// Always a fresh copy, so the caller may consume it; the reversed pair's value is negated.
ExprNode* StoredValueOriented(const Symbol& s, bool reversed) {
  ExprNode* copy = CopyExpression(GetSymbolValue(s), nullptr).first;
  return reversed ? MultiplyInfixExpressionByNumber(copy, -1.0) : copy;
}

// Frames sharing a rigid root are taken to have zero relative angular velocity.
bool SameRigidRoot(FrameObject& a, FrameObject& b) { return GetRigidRootFrame(a) == GetRigidRootFrame(b); }

bool IsBuiltinUnit(const Symbol* s) { return s == GetZeroVectorPointer() || s == GetUnitDyadicPointer(); }

}  // namespace

// A zero-valued vector gives a new zero vector without calling the differentiator; otherwise
// ComputeDerivative works in frame f through the callbacks that ConnectFramesToDifferentiation
// installs.
ExprNode* DifferentiateVectorInFrame(const ExprNode* vector, FrameObject& f) {
  if (!vector) return nullptr;
  if (IsZeroValuedExpression(vector)) return NewZeroVectorNode();
  return ComputeDerivative(vector, nullptr, &f, 0, false, true);
}

namespace {

// The answers the differentiation of unit vectors asks of the frames.
bool IsUnitVectorFixedIn(const Symbol& u, const FrameObject& frame) {
  // Non-basis unit vectors and the frame's own basis vectors count as fixed; any other basis
  // vector is fixed only when its frame has zero angular velocity in this one.
  if (!IsBasisVector(u) || u.name == frame.name) return true;
  FrameObject* own = FindFrameOfBasisVector(u);
  if (!own) return false;
  FrameObject& other = const_cast<FrameObject&>(frame);
  // The zero test may compose along the registry and print, so messages are silenced and the nodes
  // it makes are dropped on return.
  const QuietMessagesScope quiet;
  const NodeArenaMarkGuard mark;
  return IsAngularVelocityZero(*own, other);
}

// With a variable this is the partial with respect to it; otherwise the rate is w_U_F x u, U being
// u's frame, so u = a1> with w_A_F = q' a3> gives q' a3> x a1>.
ExprNode* UnitVectorRateInFrame(const Symbol& u, const FrameObject& frame, const Symbol* variable) {
  if (variable) return UnitVectorPartialInFrame(u, const_cast<FrameObject&>(frame), *variable);
  FrameObject* own = FindFrameOfBasisVector(u);
  if (!own) return nullptr;
  ExprNode* w = nullptr;
  {
    const QuietMessagesScope quiet;
    w = ComposeAngularVelocityBetween(*own, const_cast<FrameObject&>(frame));
  }
  if (!w) return nullptr;
  if (IsZeroValuedExpression(w)) return NewZeroVectorNode();
  ExprNode* rate = CrossVectors(w, NewSymbolNode(const_cast<Symbol*>(&u)));
  // The angular velocity is known; its Cross with u has said what is missing.
  if (!rate) GetCalculusState().unitVectorRateReported = true;
  return rate;
}

const char* FrameNameOfUnitVector(const Symbol& u) { return u.name; }

}  // namespace

void ConnectFramesToDifferentiation() {
  UnitVectorRateLinks links;
  links.isFixedIn = IsUnitVectorFixedIn;
  links.rateInFrame = UnitVectorRateInFrame;
  links.frameNameOf = FrameNameOfUnitVector;
  SetUnitVectorRateLinks(links);
}

const Symbol* FindStoredAngularVelocity(const FrameObject& a, const FrameObject& b, bool* reversed) {
  return FindStored('P', a, b, reversed);
}

const Symbol* FindStoredAngularAcceleration(const FrameObject& a, const FrameObject& b, bool* reversed) {
  return FindStored('R', a, b, reversed);
}

// Gives k+1 for the first k whose diagonal cell is 1 and whose other cells in row k and column k
// are 0: a rotation about axis 3 gives 3. A missing cell counts as 0; any other cell must be a
// number exactly equal to the value tested.
int GetFixedAxisOfRotationMatrix(const Symbol& m) {
  if (m.rows != 3 || m.cols != 3) return 0;
  auto is = [&m](unsigned r, unsigned c, double v) {
    const ExprNode* e = GetMatrixCellAt(m, r, c);
    if (!e || IsZeroExpression(e)) return v == 0.0;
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

// A stored value decides, even when it is nonzero; the rigid root and the registry path answer
// only when nothing is stored.
bool IsAngularVelocityZero(FrameObject& a, FrameObject& b) {
  if (&a == &b) return true;
  bool reversed = false;
  if (const Symbol* w = FindStoredAngularVelocity(a, b, &reversed)) return IsZeroValuedExpression(GetSymbolValue(*w));
  if (SameRigidRoot(a, b)) return true;
  const QuietMessagesScope quiet;
  const NodeArenaMarkGuard mark;
  return ComposeRelationAlongPath(a.name, b.name, 'P', false, ComposeMode::kTestZero) != nullptr;
}

bool IsAngularAccelerationZero(FrameObject& a, FrameObject& b) {
  if (&a == &b) return true;
  bool reversed = false;
  if (const Symbol* alf = FindStoredAngularAcceleration(a, b, &reversed)) {
    return IsZeroValuedExpression(GetSymbolValue(*alf));
  }
  // A stored w that is constant in b also gives zero: every symbol in it is at most a constant,
  // and each unit vector is built in or one of b's, so w cannot change in b.
  if (SameRigidRoot(a, b) || IsAngularVelocityZero(a, b)) return true;
  const Symbol* w = FindStoredAngularVelocity(a, b, &reversed);
  if (!w) return false;
  const ExprNode* value = GetSymbolValue(*w);
  if (!AreAllSymbolKindsAtMost(value, kKindConstant)) return false;
  for (const ExprNode* n = value; n; n = n->next) {
    if (n->kind != kKindUnitVector) continue;
    const Symbol* u = n->GetSymbol();
    if (!IsBuiltinUnit(u) && u->name != b.name) return false;
  }
  return true;
}

ExprNode* ComposeAngularVelocityBetween(FrameObject& a, FrameObject& b) {
  if (IsAngularVelocityZero(a, b)) return NewZeroVectorNode();
  bool reversed = false;
  if (const Symbol* w = FindStoredAngularVelocity(a, b, &reversed)) return StoredValueOriented(*w, reversed);
  return ComposeRelationAlongPath(a.name, b.name, 'P', true, ComposeMode::kCompose);
}

// A failed composition along an existing path has already reported, so it gives null; with no path
// at all, notice 012 is printed and w is differentiated in b, AutoZee'd with class 'I' when
// SetAutoZee is on.
ExprNode* ComposeAngularAccelerationBetween(FrameObject& a, FrameObject& b) {
  if (IsAngularVelocityZero(a, b)) return NewZeroVectorNode();
  bool reversed = false;
  if (const Symbol* alf = FindStoredAngularAcceleration(a, b, &reversed)) return StoredValueOriented(*alf, reversed);
  if (ExprNode* composed = ComposeRelationAlongPath(a.name, b.name, 'R', true, ComposeMode::kCompose)) return composed;
  // A path that could not be composed has said why; the derivative would fail the same way.
  if (HasRelationPath(a.name, b.name, 'R')) return nullptr;
  PrintMessage("012", {a.name, b.name});
  ExprNode* w = ComposeAngularVelocityBetween(a, b);
  ExprNode* alf = w ? DifferentiateVectorInFrame(w, b) : nullptr;
  return alf && GetSettings().autoZee == kOn ? ApplyAutoZee(alf, 'I') : alf;
}

ExprNode* TimeDerivativeOf(const ExprNode* expression) {
  if (!expression) return nullptr;
  // Zero and plain numbers give the shared zero node instead of a differentiated copy.
  if (IsZeroExpression(expression) || IsNumberExpression(expression)) return GetZeroNode();
  return DifferentiateWithRespectToTime(expression);
}

ExprNode* AngularVelocityFromRotationMatrix(FrameObject& a, const Symbol& r, const Symbol* variable) {
  // Only a 3x3 matrix and only time derivatives are handled; a given variable gives null.
  if (r.rows != 3 || r.cols != 3 || variable) return nullptr;
  // Nodes made while deriving are compacted back to this mark at the end, keeping only the result
  // vector.
  const uint64_t mark = GetNodeArenaMark();
  Symbol* d = NewMatrix(3, 3);
  for (unsigned k = 0; k < 9; ++k) {
    const ExprNode* cell = GetMatrixCell(r, k);
    ExprNode* derivative = cell ? TimeDerivativeOf(cell) : GetZeroNode();
    if (!derivative) return nullptr;
    SetMatrixCell(*d, k, derivative);
  }
  // When the matrix fixes an axis only that component is formed; the other two stay zero.
  const int fixed = GetFixedAxisOfRotationMatrix(r);
  // w_n = sum over k of R[n+2][k] * R'[n+1][k] (rows cyclic): the component about axis n.
  ExprNode* w[3] = {GetZeroNode(), GetZeroNode(), GetZeroNode()};
  for (unsigned n = 0; n < 3; ++n) {
    if (fixed && static_cast<unsigned>(fixed) != n + 1) continue;
    ExprNode* sum = nullptr;
    for (unsigned k = 0; k < 3; ++k) {
      const ExprNode* x = GetMatrixCellAt(r, (n + 2) % 3, k);
      const ExprNode* y = GetMatrixCellAt(*d, (n + 1) % 3, k);
      // Zero factors are skipped, so when every product is zero the sum stays null and the
      // component stays zero.
      if (!x || !y || IsZeroExpression(x) || IsZeroExpression(y)) continue;
      ExprNode* term = MultiplyExpressions(CopyExpression(x, nullptr).first, CopyExpression(y, nullptr).first);
      sum = sum ? AddExpressions(sum, term, '+', false) : term;
    }
    if (!sum) continue;
    // Simplified, then multiplied out: the products of matrix elements and their rates then
    // meet their like terms (sin^2 + cos^2) instead of staying nested.
    ExprNode* simplified = EvaluateAndSimplify(sum);
    if (!simplified || !(w[n] = ExpandExpression(simplified, 1, std::numeric_limits<long>::max(), nullptr, false))) {
      return nullptr;
    }
  }
  ExprNode* result = MakeVectorFromComponents(a, w[0], w[1], w[2]);
  return CompactExpression(result, mark);
}

ExprNode* AngularVelocityFromStoredRotation(FrameObject& a, FrameObject& b, const Symbol* variable) {
  bool reversed = false;
  const Symbol* stored = FindStoredRotationMatrix(a, b, &reversed);
  if (!stored) return nullptr;
  // A reverse-filed matrix is transposed so that r is always a's matrix relative to b, the order
  // the formula expects.
  Symbol* r = reversed ? TransposeMatrix3(*stored) : CopyMatrix3(*stored);
  return AngularVelocityFromRotationMatrix(a, *r, variable);
}

namespace {

// The zero sentinel becomes the shared zero node rather than being copied.
ExprNode* CopyOf(const ExprNode* e) { return IsZeroSentinel(e) ? GetZeroNode() : CopyExpression(e, nullptr).first; }
// Null propagates through these helpers, so one failed factor makes the whole nested formula null.
ExprNode* Times(ExprNode* a, ExprNode* b) { return a && b ? MultiplyExpressions(a, b) : nullptr; }
ExprNode* Plus(ExprNode* a, ExprNode* b) { return a && b ? AddExpressions(a, b, '+', false) : nullptr; }
ExprNode* Minus(ExprNode* a, ExprNode* b) { return a && b ? AddExpressions(a, b, '-', false) : nullptr; }

}  // namespace

ExprNode* AngularVelocityFromEulerParameters(FrameObject& a, const ExprNode* const e[4]) {
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* d[4] = {};
  for (int k = 0; k < 4; ++k) {
    if (!(d[k] = TimeDerivativeOf(e[k]))) return nullptr;
  }
  // w_i = 2*(d_i*e0 + d_j*e_k - d_k*e_j - d0*e_i) with (i, j, k) cyclic.
  ExprNode* w[3] = {};
  // For i = 1 this gives j = 2, k = 3 and w1 = 2*(e1' e0 + e2' e3 - e3' e2 - e0' e1); i = 3 gives
  // j = 1, k = 2.
  for (int i = 1; i <= 3; ++i) {
    const int j = i % 3 + 1, k = j % 3 + 1;
    ExprNode* sum = Minus(Minus(Plus(Times(CopyOf(d[i]), CopyOf(e[0])), Times(CopyOf(d[j]), CopyOf(e[k]))),
                                Times(CopyOf(d[k]), CopyOf(e[j]))),
                          Times(CopyOf(d[0]), CopyOf(e[i])));
    w[i - 1] = sum ? EvaluateAndSimplify(Times(NewNumberNode(2.0), sum)) : nullptr;
    if (!w[i - 1]) return nullptr;
  }
  return CompactExpression(MakeVectorFromComponents(a, w[0], w[1], w[2]), mark);
}

ExprNode* AngularVelocityFromRodriguesParameters(FrameObject& a, const ExprNode* const r[3]) {
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* d[3] = {};
  for (int k = 0; k < 3; ++k) {
    if (!(d[k] = TimeDerivativeOf(r[k]))) return nullptr;
  }
  // w_i = 2*(d_i + d_j*r_k - d_k*r_j) / (1 + r.r) with (i, j, k) cyclic.
  ExprNode* w[3] = {};
  // The denominator 1 + r1^2 + r2^2 + r3^2 is rebuilt for each component, since every use consumes
  // it; i = 0 gives j = 1, k = 2, and i = 2 gives j = 0, k = 1.
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    ExprNode* den = Plus(Plus(Plus(NewNumberNode(1.0), RaiseToNumericPower(CopyOf(r[0]), 2.0, false)),
                              RaiseToNumericPower(CopyOf(r[1]), 2.0, false)),
                         RaiseToNumericPower(CopyOf(r[2]), 2.0, false));
    ExprNode* sum = Minus(Plus(CopyOf(d[i]), Times(CopyOf(d[j]), CopyOf(r[k]))), Times(CopyOf(d[k]), CopyOf(r[j])));
    ExprNode* value = Times(Times(NewNumberNode(2.0), sum), RaiseToNumericPower(den, -1.0, false));
    if (!value || !(w[i] = EvaluateAndSimplify(value))) return nullptr;
  }
  return CompactExpression(MakeVectorFromComponents(a, w[0], w[1], w[2]), mark);
}
