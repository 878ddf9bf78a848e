// Resultant forces, torques and moments of the loads applied to a System's members.
#include "mechanics/forces/force_resultants.h"

#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/kinematics/point_kinematics.h"
#include "mechanics/systems/system_objects.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/vector_terms.h"

namespace {

ExprNode* Copy(const ExprNode* v) { return v ? CopyExpression(v, nullptr).first : nullptr; }

// The running sum of one resultant: term added (consumed) and collected by unit vectors.
class VectorSum {
 public:
  VectorSum() : sum_(NewZeroVectorNode()) {}
  void Add(ExprNode* term, bool negate) {
    if (!term || IsZeroValuedExpression(term)) return;
    if (negate) term = MultiplyInfixExpressionByNumber(term, -1.0);
    sum_ = IsZeroValuedExpression(sum_) ? term : AddExpressions(sum_, term, '+', false);
  }
  ExprNode* Take() { return CollectVectorByUnitVectors(sum_, nullptr); }

 private:
  ExprNode* sum_;
};

// The other object of a stored force or torque (the store's key), or an empty reference.
ObjectRef OtherObjectOf(const Symbol& entry, char kind) {
  ObjectRef first, second;
  if (!entry.name || ParseKinematicQuantityName(entry.name, &first, &second, false) != kind) return ObjectRef{};
  return second;
}

template <class Visit>
bool WalkStore(const Symbol* node, Visit& visit) {
  if (!node) return true;
  return WalkStore(node->left, visit) && visit(*node) && WalkStore(node->right, visit);
}

template <class Record, class Visit>
bool WalkTree(Record* node, Visit& visit) {
  if (!node) return true;
  return WalkTree(node->left, visit) && visit(*node) && WalkTree(node->right, visit);
}

// One load on an object of the walk: value, the object it acts on, and its sign.
struct Load {
  const ExprNode* value;
  const void* on;
  uint8_t onKind;
  bool negate;
};

// The loads filed with a point (forces) or a frame (torques).
const Symbol* OwnLoad(const PointObject& p) { return p.ownForce; }
const Symbol* OwnLoad(const FrameObject& f) { return f.ownTorque; }
const Symbol* LoadStore(const PointObject& p) { return p.forces; }
const Symbol* LoadStore(const FrameObject& f) { return f.torques; }
char LoadStoreKind(const PointObject&) { return 'U'; }
char LoadStoreKind(const FrameObject&) { return 'W'; }

// Calls use(load) for every load of the tree that acts on a member: the loads without a
// reaction object on members, and (unless only those are asked for) the loads between a
// member and a non-member on the member's side. Loads between two members are passed to
// use for both sides when both is set (the moment needs them; the sums cancel them).
template <class Record, class Use>
bool WalkLoads(const SystemObject& system, Record* root, bool inherentlyExternalOnly, bool both, Use& use) {
  auto visitOwner = [&](Record& owner) {
    const bool ownerIn = IsObjectInSystem(system, &owner, owner.kind);
    if (ownerIn && OwnLoad(owner)) {
      const ExprNode* f = GetSymbolValue(*OwnLoad(owner));
      if (f && !use(Load{f, &owner, owner.kind, false})) return false;
    }
    if (inherentlyExternalOnly) return true;
    auto visitEntry = [&](const Symbol& entry) {
      const ExprNode* f = GetSymbolValue(entry);
      const ObjectRef other = OtherObjectOf(entry, LoadStoreKind(owner));
      if (!f || !other) return true;
      const bool otherIn = IsObjectInSystem(system, other.record, other.kind);
      if (ownerIn && (!otherIn || both) && !use(Load{f, &owner, owner.kind, false})) return false;
      if (otherIn && (!ownerIn || both) && !use(Load{f, other.record, other.kind, true})) return false;
      return true;
    };
    return WalkStore(LoadStore(owner), visitEntry);
  };
  return WalkTree(root, visitOwner);
}

// The sum finished: AutoZee'd with the acceleration class and compacted to the mark.
ExprNode* Finish(VectorSum& sum, uint64_t mark) {
  ExprNode* result = sum.Take();
  if (result) result = ApplyAutoZee(result, 'I');
  return result ? CompactExpression(result, mark) : nullptr;
}

bool SumLoads(const SystemObject& system, bool torques, bool inherentlyExternalOnly, VectorSum& sum) {
  auto add = [&](const Load& load) {
    sum.Add(Copy(load.value), load.negate);
    return true;
  };
  const MechanicsObjects& objects = GetMechanicsObjects();
  if (torques) {
    return WalkLoads(system, objects.bodies, inherentlyExternalOnly, false, add) &&
           WalkLoads(system, objects.frames, inherentlyExternalOnly, false, add);
  }
  return WalkLoads(system, objects.points, inherentlyExternalOnly, false, add) &&
         WalkLoads(system, objects.particles, inherentlyExternalOnly, false, add);
}

}  // namespace

bool IsObjectInSystem(const SystemObject& system, const void* object, uint8_t kind) {
  if (!object) return false;
  // The System of everything is all that moves: what is fixed in the Newtonian frame (the
  // frame itself included) acts on it from outside.
  if (!system.members) {
    const FrameObject* n = FindNewtonianFrame();
    return !n || !IsObjectFixedInFrame(object, kind, n);
  }
  const Symbol& list = *system.members;
  for (uint64_t i = 0; i < CountMatrixCells(list); ++i) {
    const ExprNode* cell = list.value.cells[i];
    if (cell->value.referent == object) return true;
    if (IsFrameOrBodyType(cell->kind) &&
        IsObjectFixedInFrame(object, kind, static_cast<const FrameObject*>(cell->value.referent))) {
      return true;
    }
  }
  return false;
}

ExprNode* SumForceResultant(const SystemObject& system, bool inherentlyExternalOnly) {
  const uint64_t mark = GetNodeArenaMark();
  VectorSum sum;
  if (!SumLoads(system, false, inherentlyExternalOnly, sum)) return nullptr;
  return Finish(sum, mark);
}

ExprNode* SumTorqueResultant(const SystemObject& system, bool inherentlyExternalOnly) {
  const uint64_t mark = GetNodeArenaMark();
  VectorSum sum;
  if (!SumLoads(system, true, inherentlyExternalOnly, sum)) return nullptr;
  return Finish(sum, mark);
}

ExprNode* SumMomentResultant(const SystemObject& system, PointObject& about) {
  const uint64_t mark = GetNodeArenaMark();
  VectorSum sum;
  // r x F for every force on a member point, both sides of a force between two members
  // (their moments cancel only when the force lies along the line of its points).
  auto moment = [&](const Load& load) {
    auto& point = *static_cast<PointObject*>(const_cast<void*>(load.on));
    if (&point == &about) return true;
    ExprNode* r = GetPositionVectorBetween(point, about, true);
    if (!r) return false;
    if (IsZeroValuedExpression(r)) return true;
    ExprNode* m = CrossVectors(r, load.value);
    if (!m) return false;
    sum.Add(m, load.negate);
    return true;
  };
  const MechanicsObjects& objects = GetMechanicsObjects();
  if (!WalkLoads(system, objects.points, false, true, moment) ||
      !WalkLoads(system, objects.particles, false, true, moment)) {
    return nullptr;
  }
  if (!SumLoads(system, true, false, sum)) return nullptr;
  return Finish(sum, mark);
}

FrameObject* GetMassMethodFrame(const SystemObject& system, const char* method, const char* word) {
  if (!IsDefaultSystem(&system)) return nullptr;
  FrameObject* n = FindNewtonianFrame();
  if (!n) PrintMessage("529", {method, word});
  return n;
}
