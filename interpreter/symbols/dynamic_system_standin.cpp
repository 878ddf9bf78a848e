// Stand-in for the record of generalized coordinates and speeds, until the dynamic system
// lands.
#include "interpreter/symbols/dynamic_system_standin.h"

#include <cstddef>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/symbols/symbol_matrix.h"

namespace {

// The one record that every accessor below reads; each list is an empty matrix only after
// InitializeDynamicSystem has run.
DynamicSystem gDynamicSystem;

// ConstructSymbol clears every field first, so any earlier storage is dropped rather than freed; 0
// rows and 1 column make every count over the list zero.
void EmptyList(Symbol& list) {
  ConstructSymbol(list, kKindMatrix);
  list.rows = 0;
  list.cols = 1;
}

// The cells of `all` whose Symbols are in neither exclusion list, then `extra` when given.
Symbol* Rebuild(Symbol& target, const Symbol& all, const Symbol& ex1, const Symbol& ex2, const Symbol* extra) {
  std::vector<ExprNode*> cells;
  // Example: speeds u1, u2, u3 with u2 auxiliary give u1, u3, and with the auxiliary list as extra
  // give u1, u3, u2.
  for (uint64_t i = 0; i < CountMatrixCells(all); ++i) {
    const Symbol* s = GetMatrixCellSymbol(all, i);
    // Cells that refer to no single Symbol are dropped, as are Symbols found in either exclusion
    // list (a nonzero index means found).
    if (!s || FindSymbolIndexInMatrix(*s, ex1) || FindSymbolIndexInMatrix(*s, ex2)) continue;
    // The same cell node is kept by pointer, so the derived list shares its cells with the full
    // list.
    cells.push_back(all.value.cells[i]);
  }
  if (extra) {
    for (uint64_t i = 0; i < CountMatrixCells(*extra); ++i) cells.push_back(extra->value.cells[i]);
  }
  // Each request takes a new cell array from temporary bytes, so a pointer returned earlier
  // describes the lists as they were then.
  auto* storage = static_cast<ExprNode**>(AllocateTemporaryBytes(cells.size() * sizeof(ExprNode*)));
  for (size_t i = 0; i < cells.size(); ++i) storage[i] = cells[i];
  SetMatrixStorage(target, storage, static_cast<uint32_t>(cells.size()), 1);
  return &target;
}

}  // namespace

DynamicSystem& GetDynamicSystem() { return gDynamicSystem; }

void InitializeDynamicSystem() {
  DynamicSystem& d = gDynamicSystem;
  // The derived lists are set up too, so that they are valid empty lists even before their first
  // request.
  for (Symbol* list : {&d.coordinates, &d.speeds, &d.auxiliarySpeeds, &d.dependentSpeeds,
                       &d.speedDerivatives, &d.auxiliarySpeedDerivatives, &d.dependentSpeedDerivatives,
                       &d.independentSpeeds, &d.independentSpeedDerivatives,
                       &d.independentAndAuxiliarySpeeds, &d.independentAndAuxiliarySpeedDerivatives}) {
    EmptyList(*list);
  }
}

Symbol* GetGeneralizedSpeedsOrDerivatives(bool speeds) {
  return speeds ? &gDynamicSystem.speeds : &gDynamicSystem.speedDerivatives;
}

Symbol* GetAuxiliarySpeedsOrDerivatives(bool speeds) {
  return speeds ? &gDynamicSystem.auxiliarySpeeds : &gDynamicSystem.auxiliarySpeedDerivatives;
}

Symbol* GetDependentSpeedsOrDerivatives(bool speeds) {
  return speeds ? &gDynamicSystem.dependentSpeeds : &gDynamicSystem.dependentSpeedDerivatives;
}

Symbol* GetIndependentSpeedsOrDerivatives(bool speeds) {
  DynamicSystem& d = gDynamicSystem;
  // Registration order is kept, because the cells are taken in the order of the full list.
  return speeds ? Rebuild(d.independentSpeeds, d.speeds, d.auxiliarySpeeds, d.dependentSpeeds, nullptr)
                : Rebuild(d.independentSpeedDerivatives, d.speedDerivatives, d.auxiliarySpeedDerivatives,
                          d.dependentSpeedDerivatives, nullptr);
}

Symbol* GetIndependentAndAuxiliarySpeedsOrDerivatives(bool speeds) {
  DynamicSystem& d = gDynamicSystem;
  // The auxiliary speeds are appended after the filtered ones, in their own order.
  return speeds ? Rebuild(d.independentAndAuxiliarySpeeds, d.speeds, d.auxiliarySpeeds, d.dependentSpeeds,
                          &d.auxiliarySpeeds)
                : Rebuild(d.independentAndAuxiliarySpeedDerivatives, d.speedDerivatives,
                          d.auxiliarySpeedDerivatives, d.dependentSpeedDerivatives, &d.auxiliarySpeedDerivatives);
}

bool HasConstrainedSpeeds() {
  return !IsEmptyList(gDynamicSystem.auxiliarySpeeds) || !IsEmptyList(gDynamicSystem.dependentSpeeds);
}

// Answers false for every name and command and prints nothing.
bool CheckGeneralizedVariableClash(const char*, const char*) { return false; }
