// AutoRhs substitution of constrained speeds.
#include "mechanics/equations/auto_rhs.h"

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "symbolic/expr/expr_predicates.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/simplifier.h"

namespace {

bool IsListed(const Symbol& s, const Symbol& list) {
  // An index of 0 means the symbol is absent, and an empty list never lists anything.
  return !IsEmptyList(list) && FindSymbolIndexInMatrix(s, list) != 0;
}

// Replaces the qualifying references in place; true when any was replaced.
bool ReplaceConstrainedSpeedReferences(ExprNode* list, int level) {
  const Settings& settings = GetSettings();
  // With AutoRhs off, or at a level below 2, nothing is replaced.
  if (settings.autoRhs == kOff || level < 2) return false;
  // When restricted, only auxiliary speeds and their derivatives qualify, and with no auxiliary
  // speeds nothing is done.
  const bool restricted = settings.legacyDefaults || HasConstrainedSpeeds();
  const Symbol& auxiliary = *GetAuxiliarySpeedsOrDerivatives(true);
  const Symbol& auxiliaryDerivatives = *GetAuxiliarySpeedsOrDerivatives(false);
  if (restricted && IsEmptyList(auxiliary)) return false;
  bool replaced = false;
  for (ExprNode* node = list; node; node = node->next) {
    if (node->kind < kNodeSymbolFirst || node->kind >= kNodeMatrix) continue;
    Symbol* s = GetNodeSymbol(node);
    if (!s) continue;
    const ExprNode* value = GetSymbolValue(*s);
    // Only a value that is a single node can overwrite this one node in place.
    if (!value || value->next) continue;
    bool qualifies;
    if (s->kind == 'D') {
      qualifies = !restricted || IsListed(*s, auxiliary);
    } else if (s->kind == 'I') {
      // Speed derivatives ('I') qualify only from level 6.
      qualifies = level >= 6 && (!restricted || IsListed(*s, auxiliaryDerivatives));
    } else {
      qualifies = false;
    }
    if (!qualifies) continue;
    // CopyNodeValue overwrites the whole node, so the link to the rest of the list is saved and
    // restored.
    ExprNode* next = node->next;
    CopyNodeValue(node, value);
    node->next = next;
    replaced = true;
  }
  return replaced;
}

}  // namespace

ExprNode* ApplyAutoRhs(ExprNode* value, int level, char zeeClass, bool force) {
  if (!value) return nullptr;
  const uint64_t mark = GetNodeArenaMark();
  if (IsZeroSentinel(value)) return value;
  const bool replaced = ReplaceConstrainedSpeedReferences(value, level);
  // When nothing was replaced and force is not set, the value is returned without simplification.
  if (!replaced && !force) return value;
  ExprNode* result = SimplifyByExpressionType(value, zeeClass, false);
  if (!result) return nullptr;
  return CompactExpression(result, mark);
}

bool ApplyAutoRhsToMatrix(Symbol& matrix) {
  for (uint64_t i = 0; i < CountMatrixCells(matrix); ++i) {
    // Each cell has its own arena guard, so the result is made persistent before the guard
    // releases its scratch nodes.
    const NodeArenaMarkGuard mark;
    ExprNode* cell = matrix.value.cells[i];
    if (!cell) continue;
    ExprNode* result = ApplyAutoRhs(CopyExpression(cell, nullptr).first, 6, 'I', true);
    if (!result) return false;
    // The old cell is freed only after its result succeeds. On a failure that cell is left as it
    // was, while earlier cells are already replaced.
    FreeMatrixCell(matrix, i);
    matrix.value.cells[i] = MakePersistentExpression(result);
  }
  return true;
}
