/*
 * Registers Symbols in a role (generalized speed, speed derivative, coordinate or specified) by
 * storing them in a target list and, for the two speed roles, rewriting their kinds.
 * SetGeneralizedSpeedOrCoordinate parses the names into a matrix and checks each Symbol with
 * CheckListedSymbol. Only when all pass does it call SetVariableRoleKinds, which stores the list
 * through StoreList. For speeds it also gathers each speed's derivative Symbol and registers those
 * in the speed-derivative list. Assignable lists get heap-owned cell copies, while the
 * dynamic-system lists get arena reference nodes.
 */
#include "interpreter/symbols/generalized_variables.h"

#include <string>
#include <vector>

#include "interpreter/arguments/assignment_list.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "symbolic/calculus/partial_derivative_store.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

// The kind a Symbol takes in a speed role, or 0 when it cannot take it.
char KindForRole(char kind, char role) {
  // A constant, specified or variable kind maps to its speed kind, and a kind that is already a
  // speed kind stays. Any other kind gives 0, which callers read as a refusal.
  if (role == kRoleSpeed) {
    if (IsConstantKind(kind)) return kKindSpeedFromConstant;
    if (IsPlainSpecifiedKind(kind)) return kKindSpeedFromSpecified;
    if (IsPlainVariableKind(kind)) return kKindSpeedFromVariable;
    return IsGeneralizedSpeedKind(kind) ? kind : 0;
  }
  // There is no mapping from a constant here, so a constant gives 0 in the derivative role.
  if (role == kRoleSpeedDerivative) {
    if (IsPlainSpecifiedKind(kind)) return kKindSpeedDtFromSpecified;
    if (IsPlainVariableKind(kind)) return kKindSpeedDtFromVariable;
    return IsGeneralizedAccelerationKind(kind) ? kind : 0;
  }
  // Any other role keeps the kind; ChangesKinds limits the rewriting to the two speed roles.
  return kind;
}

bool ChangesKinds(char role) { return role == kRoleSpeed || role == kRoleSpeedDerivative; }

// A persistent copy of a list cell: a reference node, or the shared zero node.
ExprNode* PersistentCell(const ExprNode* cell) {
  // A cell that names no single Symbol, such as a number, becomes the shared zero node.
  Symbol* s = GetSingleReferencedSymbol(cell);
  return s ? MakePersistentSymbolReferenceNode(*s) : GetZeroNode();
}

// ZEE_NOT and the S-function inputs are matrices the user may also assign: their cell array
// and cells are heap blocks of their own, as those of every assigned matrix, so that an
// assignment or a release frees them. The lists of the dynamic system live in the
// persistent arena.
bool IsAssignableList(const Symbol& list) { return &list == GetZeeNotSymbol() || &list == GetSFunctionInputList(); }

void StoreList(Symbol& target, bool replace, const Symbol& newList) {
  const bool heap = IsAssignableList(target);
  // A target without a cell array counts as empty.
  const uint64_t old = target.value.cells ? CountMatrixCells(target) : 0;
  // Appending keeps all old cells by pointer; replacing keeps none.
  const uint64_t kept = replace ? 0 : old;
  const uint64_t added = CountMatrixCells(newList);
  ExprNode** cells = heap ? AllocateMatrixStorageFromHeap(kept + added) : AllocateMatrixStorageFromObjectArena(kept + added);
  for (uint64_t i = 0; i < kept; ++i) cells[i] = target.value.cells[i];
  for (uint64_t i = 0; i < added; ++i) {
    const ExprNode* cell = newList.value.cells[i];
    // In the heap case a cell that is not a single Symbol reference is stored as the zero node,
    // which MakePersistentExpression returns unchanged.
    cells[kept + i] = heap ? MakePersistentExpression(cell && GetSingleReferencedSymbol(cell) ? cell : GetZeroNode())
                           : PersistentCell(cell);
  }
  if (heap && target.value.cells) {
    // Replacing 3 cells by 2 frees old cells 0 to 2 and then the old array. Appending 2 to 3 frees
    // no cell, because kept equals old, and frees only the old array, whose cells now belong to
    // the new one.
    for (uint64_t i = kept; i < old; ++i) FreeMatrixCell(target, i);
    FreeMatrixElementArray(target);
  }
  SetMatrixStorage(target, cells, static_cast<uint32_t>(kept + added), 1);
}

std::string NameOf(const Symbol& s) { return GetSymbolName(s); }

// Example: "x''" becomes "x".
std::string WithoutPrimes(std::string name) {
  while (!name.empty() && name.back() == '\'') name.pop_back();
  return name;
}

unsigned CountTrailingPrimes(const std::string& name) {
  unsigned n = 0;
  // Only the primes at the end count: "u''" gives 2, "u'x" gives 0.
  for (auto it = name.rbegin(); it != name.rend() && *it == '\''; ++it) ++n;
  return n;
}

bool IsSetCoordinateCommand(const char* command) {
  // The pointers are compared, so only the keyword constants themselves match, not an equal string
  // from elsewhere.
  return command == kSetGeneralizedCoordinate || command == kResetGeneralizedCoordinate;
}
bool IsSetSpeedCommand(const char* command) {
  return command == kSetGeneralizedSpeed || command == kResetGeneralizedSpeed;
}

// The checks of one listed Symbol; false after its message.
bool CheckListedSymbol(const Symbol& s, const Symbol& target, const char* command, bool reset, char role,
                       bool derivativesRequired) {
  const std::string name = NameOf(s);
  // A Symbol already in the target is refused unless the list is being reset. The set commands
  // name their reset form in message 384; other commands get 390.
  if (!reset && FindSymbolIndexInMatrix(s, target)) {
    if (IsSetCoordinateCommand(command)) {
      return PrintMessage("384", {name.c_str(), command, kResetGeneralizedCoordinate});
    }
    if (IsSetSpeedCommand(command)) return PrintMessage("384", {name.c_str(), command, kResetGeneralizedSpeed});
    return PrintMessage("390", {name.c_str(), command, "listed"});
  }
  if (IsIndependentVariableSymbol(s)) return PrintMessage("510", {name.c_str(), command});
  if (IsImaginaryUnit(s)) return PrintMessage("509", {name.c_str(), command});
  if (role == kRoleSpeed && !KindForRole(s.kind, kRoleSpeed)) {
    return PrintMessage("512", {name.c_str(), command, kVariable});
  }
  if (role == kRoleSpecified && !IsSpecifiedKind(s.kind)) {
    return PrintMessage("512", {name.c_str(), command, kSpecified});
  }
  // Every speed or coordinate must match the reference in having a derivative Symbol: 404 when it
  // has one that is not required, 405 when one is missing.
  if (role == kRoleSpeed || role == kRoleCoordinate) {
    const bool hasDerivative = GetDerivativeSymbol(s) != nullptr;
    if (hasDerivative != derivativesRequired) {
      return PrintMessage(hasDerivative ? "404" : "405", {command, name.c_str()});
    }
    if (CheckGeneralizedVariableClash(name.c_str(), command)) return false;
  }
  const unsigned primes = CountTrailingPrimes(name);
  const std::string primitive = WithoutPrimes(name);
  // The prime and value messages only warn: the Symbol is still accepted and true is returned.
  if (role == kRoleCoordinate && primes > 0) PrintMessage("407", {primitive.c_str(), kSetGeneralizedCoordinate});
  if (role == kRoleSpeed && primes >= 2) PrintMessage("408", {primitive.c_str(), kSetGeneralizedSpeed});
  if (SymbolHasValue(s)) PrintMessage("403", {command, name.c_str()});
  return true;
}

}  // namespace

bool SetVariableRoleKinds(Symbol& targetList, bool reset, const Symbol& newList, char role) {
  const uint64_t n = CountMatrixCells(newList);
  // Every Symbol is checked before anything is stored, so an unsuitable one leaves the target list
  // and all kinds unchanged.
  if (ChangesKinds(role)) {
    for (uint64_t i = 0; i < n; ++i) {
      const Symbol* s = GetMatrixCellSymbol(newList, i);
      if (s && !KindForRole(s->kind, role)) {
        PrintLiteralMessage("\n\nInternal program error: Please contact us.\n");
        PrintLiteralMessage("Wrong parameter being set as a generalized speed.\n\\p");
        return false;
      }
    }
  }
  // firstNew is where the newly stored cells begin: 0 on reset or for an empty target, which makes
  // StoreList replace. Example: appending 3 speeds to 2 gives 2, so cells 2 to 4 are rewritten.
  const uint64_t firstNew = reset || IsEmptyList(targetList) ? 0 : CountMatrixCells(targetList);
  StoreList(targetList, firstNew == 0, newList);
  if (!ChangesKinds(role)) return true;
  for (uint64_t i = firstNew; i < CountMatrixCells(targetList); ++i) {
    ExprNode* cell = targetList.value.cells[i];
    Symbol* s = GetSingleReferencedSymbol(cell);
    if (!s) continue;
    s->kind = KindForRole(s->kind, role);
    // The cell node's kind is made to mirror the Symbol's new kind.
    cell->kind = static_cast<uint8_t>(s->kind);
  }
  return true;
}

ExprNode* SetGeneralizedSpeedOrCoordinate(Symbol& targetList, const char* command, char* arguments, unsigned count,
                                          bool reset, char role) {
  // A reset may have no names; it then stores a list holding one zero cell, and the speed
  // derivatives are emptied.
  if (count == 0 && !reset) {
    PrintMessage("187", {command});
    return nullptr;
  }
  // Once auxiliary or dependent speeds exist, speeds and coordinates can no longer be changed.
  if ((role == kRoleSpeed || role == kRoleCoordinate) && HasConstrainedSpeeds()) {
    PrintMessage("393", {command});
    return nullptr;
  }
  Symbol* list;
  if (count == 0) {
    list = NewMatrix(1, 1);
    list->value.cells[0] = GetZeroNode();
  } else {
    AssignmentListRequest request;
    request.kindWanted = kTypeScalar;
    list = ParseAssignmentList(command, arguments, count, request, nullptr);
    if (!list) {
      PrintMessage("181", {command});
      return nullptr;
    }
  }
  const uint64_t n = CountMatrixCells(*list);
  // The first Symbol decides whether all must have derivative Symbols, unless the list being
  // extended already decided it.
  const Symbol* reference = !reset && !IsEmptyList(targetList) ? GetMatrixCellSymbol(targetList, 0) : nullptr;
  if (!reference && n > 0) reference = GetMatrixCellSymbol(*list, 0);
  // Example: if the first Symbol has a derivative Symbol, every listed Symbol must have one.
  const bool derivativesRequired = reference && GetDerivativeSymbol(*reference) != nullptr;
  bool anyValue = false;
  std::vector<ExprNode*> derivatives;
  for (uint64_t i = 0; i < n; ++i) {
    Symbol* s = GetMatrixCellSymbol(*list, i);
    // Cells that are not single Symbol references are skipped without a message.
    if (!s) continue;
    // The first Symbol that fails stops the command before any list or kind has changed.
    if (!CheckListedSymbol(*s, targetList, command, reset, role, derivativesRequired)) return nullptr;
    anyValue = anyValue || SymbolHasValue(*s);
    if (role == kRoleSpeed) {
      if (Symbol* d = GetDerivativeSymbol(*s)) derivatives.push_back(MakeSymbolReferenceNode(*d));
    }
  }
  // The stored partial derivatives are cleared on reset or when a new speed carries a value.
  if (reset || (role == kRoleSpeed && anyValue)) ClearStoredDerivatives(StoredDerivativesReset::kPartialsOnly);
  Symbol* derivativeList = nullptr;
  if (role == kRoleSpeed) {
    // The derivatives follow the order of the speeds that have them.
    derivativeList = NewMatrix(static_cast<uint32_t>(derivatives.size()), 1);
    for (size_t i = 0; i < derivatives.size(); ++i) derivativeList->value.cells[i] = derivatives[i];
    // Every derivative must be able to take its kind before anything changes.
    for (size_t i = 0; i < derivatives.size(); ++i) {
      // This check means the later SetVariableRoleKinds call for the derivatives passes its own
      // check.
      if (!KindForRole(derivatives[i]->GetSymbol()->kind, kRoleSpeedDerivative)) {
        const std::string name = NameOf(*derivatives[i]->GetSymbol());
        PrintMessage("512", {name.c_str(), command, kVariable});
        return nullptr;
      }
    }
  }
  if (!SetVariableRoleKinds(targetList, reset, *list, role)) return nullptr;
  // Derivatives are stored when any were gathered; a reset with none replaces the derivative list
  // with an empty one.
  if (derivativeList && (derivativeList->rows > 0 || reset)) {
    SetVariableRoleKinds(*GetGeneralizedSpeedsOrDerivatives(false), reset, *derivativeList, kRoleSpeedDerivative);
  }
  // On success the caller gets a reference to the target list, not to the parsed list.
  return MakeSymbolReferenceNode(targetList);
}
