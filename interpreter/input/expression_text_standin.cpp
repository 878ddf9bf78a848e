// Stand-in until the expression scanner lands: the evaluation entry of the scanner's
// interface, over the argument lists' stand-in (numbers and single names).
#include "interpreter/arguments/expression_standin.h"
#include "symbolic/scanner/expression_text.h"

ExprNode* EvaluateExpressionText(char* text, bool copyFirst, bool simplify, char* kindOut, char expectedKind,
                                 ReportMode reportMode) {
  return EvaluateExpressionText(text, copyFirst, simplify, kindOut, expectedKind, static_cast<int>(reportMode));
}
