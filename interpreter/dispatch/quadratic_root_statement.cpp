#include "interpreter/dispatch/quadratic_root_statement.h"

#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/assignment/assign.h"
#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/builtins/builtin_recognisers.h"
#include "symbolic/builtins/polynomial_builtins.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/scanner/expression_text.h"
#include "symbolic/solve/polynomial_roots.h"

namespace {

bool IsDtForm(const char* name) {
  return MatchKeyword(name, "SolveQuadraticPositiveRootDt") || MatchKeyword(name, "SolveQuadraticNegativeRootDt");
}

// Asked after the statement's name was recognised, with its notes: quietly.
bool IsPositiveForm(const char* name) {
  const QuietMessagesScope quiet;
  return RecogniseKeyword(kSolveQuadraticPositiveRootNames, name) || MatchKeyword(name, "SolveQuadraticPositiveRootDt");
}

// lhs - rhs of an equation text (the text alone when it holds no '='), multiplied out.
ExprNode* EvaluateEquation(const char* equation) {
  std::string text = equation;
  std::string expression = text;
  char compound = 0;
  if (const char* equals = FindAssignment(text.c_str(), &compound)) {
    const size_t at = static_cast<size_t>(equals - text.c_str());
    const size_t leftEnd = compound == ':' ? at - 1 : at;
    expression = "(" + text.substr(0, leftEnd) + ")-(" + text.substr(at + 1) + ")";
  }
  // Multiplied out, so that a factored form (x*(x-2) - 3) still shows its coefficients.
  expression = "Expand(" + expression + ")";
  std::vector<char> buffer(expression.c_str(), expression.c_str() + expression.size() + 1);
  char kind = 0;
  return EvaluateExpressionText(buffer.data(), false, true, &kind, 'M', ReportMode::kFull);
}

// The root of the two (the one with the negative square root first) that the name asks for.
// The roots are found as the function form finds them: leading zero coefficients are dropped
// with a note, so that an equation linear in x still has its one root.
ExprNode* ChooseRoot(const char* name, const ExprNode* polynomial, Symbol& x) {
  Symbol* coefficients = GetPolynomialCoefficients(name, polynomial, x, 2);
  if (!coefficients) return nullptr;
  const std::string xName = GetSymbolName(x);
  Symbol* roots = PolynomialRoots(*coefficients, name, xName.c_str());
  if (!roots) {
    PrintMessage("077", {name});
    return nullptr;
  }
  if (CountMatrixCells(*roots) == 1) return roots->value.cells[0];
  return GetMatrixElement(*roots, IsPositiveForm(name) ? 1 : 0, 0);
}

}  // namespace

bool IsQuadraticRootStatementName(const char* name) {
  return RecogniseKeyword(kSolveQuadraticPositiveRootNames, name) ||
         RecogniseKeyword(kSolveQuadraticNegativeRootNames, name) || IsDtForm(name);
}

uint8_t ExecuteSolveQuadraticRootDt(const char* name, unsigned count, const char* equation, const char* symbolName) {
  if (count != 2) return PrintMessage("187", {name});
  Symbol* x = FindSymbol(symbolName, false, false);
  if (!x) return PrintMessage("180", {symbolName, name});
  const bool dt = IsDtForm(name);
  Symbol* derivative = GetDerivativeSymbol(*x);
  const std::string xName = GetSymbolName(*x);
  if (dt && !derivative) return PrintMessage("300", {xName.c_str()});

  ExprNode* polynomial = EvaluateEquation(equation);
  if (!polynomial) return 0;
  ExprNode* root = ChooseRoot(name, polynomial, *x);
  if (!root) return 0;
  if (!ShowOrAssignResult(xName.c_str(), root, 'M', kAssignNotDifferentiating, true)) return 0;

  if (!dt) {
    if (derivative) {
      const std::string derivativeName = GetSymbolName(*derivative);
      std::string suggestion = derivativeName + " = Dt(" + xName + ")";
      if (GetDerivativeSymbol(*derivative)) suggestion = "SetDt( " + suggestion + " )";
      PrintMessage("301", {name, xName.c_str(), suggestion.c_str()});
    }
    return 1;
  }
  // The time derivative of the equation is linear in x': its root is x'. In it x stands for
  // the unknown it was, not for the root it now holds (a number, whose rate is 0).
  ExprNode* differentiated;
  {
    const ScopedValue<ExprNode*> unknown(x->value.expr, nullptr);
    differentiated = DifferentiateWithRespectToTime(polynomial);
  }
  if (!differentiated) return 253;
  Symbol* linear = GetPolynomialCoefficients(name, differentiated, *derivative, 1);
  if (!linear) return 253;
  ExprNode* rate = SolveLinearPolynomial(GetMatrixElement(*linear, 0, 0), GetMatrixElement(*linear, 1, 0));
  if (!rate) return 253;
  const std::string derivativeName = GetSymbolName(*derivative);
  return ShowOrAssignResult(derivativeName.c_str(), rate, 'M', kAssignNotDifferentiating, true) ? 1 : 253;
}
