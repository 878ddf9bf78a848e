/*
 * Builds the Taylor coefficients one derivative at a time. Each pass differentiates the previous
 * simplified derivative and simplifies a copy of it. It then substitutes through a one-cell list
 * that holds only the variable, simplifies again and divides by the running factorial. The next
 * derivative always starts from the simplified form, not from the substituted value, so
 * substitution never feeds back into later derivatives.
 */
#include "symbolic/solve/taylor_coefficients.h"

#include <string>

#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/matrix/symbolic_matrix.h"

Symbol* TaylorSeriesCoefficients(Symbol& variable, const ExprNode* expression, unsigned order, bool reversed) {
  // A break leaves the cells not yet reached as NewMatrix made them, so the column can come back
  // partly filled.
  Symbol* column = NewMatrix(order + 1, 1);
  Symbol* about = NewMatrix(1, 1);
  about->value.cells[0] = NewSymbolNode(&variable);
  const std::string name = GetSymbolName(variable);
  const ExprNode* derivative = expression;
  // Running k! as a double: 1, 1, 2, 6 for k = 0 to 3. It is applied only from k = 2, because 0!
  // and 1! are 1.
  double factorial = 1.0;
  for (unsigned k = 0; k <= order; ++k) {
    if (k > 0) {
      // A zero derivative stays zero without calling Differentiate. For x^2, every cell after k =
      // 2 is filled with the zero node at no cost.
      derivative = IsZeroCell(derivative) ? GetZeroNode() : Differentiate(derivative, &variable, nullptr, 0, false, false);
      if (!derivative) {
        PrintMessage("287", {name.c_str()});
        break;
      }
      factorial *= k;
    }
    ExprNode* value = IsZeroCell(derivative) ? GetZeroNode() : SimplifyDeep(CopyExpression(derivative, nullptr).first);
    if (!value) {
      PrintMessage("246");
      break;
    }
    // The next derivative is taken from the simplified form, which stays small.
    derivative = IsZeroCell(value) ? GetZeroNode() : CopyExpression(value, nullptr).first;
    if (!IsZeroCell(value)) {
      // A failed substitution ends the whole call with null, unlike the simplification failures,
      // which break and return the partial column.
      value = SubstituteSymbolValues(value, SubstitutionMode::kListedKeepMarks, about, nullptr);
      if (!value) {
        PrintMessage("238");
        PrintMessage("308", {name.c_str()});
        return nullptr;
      }
      value = SimplifyByKind(value, GetExpressionType(value));
      if (!value) {
        PrintMessage("246");
        break;
      }
    }
    // For x^3 at order 3, k = 3 gives the derivative 6, factorial 6 and value 6 * (1/6) = 1.
    if (k >= 2 && !IsZeroCell(value)) {
      value = SimplifyByKind(MultiplyInfixExpressionByNumber(value, 1.0 / factorial), kTypeScalar);
      if (!value) {
        PrintMessage("246");
        break;
      }
    }
    // Reversed stores the highest order first: at order 2, the k = 0 coefficient goes to cell 2.
    column->value.cells[reversed ? order - k : k] = IsZeroCell(value) ? GetZeroNode() : value;
  }
  return column;
}
