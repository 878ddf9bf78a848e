#include "workspace_release.h"

#include <vector>

#include "interpreter/declarations/declaration_state.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/systems/system_objects.h"
#include "symbolic/expr/expr_copy.h"

namespace {

void ReleaseCells(Symbol& matrix) {
  for (uint64_t i = 0; i < CountMatrixCells(matrix); ++i) FreeMatrixCell(matrix, i);
}

template <typename Record, typename Visit>
void Walk(Record* root, Visit visit) {
  std::vector<Record*> pending{root};
  while (!pending.empty()) {
    Record* r = pending.back();
    pending.pop_back();
    if (!r) continue;
    visit(*r);
    pending.push_back(r->left);
    pending.push_back(r->right);
  }
}

}  // namespace

void ReleaseWorkspaceValuesForTest() {
  MechanicsObjects& objects = GetMechanicsObjects();
  for (PointObject* root : {objects.points, objects.particles}) {
    Walk(root, [](PointObject& p) {
      FreeExpression(p.mass);
      FreeExpression(p.charge);
      p.mass = p.charge = nullptr;
    });
  }
  SegmentedArray& pool = GetMemoryPools().symbolPool;
  for (uint64_t i = 0; i < pool.count; ++i) {
    Symbol& s = *static_cast<Symbol*>(SegmentedArrayElementAt(pool, i));
    if (s.kind == kKindMatrix) {
      ReleaseCells(s);
      // Declared Systems keep their member cells in the persistent arena.
      if (!IsSystemMemberList(s) && s.value.cells) FreeMatrixElementArray(s);
    } else if (s.kind != 0) {
      FreeExpression(s.value.expr);
      s.value.expr = nullptr;
    }
  }
}

// Stored values are heap blocks of their own; the pools do not own them. Neither do the
// object records own the masses and charges set on them.
void FreeStoredSymbolValuesForTest() {
  MechanicsObjects& objects = GetMechanicsObjects();
  for (PointObject* root : {objects.points, objects.particles}) {
    Walk(root, [](PointObject& p) {
      FreeExpression(p.mass);
      FreeExpression(p.charge);
      p.mass = p.charge = nullptr;
    });
  }
  const SegmentedArray& pool = GetMemoryPools().symbolPool;
  for (uint64_t i = 0; i < pool.count; ++i) {
    Symbol& s = *ElementAt<Symbol>(pool, i);
    if (s.kind == kKindMatrix) {
      if (s.value.cells && s.name) {
        for (uint64_t c = 0; c < CountMatrixCells(s); ++c) FreeMatrixCell(s, c);
        // Declared Systems keep their array of member cells in the persistent arena.
        if (!IsSystemMemberList(s)) FreeMatrixElementArray(s);
      }
    } else if (ExprNode* value = GetSymbolValue(s)) {
      FreeExpression(value);
      s.value.expr = nullptr;
    }
  }
}
