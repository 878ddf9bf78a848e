#include "symbolic/solve/lagrange_multipliers.h"

#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/assignment_list.h"
#include "interpreter/declarations/declare.h"
#include "interpreter/declarations/numbered_names.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/scanner/expression_text.h"

namespace {

constexpr char kMultiplierStem[] = "Lambda";

// A top-level "=" that is neither the first nor the last character, or a bracketed list
// holding one.
bool IsConstraintsArgument(const char* text) {
  const std::string s(text);
  if (s.size() > 2 && s.front() == '[' && s.back() == ']') return s.find('=') != std::string::npos;
  const char* equals = FindArgumentEnd(text, '=', false, false);
  return equals && *equals == '=' && equals != text && equals[1] != '\0';
}

// The equation texts of the constraints argument: one equation, or the items of a bracketed
// list cut at its top-level commas and semicolons.
std::vector<std::string> SplitEquations(const char* text) {
  std::string s(text);
  if (s.size() < 2 || s.front() != '[' || s.back() != ']') return {s};
  std::vector<std::string> items;
  std::string item;
  int depth = 0;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    const char c = s[i];
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') --depth;
    if (depth == 0 && (c == ',' || c == ';')) {
      items.push_back(item);
      item.clear();
      continue;
    }
    item += c;
  }
  items.push_back(item);
  return items;
}

// Left side minus right side of one equation, as a scalar expression; null when it is none.
ExprNode* ParseConstraint(const std::string& equation) {
  const char* equals = FindArgumentEnd(equation.c_str(), '=', false, false);
  if (!equals || *equals != '=' || equals == equation.c_str() || equals[1] == '\0') return nullptr;
  // Each side is read by itself: glued into one text, a side that ends or begins with an
  // operator ("x + = 1") would take the other side's parenthesis as its operand.
  const std::string left(equation.c_str(), equals);
  ExprNode* l = EvaluateScalarText(left.c_str());
  if (!l) return nullptr;
  ExprNode* r = EvaluateScalarText(equals + 1);
  if (!r) return nullptr;
  return SimplifyExpression(AddExpressions(l, r, '-', false));
}

// The multiplier names: "lambda", then "aLambda" to "zLambda"; with m above 1 numbered from 1.
// The first base whose names are all new wins; empty when none is.
std::vector<std::string> ChooseMultiplierNames(unsigned m) {
  std::vector<std::string> bases = {"lambda"};
  for (char c = 'a'; c <= 'z'; ++c) bases.push_back(std::string(1, c) + kMultiplierStem);
  for (const std::string& base : bases) {
    std::vector<std::string> names;
    bool allNew = true;
    for (unsigned i = 1; i <= m && allNew; ++i) {
      names.push_back(m == 1 ? base : base + std::to_string(i));
      allNew = FindSymbol(names.back().c_str(), false, false) == nullptr;
    }
    if (allNew) return names;
  }
  return {};
}

// A row that is one product loses its leading number: c * f = 0 holds where f = 0. Sums are
// kept whole, so that no term of an equation (a constant among them) is lost.
ExprNode* DropLeadingCoefficient(ExprNode* row) {
  if (!row || CountTopLevelTerms(row) != 1 || !IsNumberTimesSomething(row)) return row;
  if (row->Number() == 0.0) return row;
  return StripOuterParentheses(row->next->next);
}

}  // namespace

ExprNode* CreateLagrangeMultipliers(const char* functionName, const char* objectiveText, const char* const* arguments,
                                    unsigned count) {
  ExprNode* objective = objectiveText ? EvaluateScalarText(objectiveText) : nullptr;
  if (!objective) {
    PrintMessage("867", {objectiveText ? objectiveText : "", functionName});
    return nullptr;
  }
  unsigned first = 0;
  std::vector<ExprNode*> constraints;
  if (count > 0 && IsConstraintsArgument(arguments[0])) {
    first = 1;
    for (const std::string& equation : SplitEquations(arguments[0])) {
      ExprNode* g = ParseConstraint(equation);
      if (!g) {
        PrintMessage("181", {functionName});
        return nullptr;
      }
      constraints.push_back(g);
    }
  }
  // The variables as NUL-separated items, read as a list of scalar names.
  std::string items;
  for (unsigned i = first; i < count; ++i) {
    items += arguments[i];
    items += '\0';
  }
  items += '\0';
  AssignmentListRequest request;
  AssignmentLists lists;
  request.kindWanted = 'M';
  request.duplicates = DuplicateNames::kRefused;
  Symbol* variables = count > first ? ParseAssignmentList(functionName, items.data(), count - first, request, &lists)
                                    : nullptr;
  if (!variables || CountMatrixCells(*variables) == 0) {
    PrintMessage("181", {functionName});
    return nullptr;
  }

  const unsigned m = static_cast<unsigned>(constraints.size());
  std::vector<Symbol*> multipliers;
  if (m > 0) {
    const std::vector<std::string> names = ChooseMultiplierNames(m);
    if (names.empty()) {
      PrintMessage("442", {kMultiplierStem, functionName});
      return nullptr;
    }
    // Numbered names are declared as one index range.
    std::string list = m == 1 ? names[0] : names[0].substr(0, names[0].size() - 1) + "{1:" + std::to_string(m) + "}";
    if (DeclareNameList(kVariable, list.data(), kDeclareVariable, false) != 1) return nullptr;
    AnnounceDeclaredNames(names);
    for (const std::string& name : names) {
      Symbol* s = FindSymbol(name.c_str(), false, false);
      if (!s) return nullptr;
      multipliers.push_back(s);
    }
  }

  // L = objective + sum of multiplier_i * constraint_i.
  ExprNode* lagrangian = objective;
  for (unsigned i = 0; i < m; ++i) {
    ExprNode* term = MultiplyExpressions(NewSymbolNode(multipliers[i]), constraints[i]);
    lagrangian = term ? AddExpressions(lagrangian, term, '+', false) : nullptr;
    if (!lagrangian) return nullptr;
  }

  const uint32_t n = static_cast<uint32_t>(CountMatrixCells(*variables));
  std::vector<Symbol*> unknowns;
  for (uint32_t i = 0; i < n; ++i) unknowns.push_back(GetMatrixCellSymbol(*variables, i));
  unknowns.insert(unknowns.end(), multipliers.begin(), multipliers.end());
  Symbol* result = NewMatrix(static_cast<uint32_t>(unknowns.size()), 1);
  for (uint32_t row = 0; row < unknowns.size(); ++row) {
    ExprNode* derivative = Differentiate(lagrangian, unknowns[row], nullptr, 0, false, false);
    if (derivative) derivative = AutoZeeOrSimplify(derivative, 0);
    if (!derivative) {
      const std::string name = GetSymbolName(*unknowns[row]);
      PrintMessage("868", {functionName, name.c_str()});
      return nullptr;
    }
    ExprNode* reduced = DropLeadingCoefficient(derivative);
    if (!reduced) {
      const std::string number = std::to_string(row + 1);
      PrintMessage("503", {number.c_str()});
      return nullptr;
    }
    result->value.cells[row] = reduced;
  }
  return NewMatrixReferenceNode(result);
}
