// Stand-in until time differentiation lands. Only the forms whose derivative
// needs no expression arithmetic are differentiated: a number and a single Symbol reference.
#include "interpreter/symbols/time_derivative_standin.h"

#include "symbolic/expr/expr_copy.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "symbolic/expr/expr_nodes.h"

ExprNode* DifferentiateCopyWithRespectToTime(const ExprNode* expression) {
  if (!expression || expression->next) return nullptr;
  if (expression->kind == kNodeNumber) return GetZeroNode();
  if (Symbol* s = GetSingleReferencedSymbol(expression)) return GetTimeDerivativeNode(*s);
  return nullptr;
}
