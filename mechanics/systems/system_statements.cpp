// Gravity on a System, the legacy Kane statement and SetWorkODE.
#include "mechanics/systems/system_statements.h"

#include <cstring>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/assignment_list.h"
#include "interpreter/assignment/assign.h"
#include "interpreter/declarations/declare.h"
#include "interpreter/input/input_values.h"
#include "interpreter/keywords/solve_options.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/equations/equations_of_motion.h"
#include "mechanics/systems/make_system.h"
#include "mechanics/systems/system_members.h"
#include "mechanics/systems/system_objects.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/scanner/expression_text.h"
#include "symbolic/solve/solve_equations.h"

namespace {

constexpr char kKane[] = "Kane";
constexpr char kSetWorkOde[] = "SetWorkODE";
constexpr char kAddForceGravity[] = "AddForceGravity";

// Turns the count NUL-separated pieces left by SplitArguments into pointers into the same buffer,
// each past its leading blanks. Nothing is copied, so the pointers are valid only while the buffer
// is.
std::vector<char*> Items(char* text, unsigned count) {
  std::vector<char*> items;
  char* item = text;
  for (unsigned i = 0; i < count; ++i, item += std::strlen(item) + 1) items.push_back(SkipBlanks(item));
  return items;
}

}  // namespace

// An empty gravity text fails before any member is looked at. The names are copied into writable
// strings because MakeSystem takes char*. With no names, the default System is used.
uint8_t ApplyGravityToSystem(const char* gravityVectorText, const char* const* memberNames, unsigned count) {
  if (!gravityVectorText || !*gravityVectorText) return PrintMessage("187", {kAddForceGravity});
  SystemObject* system = &GetDefaultSystem();
  std::vector<std::string> copies;
  std::vector<char*> names;
  for (unsigned i = 0; i < count; ++i) copies.emplace_back(memberNames[i]);
  for (std::string& c : copies) names.push_back(c.data());
  if (count > 0) system = MakeSystem(names.data(), count);
  if (!system) return 0;
  // Nodes made in the node arena while the gravity is applied are released when the guard leaves
  // scope.
  const NodeArenaMarkGuard mark;
  return GetSystemGravityPotentialEnergy(*system, kAddForceGravity, gravityVectorText, nullptr) ? 1 : 0;
}

uint8_t ExecuteKaneCommand(char* arguments) {
  // Stops at once when the generalized-variable check reports something missing.
  if (ReportMissingGeneralizedVariables(true)) return 0;
  unsigned count = 0;
  // Blank or absent text leaves count at 0, so the equations are only shown.
  if (arguments && *SkipBlanks(arguments)) {
    if (!SplitArguments(arguments, &count, '\0', true, true)) return PrintMessage("187", {kKane});
  }
  const char* item = arguments;
  unsigned left = count;
  int method = 0;
  // An optional solve-method option is taken off the front; item advances and left shrinks by what
  // it used.
  if (left > 0) method = ParseSolveMethodOption(kKane, &item, &left, false, nullptr);
  Symbol* unknowns = nullptr;
  if (left > 0) {
    AssignmentListRequest request;
    std::vector<char*> rest = Items(const_cast<char*>(item), left);
    // The list may be written in brackets or as plain names.
    std::string joined;
    // The remaining pieces are rejoined with commas and one enclosing pair of brackets is removed.
    // Both "[a, b]" and "a, b" become "a, b" before they are split again.
    for (size_t i = 0; i < rest.size(); ++i) joined += (i ? "," : "") + std::string(rest[i]);
    if (!joined.empty() && joined.front() == '[' && joined.back() == ']') joined = joined.substr(1, joined.size() - 2);
    unsigned n = 0;
    if (!SplitArguments(joined.data(), &n, '\0', true, false) || n == 0) return PrintMessage("181", {kKane});
    unknowns = ParseAssignmentList(kKane, joined.data(), n, request, nullptr);
    if (!unknowns) return PrintMessage("181", {kKane});
    // There must be exactly one unknown per independent speed. A list of any other length is
    // refused before the equations are formed.
    if (unknowns->rows != CountIndependentSpeeds(true)) return PrintMessage("072", {kKane});
  }
  Symbol* equations = GetKaneDynamics(kKane);
  if (!equations) return PrintMessage("076", {kKane});
  // Without unknowns, the equation matrix itself is shown or assigned under the name Kane.
  if (!unknowns) {
    return ShowOrAssignResult(kKane, NewMatrixReferenceNode(equations), kTypeMatrix, kAssignOverwrite, false) ? 1 : 0;
  }
  SolveRequest request;
  request.command = kKane;
  request.method = method;
  request.zeeHint = 'I';
  request.symbolicFirst = false;
  Symbol* solutions = SolveEquations(*equations, *unknowns, request);
  if (!solutions) return PrintMessage("074", {kKane});
  uint8_t result = 1;
  // Solutions are matched to unknowns by index, and a cell that is not a Symbol is skipped. A
  // failed assignment sets 253, but the remaining unknowns are still assigned.
  for (uint32_t i = 0; i < unknowns->rows; ++i) {
    Symbol* u = GetMatrixCellSymbol(*unknowns, i);
    if (!u) continue;
    const std::string name = GetSymbolName(*u);
    if (!ShowOrAssignResult(name.c_str(), solutions->value.cells[i], kTypeScalar, kAssignOverwrite, false)) result = 253;
  }
  return result;
}

uint8_t ExecuteSetWorkOde(char* arguments) {
  unsigned count = 0;
  // Exactly two arguments are accepted; none, one, or three or more give the usage message.
  if (!arguments || !SplitArguments(arguments, &count, '\0', true, true) || count != 2) {
    return PrintMessage("187", {kSetWorkOde});
  }
  std::vector<char*> items = Items(arguments, count);
  TrimTrailingWhiteSpace(items[0]);
  // The work expression is evaluated before the name is resolved, so a bad expression is reported
  // first.
  ExprNode* work = EvaluateExpressionCopy(items[1], true, nullptr, kTypeScalar, ReportMode::kFull);
  if (!work) return PrintMessage("180", {items[1], kSetWorkOde});
  Symbol* variable = FindSymbol(items[0], false, false);
  // When the name is unknown, its text as written becomes the base, so "x" gives the declaration
  // text "x'".
  const std::string base = variable ? GetSymbolName(*variable) : std::string(items[0]);
  const std::string primed = base + "'";
  // A variable with no derivative Symbol is declared through the Variable keyword under its primed
  // name, and the lookup is repeated. If x still has no derivative, the command fails.
  if (!variable || !GetDerivativeSymbol(*variable)) {
    std::string list = primed;
    DeclareByKeyword("Variable", list.data());
    variable = FindSymbol(base.c_str(), false, false);
  }
  if (!variable || !GetDerivativeSymbol(*variable)) {
    return PrintMessage("437", {kSetWorkOde, base.c_str(), primed.c_str()});
  }
  // The Input value is set to 0 only after the work has been assigned to the primed name.
  if (!ShowOrAssignResult(primed.c_str(), work, kTypeScalar, kAssignOverwrite, true)) return 0;
  AssignInputNumber(*variable, 0.0, nullptr, InputAssignMode::kSilent);
  return 1;
}
