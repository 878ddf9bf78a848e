// The record of generalized coordinates and speeds and the lists derived from it.
#include "interpreter/symbols/dynamic_system.h"

#include <cstring>
#include <iterator>

#include "interpreter/keywords/keyword_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

// The single record that every getter below reads from or rebuilds.
DynamicSystem gDynamicSystem;
// Cells allocated for the two work arrays (they grow, never shrink).
uint64_t gWorkCapacity[2] = {0, 0};

// Builds a fresh matrix Symbol with zero rows and the given column count. The coordinate and speed
// lists use one column and the two work arrays use zero.
void EmptyList(Symbol& list, uint32_t cols) {
  ConstructSymbol(list, kKindMatrix);
  list.rows = 0;
  list.cols = cols;
}

// A list that IsEmptyList calls empty counts as zero rows, whatever its rows field holds.
uint32_t Rows(const Symbol& list) { return IsEmptyList(list) ? 0 : list.rows; }

// A null Symbol, or any Symbol checked against an empty list, is never listed. A nonzero index
// counts as found.
bool Listed(const Symbol* s, const Symbol& list) {
  return s && Rows(list) > 0 && FindSymbolIndexInMatrix(*s, list) != 0;
}

// The cells of `all` whose Symbols are in neither exclusion list, then the cells of `extra`
// when given. Storage is reused when the length is unchanged and is the target's own; with
// nothing excluded and nothing added the target shares the source's storage.
Symbol* Rebuild(Symbol& target, const Symbol& all, const Symbol& ex1, const Symbol& ex2, const Symbol* extra) {
  // The first pass only counts the cells kept, so the length is known before storage is chosen.
  // For example, with speeds u1 u2 u3, auxiliary u3 and no dependent speeds, kept is 2. Adding the
  // auxiliary list as extra gives n = 3 in the order u1 u2 u3.
  const uint32_t nAll = Rows(all);
  const uint32_t nExtra = extra ? Rows(*extra) : 0;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < nAll; ++i) {
    const Symbol* s = GetMatrixCellSymbol(all, i);
    if (!Listed(s, ex1) && !Listed(s, ex2)) ++kept;
  }
  const uint32_t n = kept + nExtra;
  if (n == 0) {
    EmptyList(target, 1);
    return &target;
  }
  // When nothing is removed and nothing is added, the target points straight at the source's cells
  // and nothing is copied.
  if (kept == nAll && nExtra == 0) {
    SetMatrixStorage(target, all.value.cells, n, 1);
    return &target;
  }
  // If the target's storage is any input's storage, writing into it would overwrite cells that are
  // still being read, so it is not reused.
  const bool shared = target.value.cells == all.value.cells || target.value.cells == ex1.value.cells ||
                      target.value.cells == ex2.value.cells || (extra && target.value.cells == extra->value.cells);
  // The target's storage is reused only when it is its own and already has exactly n rows.
  // Otherwise cells come from the object arena.
  ExprNode** cells = target.value.cells && !shared && target.rows == n ? target.value.cells
                                                                          : AllocateMatrixStorageFromObjectArena(n);
  uint32_t k = 0;
  for (uint32_t i = 0; i < nAll; ++i) {
    const Symbol* s = GetMatrixCellSymbol(all, i);
    if (!Listed(s, ex1) && !Listed(s, ex2)) cells[k++] = all.value.cells[i];
  }
  for (uint32_t i = 0; i < nExtra; ++i) cells[k++] = extra->value.cells[i];
  SetMatrixStorage(target, cells, n, 1);
  return &target;
}

// Sizes a work array to GetSpeedArraySize, growing capacity to at least double. For example,
// capacity 3 and n 4 grow to 6, while capacity 3 and n 10 grow to 10. Old contents are not copied,
// and storage that is already large enough is kept without being cleared.
ExprNode** GrowWorkArray(Symbol& array, uint64_t& capacity) {
  const uint32_t n = GetSpeedArraySize();
  if (n > capacity || !array.value.cells) {
    const uint64_t grown = n > 2 * capacity ? n : 2 * capacity;
    // When both n and capacity are 0 but no cells exist, a single cell is allocated so value.cells
    // is never null afterwards.
    ExprNode** cells = AllocateMatrixStorageFromObjectArena(grown ? grown : 1);
    for (uint64_t i = 0; i < (grown ? grown : 1); ++i) cells[i] = nullptr;
    capacity = grown ? grown : 1;
    array.value.cells = cells;
  }
  array.kind = kKindMatrix;
  array.rows = n;
  // An array of zero rows gets zero columns.
  array.cols = n ? 1 : 0;
  return array.value.cells;
}

// A new column of the derivative Symbols of the list's cells; null when the list is empty or
// none has one. report: message 524 when a cell has no derivative Symbol.
Symbol* MakeDerivativeList(const Symbol* list, bool report) {
  // A null or empty list gives null. Because of this, GetCoordinateSecondDerivatives gets null
  // when the first step fails.
  if (!list || Rows(*list) == 0) return nullptr;
  Symbol* result = NewMatrix(list->rows, 1);
  // The result may come back with fewer rows than it was created with. Message 524 is printed
  // before the zero-row check, so it can appear even when the answer is null.
  bool complete = MakeDerivativeSymbolMatrix(*result, *list);
  if (!complete && report) PrintMessage("524", {"GeneralizedCoordinate"});
  if (result->rows == 0) return nullptr;
  return result;
}

bool IsCoordinateCommand(const char* command) {
  // The command words are compared by address with the keyword constants.
  return command == kSetGeneralizedCoordinate || command == kResetGeneralizedCoordinate;
}
bool IsSpeedCommand(const char* command) {
  return command == kSetGeneralizedSpeed || command == kResetGeneralizedSpeed;
}

}  // namespace

DynamicSystem& GetDynamicSystem() { return gDynamicSystem; }

// Empties every list and forgets the work arrays and coefficients.
void InitializeDynamicSystem() {
  DynamicSystem& d = gDynamicSystem;
  for (Symbol* list : {&d.coordinates, &d.speeds, &d.independentSpeeds, &d.auxiliarySpeeds, &d.dependentSpeeds,
                       &d.independentAndAuxiliarySpeeds, &d.speedDerivatives, &d.independentSpeedDerivatives,
                       &d.auxiliarySpeedDerivatives, &d.dependentSpeedDerivatives,
                       &d.independentAndAuxiliarySpeedDerivatives}) {
    EmptyList(*list, 1);
  }
  EmptyList(d.partialVelocities, 0);
  EmptyList(d.generalizedForces, 0);
  // Zero capacities make the next GrowWorkArray allocate fresh storage.
  gWorkCapacity[0] = gWorkCapacity[1] = 0;
  d.auxiliaryCoefficients = nullptr;
  d.dependentCoefficients = nullptr;
  d.compactedSumNodes = 0;
  // Swapping with an empty vector frees the storage, which clear would keep.
  std::vector<SumEnd>().swap(d.sumEnds);
}

void ReleaseDynamicSystem() {
  // Everything the record points to lives in the persistent arena: emptying the lists and
  // forgetting the arrays is enough. Then each Symbol of the record goes, last first.
  InitializeDynamicSystem();
  DynamicSystem& d = gDynamicSystem;
  Symbol* symbols[] = {&d.coordinates,
                       &d.speeds,
                       &d.independentSpeeds,
                       &d.auxiliarySpeeds,
                       &d.dependentSpeeds,
                       &d.independentAndAuxiliarySpeeds,
                       &d.speedDerivatives,
                       &d.independentSpeedDerivatives,
                       &d.auxiliarySpeedDerivatives,
                       &d.dependentSpeedDerivatives,
                       &d.independentAndAuxiliarySpeedDerivatives,
                       &d.partialVelocities,
                       &d.generalizedForces};
  // The record's Symbols are destroyed in reverse order of the list above.
  for (auto it = std::rbegin(symbols); it != std::rend(symbols); ++it) {
    (*it)->inputValueText = nullptr;
    (*it)->unitsText = nullptr;
    DestroySymbol(**it);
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

// Role 0 gives all speed derivatives, 1 the auxiliary ones and 2 the dependent ones. Any other
// role gives null.
Symbol* GetSpeedDerivativesByRole(int role) {
  switch (role) {
    case 0: return &gDynamicSystem.speedDerivatives;
    case 1: return &gDynamicSystem.auxiliarySpeedDerivatives;
    case 2: return &gDynamicSystem.dependentSpeedDerivatives;
    default: return nullptr;
  }
}

// The independent list is rebuilt on every call as all speeds minus the auxiliary and dependent
// ones, so it follows later changes to those lists.
Symbol* GetIndependentSpeedsOrDerivatives(bool speeds) {
  DynamicSystem& d = gDynamicSystem;
  return speeds ? Rebuild(d.independentSpeeds, d.speeds, d.auxiliarySpeeds, d.dependentSpeeds, nullptr)
                : Rebuild(d.independentSpeedDerivatives, d.speedDerivatives, d.auxiliarySpeedDerivatives,
                          d.dependentSpeedDerivatives, nullptr);
}

// The independent speeds come first, followed by the auxiliary list.
Symbol* GetIndependentAndAuxiliarySpeedsOrDerivatives(bool speeds) {
  DynamicSystem& d = gDynamicSystem;
  return speeds ? Rebuild(d.independentAndAuxiliarySpeeds, d.speeds, d.auxiliarySpeeds, d.dependentSpeeds,
                          &d.auxiliarySpeeds)
                : Rebuild(d.independentAndAuxiliarySpeedDerivatives, d.speedDerivatives,
                          d.auxiliarySpeedDerivatives, d.dependentSpeedDerivatives, &d.auxiliarySpeedDerivatives);
}

Symbol* GetGeneralizedCoordinates(bool report) {
  if (Rows(gDynamicSystem.coordinates) > 0) return &gDynamicSystem.coordinates;
  // Message 450 is printed only when asked for. The answer is null whenever there are no
  // coordinates.
  if (report) PrintMessage("450", {"GeneralizedCoordinate"});
  return nullptr;
}

Symbol* GetCoordinateDerivatives(bool report) { return MakeDerivativeList(&gDynamicSystem.coordinates, report); }

Symbol* GetCoordinateSecondDerivatives(bool report) {
  // The derivative list of the derivative list. With report set, message 524 can come from each of
  // the two steps.
  return MakeDerivativeList(MakeDerivativeList(&gDynamicSystem.coordinates, report), report);
}

ExprNode** GetPartialVelocityArray() { return GrowWorkArray(gDynamicSystem.partialVelocities, gWorkCapacity[0]); }

ExprNode** GetGeneralizedForceArray() { return GrowWorkArray(gDynamicSystem.generalizedForces, gWorkCapacity[1]); }

uint32_t CountAllSpeeds() { return Rows(gDynamicSystem.speeds); }
uint32_t CountAuxiliarySpeeds() { return Rows(gDynamicSystem.auxiliarySpeeds); }
uint32_t CountDependentSpeeds() { return Rows(gDynamicSystem.dependentSpeeds); }
uint32_t CountNonDependentSpeeds() { return CountAllSpeeds() - CountDependentSpeeds(); }

uint32_t CountIndependentSpeeds(bool speeds) {
  const DynamicSystem& d = gDynamicSystem;
  if (speeds) return CountAllSpeeds() - CountDependentSpeeds() - CountAuxiliarySpeeds();
  const uint32_t all = Rows(d.speedDerivatives);
  const uint32_t excluded = Rows(d.dependentSpeedDerivatives) + Rows(d.auxiliarySpeedDerivatives);
  // This guard turns an excess of excluded derivatives into 0 instead of letting the unsigned
  // subtraction wrap. For example, 3 derivatives with 2 dependent and 2 auxiliary give 0.
  return all > excluded ? all - excluded : 0;
}

uint32_t CountCoordinates() { return Rows(gDynamicSystem.coordinates); }

uint32_t CountCoordinatesWithDerivative() {
  uint32_t n = 0;
  const Symbol& q = gDynamicSystem.coordinates;
  for (uint32_t i = 0; i < Rows(q); ++i) {
    const Symbol* s = GetMatrixCellSymbol(q, i);
    if (s && GetDerivativeSymbol(*s)) ++n;
  }
  return n;
}

// The larger of the two counts, so 2 speeds and 3 coordinates give 3.
uint32_t GetSpeedArraySize() {
  const uint32_t speeds = CountAllSpeeds();
  const uint32_t coordinates = CountCoordinates();
  return speeds > coordinates ? speeds : coordinates;
}

// True only when coordinates exist and not one of them has a derivative Symbol.
bool HasCoordinatesWithoutDerivatives() { return CountCoordinates() > 0 && CountCoordinatesWithDerivative() == 0; }

bool HasSpeedsButNoSpeedDerivatives() { return CountAllSpeeds() > 0 && Rows(gDynamicSystem.speedDerivatives) == 0; }

bool HasConstrainedSpeeds() { return CountAuxiliarySpeeds() > 0 || CountDependentSpeeds() > 0; }

bool ReportSpeedsAlreadyConstrained(const char* command) {
  if (!HasConstrainedSpeeds()) return false;
  PrintMessage("393", {command});
  return true;
}

// With speedForm, message 854 is printed when no speed is left outside the dependent list.
// Otherwise message 855 is printed for no coordinates, then 856 for none with a derivative. Only
// the first failing check prints.
bool ReportMissingGeneralizedVariables(bool speedForm) {
  if (speedForm) {
    if (CountNonDependentSpeeds() > 0) return false;
    PrintMessage("854");
    return true;
  }
  if (CountCoordinates() == 0) {
    PrintMessage("855");
    return true;
  }
  if (CountCoordinatesWithDerivative() == 0) {
    PrintMessage("856");
    return true;
  }
  return false;
}

bool CheckGeneralizedVariableClash(const char* name, const char* command) {
  const Symbol* s = name ? FindSymbol(name, false, false) : nullptr;
  if (!s) return false;
  const DynamicSystem& d = gDynamicSystem;
  // The command's own kind is excluded, so naming a coordinate in a coordinate command is not a
  // clash.
  const bool coordinate = !IsCoordinateCommand(command) && Listed(s, d.coordinates);
  const bool speed = !IsSpeedCommand(command) && Listed(s, d.speeds);
  if (!coordinate && !speed) return false;
  // When the name is both a coordinate and a speed, the message calls it a generalized coordinate.
  PrintMessage("390", {name, command, coordinate ? "a generalized coordinate" : "a generalized speed"});
  return true;
}
