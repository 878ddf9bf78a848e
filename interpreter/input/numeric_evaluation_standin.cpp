// Stand-in until numeric evaluation lands: an expression must already be a single number.
#include "interpreter/input/numeric_evaluation_standin.h"

#include "symbolic/expr/expr_predicates.h"

double EvaluateExpressionNumerically(ExprNode* expression, const Symbol*, const double*, const Symbol*, double,
                                     const char*) {
  if (!expression) return kNotANumberMarker;
  if (IsZeroExpression(expression)) return 0.0;
  if (!expression->next && expression->kind == kNodeNumber) return expression->Number();
  return kNotANumberMarker;
}
