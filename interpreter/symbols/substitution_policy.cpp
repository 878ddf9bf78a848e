// Stand-in until the substitution policy lands: assigned scalars whose value is a simpler
// kind are inlined, nothing else.
#include "interpreter/symbols/substitution_policy.h"

bool ShouldSubstituteValue(const Symbol& symbol) {
  const ExprNode* value = symbol.value.expr;
  if (symbol.kind == kKindMatrix || value == nullptr || value->next != nullptr) return false;
  const char v = static_cast<char>(value->kind);
  switch (symbol.kind) {
    case '6': case '8': case ';': case '=': case '?': case 'A': case 'E': case 'G': case 'J': case 'L':
      return v < symbol.kind;
    default:
      return false;
  }
}
