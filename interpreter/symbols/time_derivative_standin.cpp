// Stand-in until time differentiation and assignment land. Only the forms whose derivative
// needs no expression arithmetic are differentiated: a number and a single Symbol reference.
#include "interpreter/symbols/time_derivative_standin.h"

#include "interpreter/symbols/persistent_expression_standin.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "interpreter/symbols/zero_node_standin.h"

ExprNode* DifferentiateCopyWithRespectToTime(const ExprNode* expression) {
  if (!expression || expression->next) return nullptr;
  if (expression->kind == kNodeNumber) return GetZeroNode();
  if (Symbol* s = GetSingleReferencedSymbol(expression)) return GetTimeDerivativeNode(*s);
  return nullptr;
}

ExprNode* ConfirmAndAssignSymbol(Symbol& symbol, ExprNode* value, int) {
  if (!value) return nullptr;
  FreePersistentExpression(symbol.value.expr);
  symbol.value.expr = MakePersistentExpression(value);
  symbol.valueClass = 0;
  return symbol.value.expr;
}
