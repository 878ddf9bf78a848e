/*
 * Resets the interpreter's roots to their start-up state and owns the declaration state and the
 * two session-long lists. The lists are matrix Symbols created lazily in the empty-list form, and
 * ReleaseWorkspaceLists frees their cells.
 */
#include "interpreter/declarations/workspace_roots.h"

#include "interpreter/declarations/declaration_state.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/names/object_lookup.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/objects/quantity_slots.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/systems/system_objects.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

// Reached through GetDeclarationState, reset to its defaults by ResetWorkspaceRoots, and holding
// the cached list Symbols.
DeclarationState gState;

// A 1 x 1 matrix holding the shared zero: the form of an empty list. The cell array is a
// heap block of its own, so an assignment can replace it.
void MakeEmptyList(Symbol& list) {
  auto** cells = static_cast<ExprNode**>(AllocateMemory(sizeof(ExprNode*), true));
  cells[0] = GetZeroNode();
  SetMatrixStorage(list, cells, 1, 1);
}

}  // namespace

DeclarationState& GetDeclarationState() { return gState; }

void ResetWorkspaceRoots() {
  GetLoopState().currentRunFile = nullptr;
  ResetSymbolTable();
  InitializeDynamicSystem();
  ResetMechanicsObjects();
  ResetSystemObjects();
  ResetRelationRegistry();
  ResetCalculusState();
  ConnectFramesToDifferentiation();
  // Clearing gState drops the cached list pointers, so the GetZeeNotSymbol call below creates
  // ZEE_NOT again in the fresh symbol trees.
  gState = DeclarationState{};
  SetObjectLookup(&GetMechanicsObjectLookup());
  GetZeeNotSymbol();
}

Symbol* GetZeeNotSymbol() {
  if (!gState.zeeNot) {
    gState.zeeNot = FindOrCreateSymbol(kKindMatrix, "ZEE_NOT");
    // An existing ZEE_NOT that already has cells keeps its contents, and only a Symbol without
    // cells becomes the empty list.
    if (!gState.zeeNot->value.cells) MakeEmptyList(*gState.zeeNot);
  }
  return gState.zeeNot;
}

Symbol* GetSFunctionInputList() {
  if (!gState.sFunctionInputs) {
    // Created without a name on its first call.
    gState.sFunctionInputs = NewSymbol(kKindMatrix, nullptr);
    MakeEmptyList(*gState.sFunctionInputs);
  }
  return gState.sFunctionInputs;
}

void ReleaseWorkspaceLists() {
  for (Symbol** list : {&gState.zeeNot, &gState.sFunctionInputs}) {
    if (!*list) continue;
    // Each cell is freed before the element array, and a list that was never created is skipped.
    // Afterwards the getters create fresh lists.
    for (uint64_t i = 0; i < CountMatrixCells(**list); ++i) FreeMatrixCell(**list, i);
    FreeMatrixElementArray(**list);
    *list = nullptr;
  }
}
