// Stand-in until numeric evaluation lands: expressions of numbers and constants with
// numeric values are evaluated; anything else is reported as not available yet.
#include "symbolic/numeric/numeric_value.h"

#include "interpreter/messages/print_message.h"
#include "symbolic/expr/expr_predicates.h"

double EvaluateNumericValue(const ExprNode* list) {
  const double value = EvaluateToConstantNumber(list, nullptr);
  if (value == kNotANumberMarker) PrintMessage("965", {"numeric evaluation"});
  return value;
}
