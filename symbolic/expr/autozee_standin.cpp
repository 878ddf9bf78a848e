// Stand-in until AutoZee lands: results are simplified but get no intermediate variables.
#include "symbolic/expr/autozee_standin.h"

#include "symbolic/expr/simplifier.h"

ExprNode* ApplyAutoZee(ExprNode* list, char) { return EvaluateAndSimplify(list); }

ExprNode* ApplyAutoZeeKeeping(ExprNode* list, char, const Symbol* keep) {
  return EvaluateAndSimplifyKeeping(list, keep);
}
