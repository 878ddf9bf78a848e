// The Constrain command: dependent and auxiliary speeds from the constraint equations.
#include "mechanics/equations/speed_constraints.h"

#include <cstring>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/assignment_list.h"
#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/assignment/assignment_state.h"
#include "interpreter/keywords/solve_options.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "interpreter/symbols/symbol_resets.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/equations/auto_rhs.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/calculus/partial_derivative_store.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_coefficients.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/solve/solve_equations.h"

namespace {

constexpr char kConstrain[] = "Constrain";
constexpr char kDependentWord[] = "DEPENDENT";
constexpr char kAuxiliaryWord[] = "AUXILIARY";

// One kind of constrained speeds: the listed speeds, their equations, their derivatives.
struct ConstraintSet {
  const char* word = nullptr;
  char* listText = nullptr;
  Symbol* speeds = nullptr;       // the listed speeds
  Symbol* equations = nullptr;    // the user's matrix
  Symbol* derivatives = nullptr;  // the listed speeds' derivatives (when registered)
};

bool BeginsWithWord(const char* text, const char* word) {
  return CompareNoCaseN(text, word, std::strlen(word)) == 0 && text[std::strlen(word)] == '[';
}

// A persistent copy of a per-command list (cells refer to the same Symbols).
void StoreList(Symbol& target, const Symbol* source) {
  const uint32_t n = source ? source->rows : 0;
  if (n == 0) {
    ConstructSymbol(target, kKindMatrix);
    target.rows = 0;
    target.cols = 1;
    return;
  }
  ExprNode** cells = AllocateMatrixStorageFromObjectArena(n);
  for (uint32_t i = 0; i < n; ++i) {
    Symbol* s = GetMatrixCellSymbol(*source, i);
    cells[i] = s ? MakePersistentSymbolReferenceNode(*s) : GetZeroNode();
  }
  SetMatrixStorage(target, cells, n, 1);
}

// The cells of `all` (parallel list `parallel`) that are listed in `chosen`, as a list of
// the parallel cells; null when any listed speed is missing from the parallel list.
Symbol* ParallelCells(const Symbol& chosen, const Symbol& all, const Symbol& parallel) {
  if (IsEmptyList(parallel)) return nullptr;
  Symbol* out = NewMatrix(chosen.rows, 1);
  for (uint32_t i = 0; i < chosen.rows; ++i) {
    const Symbol* s = GetMatrixCellSymbol(chosen, i);
    const uint64_t at = s ? FindSymbolIndexInMatrix(*s, all) : 0;
    if (at == 0 || at > parallel.rows) return nullptr;
    out->value.cells[i] = parallel.value.cells[at - 1];
  }
  return out;
}

// The values of what is formed from the listed speeds (the coordinate rates of q' = u, and
// what holds them) written out, whatever SetAutoRhs says: the equations are solved for
// speeds and expressed in speeds, and a constraint written in the rates says the same as one
// written in the speeds. The listed speeds themselves stay, those solved already too.
ExprNode* WrittenInSpeeds(ExprNode* e, const Symbol& speeds) {
  if (!e || IsZeroSentinel(e) || IsEmptyList(speeds)) return e;
  return SubstituteSymbolValues(e, SubstitutionMode::kVariableValuesInvolving, &speeds, nullptr);
}

// The equations as a column, values substituted and simplified, differentiated first when
// asked. Null after message 503 or 505.
Symbol* PrepareConstraintEquations(const ConstraintSet& set, bool differentiate) {
  const uint64_t n = CountMatrixCells(*set.equations);
  Symbol* column = NewMatrix(static_cast<uint32_t>(n), 1);
  const Symbol& speeds = *GetGeneralizedSpeedsOrDerivatives(true);
  const Symbol& speedDerivatives = *GetGeneralizedSpeedsOrDerivatives(false);
  for (uint64_t i = 0; i < n; ++i) {
    const std::string number = std::to_string(i + 1);
    const ExprNode* cell = set.equations->value.cells[i];
    ExprNode* e = cell ? WrittenInSpeeds(CopyExpression(cell, nullptr).first, speeds) : GetZeroNode();
    if (!e) return PrintMessage("503", {number.c_str()}), nullptr;
    if (differentiate && !IsZeroSentinel(e)) {
      // The rates of the coordinates the derivative brings in are written in speeds as well.
      e = WrittenInSpeeds(WrittenInSpeeds(DifferentiateWithRespectToTime(e), speeds), speedDerivatives);
      if (!e) return PrintMessage("505", {"Dt", number.c_str()}), nullptr;
      e = ApplyAutoRhs(e, 4, 'I', true);
    } else if (!IsZeroSentinel(e)) {
      e = ApplyAutoRhs(EvaluateAndSimplify(e), 1, 'D', true);
    }
    if (!e) return PrintMessage(differentiate ? "505" : "503", {differentiate ? "Dt" : number.c_str(), number.c_str()}), nullptr;
    column->value.cells[i] = e;
  }
  return column;
}

// The numbers (from 1) of the equations that hold none of the generalized speeds, once the
// names whose values hold speeds (q' = u) are written out: position-level constraints.
std::string EquationsWithoutSpeeds(const Symbol& equations) {
  const Symbol& speeds = *GetGeneralizedSpeedsOrDerivatives(true);
  std::string numbers;
  for (uint64_t i = 0; i < CountMatrixCells(equations); ++i) {
    const NodeArenaMarkGuard mark;
    const ExprNode* cell = equations.value.cells[i];
    if (!cell || IsZeroSentinel(cell) || IsZeroExpression(cell)) continue;
    const ExprNode* written =
        SubstituteSymbolValues(cell, SubstitutionMode::kVariableValuesInvolving, &speeds, nullptr);
    bool holdsSpeed = false;
    for (const ExprNode* n = written; n && !holdsSpeed; n = n->next) {
      const Symbol* s = n->kind >= kNodeSymbolFirst && n->kind < kNodeMatrix ? n->GetSymbol() : nullptr;
      holdsSpeed = s && FindSymbolIndexInMatrix(*s, speeds) != 0;
    }
    if (!holdsSpeed) numbers += (numbers.empty() ? "" : ", ") + std::to_string(i + 1);
  }
  return numbers;
}

// Solves one set for its unknowns and assigns the solutions, each rewritten linear in the
// speeds it is expressed in. False after a message.
bool SolveConstraintEquations(const ConstraintSet& set, const Symbol& unknowns, const Symbol& expressedIn,
                              int method, bool derivativeLevel, std::vector<Symbol*>& assigned) {
  Symbol* equations = PrepareConstraintEquations(set, derivativeLevel);
  if (!equations) return false;
  Settings& settings = GetSettings();
  Symbol* solutions;
  {
    const ScopedValue<const char*> noDifferentiate(settings.autoDifferentiate, kNone);
    SolveRequest request;
    request.command = kConstrain;
    request.method = method;
    request.zeeHint = derivativeLevel ? 'I' : 'D';
    request.assign = false;
    request.symbolicFirst = false;
    request.substitute = false;  // the constraint equations were written out as wanted
    solutions = SolveEquations(*equations, unknowns, request);
  }
  if (!solutions) return false;
  for (uint32_t i = 0; i < unknowns.rows; ++i) {
    Symbol* unknown = GetMatrixCellSymbol(unknowns, i);
    ExprNode* solution = solutions->value.cells[i];
    if (!unknown || !solution) return false;
    {
      const ScopedValue<const char*> noTaylor(settings.autoTaylorSeries, kOff);
      const QuietMessagesScope quiet;
      if (ExprNode* linear = FactorLinearInSymbols(CopyExpression(solution, nullptr).first, &expressedIn, false)) {
        solution = linear;
      }
    }
    const std::string name = GetSymbolName(*unknown);
    const ScopedValue<const char*> noDifferentiate(settings.autoDifferentiate,
                                                   derivativeLevel ? settings.autoDifferentiate : kNone);
    if (!AssignSymbolValue(*unknown, solution, name.c_str())) {
      DropPendingStaleDerivatives();
      return false;
    }
    assigned.push_back(unknown);
  }
  // The solutions of one set are in terms of the other speeds only, so the derivatives their
  // assignments make stale are dropped once, before anything is derived from them.
  DropPendingStaleDerivatives();
  return true;
}

// A copy in the persistent arena, which holds the coefficient arrays for the session.
ExprNode* CopyToObjectArena(const ExprNode* list) {
  const uint64_t n = CountNodes(list);
  auto* nodes = static_cast<ExprNode*>(AllocatePersistentBytes(n * sizeof(ExprNode)));
  CopyNodesInto(nodes, list, n);
  return nodes;
}

// C(k, i): the coefficient of speed i of `over` in the value of constrained speed k.
ExprNode** BuildConstraintCoefficients(const Symbol& constrained, const Symbol& over) {
  const uint32_t rows = constrained.rows;
  const uint32_t cols = IsEmptyList(over) ? 0 : over.rows;
  if (rows == 0) return nullptr;
  ExprNode** array = AllocateMatrixStorageFromObjectArena(uint64_t{rows} * (cols ? cols : 1));
  for (uint32_t k = 0; k < rows; ++k) {
    const Symbol* speed = GetMatrixCellSymbol(constrained, k);
    const ExprNode* value = speed ? GetSymbolValue(*speed) : nullptr;
    for (uint32_t i = 0; i < cols; ++i) {
      const NodeArenaMarkGuard mark;
      const Symbol* s = GetMatrixCellSymbol(over, i);
      ExprNode* c = value && s ? GetCoefficientOfSymbol(value, s) : nullptr;
      if (c && !IsZeroSentinel(c)) c = AutoZeeOrSimplify(c, 'D');
      array[uint64_t{k} * cols + i] = c && !IsZeroSentinel(c) && !IsZeroExpression(c) ? CopyToObjectArena(c)
                                                                                     : GetZeroNode();
    }
  }
  return array;
}

// True when the value of every constrained speed is affine in the speeds it is expressed in:
// Kane's equations take the dependent speeds' partial velocities from those coefficients,
// and a value such as 3/(1+u1) has none, so the bodies it would fold in would drop out.
// Message 662 names the first that is not.
bool CheckLinearInSpeeds(const Symbol& constrained, const Symbol& over) {
  std::vector<Symbol*> speeds;
  for (uint32_t i = 0; !IsEmptyList(over) && i < over.rows; ++i) {
    if (Symbol* s = GetMatrixCellSymbol(over, i)) speeds.push_back(s);
  }
  auto holdsSpeed = [&speeds](const ExprNode* e) {
    if (!e || IsZeroSentinel(e)) return false;
    for (const Symbol* s : speeds) {
      if (ExpressionDependsOnSymbol(e, *s)) return true;
    }
    return false;
  };
  for (uint32_t k = 0; k < constrained.rows; ++k) {
    const NodeArenaMarkGuard mark;
    const Symbol* speed = GetMatrixCellSymbol(constrained, k);
    const ExprNode* value = speed ? GetSymbolValue(*speed) : nullptr;
    if (!value) continue;
    std::vector<ExprNode*> coefficients;
    ExprNode* rest = nullptr;
    bool linear = speeds.empty() || SplitCoefficientsOfSymbols(value, speeds, coefficients, &rest);
    if (linear && !speeds.empty()) {
      linear = !holdsSpeed(rest);
      for (const ExprNode* c : coefficients) linear = linear && !holdsSpeed(c);
    }
    if (!linear) {
      const std::string name = GetSymbolName(*speed);
      const std::string text = GetScreenSyntaxWriter().WriteExpressionToText(const_cast<ExprNode*>(value));
      PrintMessage("662", {name.c_str(), text.c_str()});
      return false;
    }
  }
  return true;
}

// Puts the record and the listed Symbols back as they were before the command.
void RollBack(std::vector<Symbol*>& assigned) {
  DropPendingStaleDerivatives();
  DynamicSystem& d = GetDynamicSystem();
  for (Symbol* s : {&d.auxiliarySpeeds, &d.dependentSpeeds, &d.auxiliarySpeedDerivatives,
                    &d.dependentSpeedDerivatives}) {
    StoreList(*s, nullptr);
  }
  d.auxiliaryCoefficients = nullptr;
  d.dependentCoefficients = nullptr;
  for (Symbol* s : assigned) {
    FreeExpression(s->value.expr);
    s->value.expr = nullptr;
  }
  assigned.clear();
  ClearStoredDerivatives(StoredDerivativesReset::kCachesAndPartials);
}

Symbol* ParseSpeedList(const char* command, char* text) {
  // From the "[" on: the names inside the brackets.
  char* open = std::strchr(text, '[');
  char* close = open ? std::strrchr(open, ']') : nullptr;
  if (!open || !close) return nullptr;
  *close = '\0';
  unsigned count = 0;
  char* items = open + 1;
  if (!SplitArguments(items, &count, '\0', true, false) || count == 0) return nullptr;
  AssignmentListRequest request;
  Symbol* names = ParseAssignmentList(command, items, count, request, nullptr);
  if (!names) return nullptr;
  for (uint32_t i = 0; i < names->rows; ++i) {
    const Symbol* s = GetMatrixCellSymbol(*names, i);
    if (!s || !FindSymbolIndexInMatrix(*s, *GetGeneralizedSpeedsOrDerivatives(true))) return nullptr;
  }
  return names;
}

}  // namespace

bool ProcessSpeedConstraints(const char* command, char* arguments) {
  if (ReportSpeedsAlreadyConstrained(command)) return false;
  unsigned count = 0;
  if (!arguments || !SplitArguments(arguments, &count, '\0', true, true)) return PrintMessage("187", {command}), false;
  const char* item = arguments;
  unsigned left = count;
  const int method = ParseSolveMethodOption(command, &item, &left, false, nullptr);
  if (left < 1 || left > 2) return PrintMessage("187", {command}), false;
  std::vector<char*> lists;
  for (unsigned i = 0; i < left; ++i, item += std::strlen(item) + 1) lists.push_back(SkipBlanks(const_cast<char*>(item)));
  ConstraintSet dependent{kDependentWord}, auxiliary{kAuxiliaryWord};
  for (size_t k = lists.size(); k-- > 0;) {
    char* text = lists[k];
    ConstraintSet* set = BeginsWithWord(text, kDependentWord) ? &dependent
                         : BeginsWithWord(text, kAuxiliaryWord) ? &auxiliary
                                                                : nullptr;
    if (!set || set->listText) return PrintMessage("180", {text, command}), false;
    set->listText = text;
  }
  for (ConstraintSet* set : {&auxiliary, &dependent}) {
    if (set->listText) {
      set->speeds = ParseSpeedList(command, set->listText);
      if (!set->speeds) return PrintMessage("181", {command}), false;
    }
  }
  for (ConstraintSet* set : {&auxiliary, &dependent}) {
    const char* matrixName = set == &auxiliary ? "Auxiliary" : "Dependent";
    set->equations = FindMatrixSymbol(matrixName, false);
    if (set->equations && (set->equations->kind != kKindMatrix || !set->equations->value.cells)) set->equations = nullptr;
    if (set->speeds && !set->equations) return PrintMessage("062", {command, set->word}), false;
    if (!set->speeds && set->equations) return PrintMessage("061", {command, set->word}), false;
  }
  // Speeds and derivatives that have values already are named; the command goes on.
  DynamicSystem& d = GetDynamicSystem();
  for (const Symbol* list : {&d.speeds, &d.speedDerivatives}) {
    for (uint32_t i = 0; !IsEmptyList(*list) && i < list->rows; ++i) {
      const Symbol* s = GetMatrixCellSymbol(*list, i);
      if (s && SymbolHasValue(*s)) {
        const std::string name = GetSymbolName(*s);
        PrintMessage("085", {name.c_str()});
      }
    }
  }
  for (ConstraintSet* set : {&dependent, &auxiliary}) {
    if (!set->speeds) continue;
    if (!CheckEquationCount(*set->equations, command, set->speeds, true, set->speeds->rows, 1)) {
      return PrintMessage("181", {command}), false;
    }
    // Constraints among positions cannot be solved for speeds: they say nothing about them
    // until they are differentiated.
    const std::string numbers = EquationsWithoutSpeeds(*set->equations);
    if (!numbers.empty()) {
      const char* matrixName = set == &auxiliary ? "Auxiliary" : "Dependent";
      return PrintMessage("623", {command, numbers.c_str(), matrixName}), false;
    }
    set->derivatives = ParallelCells(*set->speeds, d.speeds, d.speedDerivatives);
  }
  std::vector<Symbol*> assigned;
  StoreList(d.dependentSpeeds, dependent.speeds);
  StoreList(d.auxiliarySpeeds, auxiliary.speeds);
  StoreList(d.dependentSpeedDerivatives, dependent.derivatives);
  StoreList(d.auxiliarySpeedDerivatives, auxiliary.derivatives);
  ClearStoredDerivatives(StoredDerivativesReset::kCachesAndPartials);
  bool solved = true;
  if (dependent.speeds) {
    solved = SolveConstraintEquations(dependent, *dependent.speeds,
                                      *GetIndependentAndAuxiliarySpeedsOrDerivatives(true), method, false, assigned);
  }
  if (solved && auxiliary.speeds) {
    solved = SolveConstraintEquations(auxiliary, *auxiliary.speeds, *GetIndependentSpeedsOrDerivatives(true), method,
                                      false, assigned);
  }
  if (solved) {
    solved = CheckLinearInSpeeds(d.dependentSpeeds, *GetIndependentAndAuxiliarySpeedsOrDerivatives(true)) &&
             CheckLinearInSpeeds(d.auxiliarySpeeds, *GetIndependentSpeedsOrDerivatives(true));
  }
  if (!solved) {
    RollBack(assigned);
    return PrintMessage("099"), false;
  }
  // The derivative level, when the derivatives are registered; its failure leaves the speed
  // level in force.
  if (dependent.speeds && dependent.derivatives) {
    std::vector<Symbol*> level;
    if (SolveConstraintEquations(dependent, *dependent.derivatives,
                                 *GetIndependentAndAuxiliarySpeedsOrDerivatives(false), method, true, level) &&
        auxiliary.speeds && auxiliary.derivatives) {
      SolveConstraintEquations(auxiliary, *auxiliary.derivatives, *GetIndependentSpeedsOrDerivatives(false), method,
                               true, level);
    }
  } else if (auxiliary.speeds && auxiliary.derivatives) {
    std::vector<Symbol*> level;
    SolveConstraintEquations(auxiliary, *auxiliary.derivatives, *GetIndependentSpeedsOrDerivatives(false), method,
                             true, level);
  }
  d.dependentCoefficients = BuildConstraintCoefficients(d.dependentSpeeds, *GetIndependentAndAuxiliarySpeedsOrDerivatives(true));
  d.auxiliaryCoefficients = BuildConstraintCoefficients(d.auxiliarySpeeds, *GetIndependentSpeedsOrDerivatives(true));
  if (GetSettings().autoRhs == kAll && auxiliary.speeds) PrintMessage("015");
  ResetVariableValues(VariableValueReset::kClearRunState);
  return true;
}

uint8_t ExecuteConstrainLists(char* arguments) { return ProcessSpeedConstraints(kConstrain, arguments) ? 1 : 0; }
