// The intermediate variables themselves: reuse of an existing one for an equal value, naming
// and numbering, and the assignment that defines a new one. Only intermediate variables are
// reused, and only while they hold what AutoZee gave them: a result that came out equal to a
// user's name's value must not become that name, or it would follow the name's next value.
#include <string>

#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/calculus/zee_index.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_order.h"

Symbol* FindOrCreateZeeVariable(const ExprNode* expression, const char* name) {
  if (!expression) return nullptr;
  // One walk gives both the kind the value makes (from the highest kind letter in it, which
  // the key holds) and the key the stored values are looked up by.
  const ExprKey key = ComputeExprKey(expression, nullptr);
  const char kind = GetKindForAssignedExpression(static_cast<char>(key.highestKind));
  if (Symbol* existing = FindSymbolWithValue(expression, kind, key)) return existing;
  Symbol* z = nullptr;
  if (name && *name && !FindSymbol(name, false, false)) {
    z = FindOrCreateSymbol(kind, name);
  } else {
    // Numbers already taken by a user's Symbol named z<n> are skipped.
    uint32_t n = static_cast<uint32_t>(GetZeeVariableCount()) + 1;
    while (FindSymbol(("z" + std::to_string(n)).c_str(), false, false)) ++n;
    z = CreateZeeVariableNumbered(kind, n);
  }
  if (!z) return nullptr;
  const std::string display = GetSymbolName(*z);
  ExprNode* value = CopyExpression(expression, nullptr).first;
  if (!AssignSymbolValue(*z, value, display.c_str())) return nullptr;
  z->zeeMadeValue = 1;
  NoteStoredValue(*z);
  return z;
}
