/*
 * Builds the variables Lagrange's method differentiates by from the dynamic system's coordinates
 * and speeds, and rewrites expressions between speeds and coordinate rates. The constructor pairs
 * each coordinate's rate with itself when it is a listed speed, or with the speed its value names
 * (x' = u). It records the other rates that have values as independent, and solves the kinematical
 * equations for the speeds left over. InRates substitutes those solutions, WriteInDeclaredSpeeds
 * puts renamed rates back as their speeds, and LagrangeVariablesScope shares one instance through
 * gCurrent.
 */
#include "mechanics/equations/lagrange_variables.h"

#include <algorithm>
#include <unordered_set>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/solve/solve_equations.h"

namespace {

// The instance built by the outermost LagrangeVariablesScope that made one; null when none is
// running.
const LagrangeVariables* gCurrent = nullptr;

bool Contains(const std::vector<Symbol*>& list, const Symbol* s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Whether the list refers to s, directly or through defined values, but not through the
// values of the rates: Lagrange's method takes the rates as free.
bool HoldsOtherThanThroughRates(const ExprNode* list, const Symbol& s, const std::vector<Symbol*>& rates,
                                std::unordered_set<const Symbol*>& seen) {
  for (const ExprNode* n = list; n; n = n->next) {
    // Only symbol nodes count. A scalar is followed into its value once, with seen guarding
    // against cycles, and rates are never followed, so a list holding x' with x' = f(u) does not
    // count as holding u.
    const Symbol* r = n->kind >= kNodeSymbolFirst && n->kind < kNodeMatrix ? n->GetSymbol() : nullptr;
    if (!r) continue;
    if (r == &s) return true;
    if (!IsScalarKind(r->kind) || !seen.insert(r).second || Contains(rates, r)) continue;
    if (const ExprNode* value = GetSymbolValue(*r); value && HoldsOtherThanThroughRates(value, s, rates, seen)) {
      return true;
    }
  }
  return false;
}

bool Holds(const ExprNode* list, const Symbol& s, const std::vector<Symbol*>& rates) {
  std::unordered_set<const Symbol*> seen;
  return HoldsOtherThanThroughRates(list, s, rates, seen);
}

Symbol* ListOf(const std::vector<Symbol*>& symbols) {
  Symbol* list = NewMatrix(static_cast<uint32_t>(symbols.size()), 1);
  for (size_t i = 0; i < symbols.size(); ++i) list->value.cells[i] = NewSymbolNode(symbols[i]);
  return list;
}

}  // namespace

LagrangeVariables::LagrangeVariables() {
  // Only coordinates whose derivative Symbol exists give a rate, which keeps variables_ parallel
  // to those coordinates.
  const std::vector<Symbol*> speeds = ListedSymbols(GetGeneralizedSpeedsOrDerivatives(true));
  for (Symbol* q : ListedSymbols(&GetDynamicSystem().coordinates)) {
    if (Symbol* rate = GetDerivativeSymbol(*q)) rates_.push_back(rate);
  }
  std::vector<Symbol*> claimed;
  for (Symbol* rate : rates_) {
    if (Contains(speeds, rate)) {
      variables_.push_back(rate);
      claimed.push_back(rate);
      continue;
    }
    // x' = u: the speed u is the rate of x under another name.
    const ExprNode* value = GetSymbolValue(*rate);
    Symbol* speed = value ? GetStoredValueSymbol(value) : nullptr;
    // The speed must be listed, not itself a rate, and not claimed by an earlier rate: with x' = u
    // and y' = u only x' takes u, and y' falls through as its own variable, independent because it
    // has a value.
    if (speed && Contains(speeds, speed) && !Contains(rates_, speed) && !Contains(claimed, speed)) {
      variables_.push_back(speed);
      claimed.push_back(speed);
      renamedRates_.push_back(rate);
      renamedSpeeds_.push_back(MakePersistentExpression(NewSymbolNode(speed)));
      // When both x'' and u' exist, x'' maps to u' as well, so renamedRates_ and renamedSpeeds_
      // stay parallel with one or two entries per renamed rate.
      Symbol* rateDt = GetDerivativeSymbol(*rate);
      Symbol* speedDt = GetDerivativeSymbol(*speed);
      if (rateDt && speedDt) {
        renamedRates_.push_back(rateDt);
        renamedSpeeds_.push_back(MakePersistentExpression(NewSymbolNode(speedDt)));
      }
      continue;
    }
    variables_.push_back(rate);
    if (value) independentRates_.push_back(rate);
  }
  std::sort(independentRates_.begin(), independentRates_.end());
  // Speeds no rate claimed are the ones to solve from the kinematical equations.
  for (Symbol* speed : speeds) {
    if (!Contains(claimed, speed)) others_.push_back(speed);
  }
  if (!others_.empty()) SolveKinematicalEquations();
}

LagrangeVariables::~LagrangeVariables() {
  for (ExprNode* s : solutions_) FreeExpression(s);
  for (ExprNode* s : renamedSpeeds_) FreeExpression(s);
}

bool LagrangeVariables::WriteInDeclaredSpeeds(Symbol& rows) const {
  if (renamedRates_.empty()) return true;
  // Zero cells and cells reaching no renamed rate are kept as they are. A failed substitution
  // returns false with earlier cells already rewritten, and the whole matrix is simplified at the
  // end.
  for (uint64_t i = 0; i < CountMatrixCells(rows); ++i) {
    ExprNode* cell = rows.value.cells[i];
    if (!cell || IsZeroSentinel(cell)) continue;
    // Also through the intermediate names (z variables) that hold a rate.
    bool holds = false;
    for (size_t k = 0; k < renamedRates_.size() && !holds; ++k) holds = Holds(cell, *renamedRates_[k], rates_);
    if (!holds) continue;
    ExprNode* written = SubstituteListedSymbols(cell, renamedRates_, renamedSpeeds_);
    if (!written) return false;
    rows.value.cells[i] = written;
  }
  return SimplifyMatrixElements(rows, 'I', false);
}

// The rates given in the other speeds, each rate minus its value, solved for the speeds
// they hold: one equation per speed, linear in them, or none of them is solved.
void LagrangeVariables::SolveKinematicalEquations() {
  std::vector<Symbol*> equationRates;
  std::vector<Symbol*> unknowns;
  // Each independent rate whose value holds another speed gives one equation, and the speeds met
  // become unknowns in first-seen order. For example, x' = u1*cos(q) - u2*sin(q) and y' =
  // u1*sin(q) + u2*cos(q) give two equations in u1 and u2; one rate holding two speeds gives 1
  // equation for 2 unknowns, and nothing is solved.
  for (const Symbol* r : independentRates_) {
    Symbol* rate = const_cast<Symbol*>(r);
    bool any = false;
    for (Symbol* speed : others_) {
      if (!Holds(GetSymbolValue(*rate), *speed, rates_)) continue;
      any = true;
      if (!Contains(unknowns, speed)) unknowns.push_back(speed);
    }
    if (any) equationRates.push_back(rate);
  }
  if (unknowns.empty() || unknowns.size() != equationRates.size()) return;
  // A solve whose steps are not the user's: nothing of it shown, no intermediate variables
  // made, and the rates kept by their names.
  const QuietMessagesScope quiet;
  Settings& settings = GetSettings();
  const ScopedValue<const char*> noZee(settings.autoZee, kOff);
  const ScopedValue<const char*> noRhs(settings.autoRhs, kOff);
  const NodeArenaMarkGuard mark;
  Symbol* equations = NewMatrix(static_cast<uint32_t>(equationRates.size()), 1);
  for (size_t i = 0; i < equationRates.size(); ++i) {
    ExprNode* value = CopyExpression(GetSymbolValue(*equationRates[i]), nullptr).first;
    // Each equation is the rate minus its parenthesized value, x' - (u1*cos(q) - u2*sin(q)), which
    // is zero when the speeds take their solved values.
    equations->value.cells[i] =
        AddExpressions(NewSymbolNode(equationRates[i]), ParenthesizeIfCompound(value, true).first, '-', false);
    if (!equations->value.cells[i]) return;
  }
  Symbol* unknownList = ListOf(unknowns);
  Symbol* right = nullptr;
  bool nonlinear = false;
  Symbol* a =
      ExtractLinearCoefficientsKeepingValues(*equations, *unknownList, false, 0, true, &right, false, &nonlinear);
  // A nonlinear set, a failed solve, a wrong count or any null cell returns before anything is
  // stored, so solved_ is filled for all unknowns or for none.
  Symbol* x = a && right && !nonlinear ? SolveLinearSystem(*a, *right, *unknownList, 0, 0) : nullptr;
  if (!x || CountMatrixCells(*x) != unknowns.size()) return;
  for (size_t k = 0; k < unknowns.size(); ++k) {
    const ExprNode* cell = x->value.cells[k];
    if (!cell) return;
  }
  for (size_t k = 0; k < unknowns.size(); ++k) {
    const ExprNode* cell = x->value.cells[k];
    solved_.push_back(unknowns[k]);
    // Solutions are made persistent before the arena mark's scope ends; a zero sentinel is stored
    // as the zero node instead.
    solutions_.push_back(IsZeroSentinel(cell) ? GetZeroNode() : MakePersistentExpression(cell));
  }
}

Symbol* LagrangeVariables::MakeVariableList() const { return ListOf(variables_); }

// Variables without a derivative Symbol are skipped, so this list can be shorter than Variables()
// and not parallel to it.
Symbol* LagrangeVariables::MakeAccelerationList() const {
  std::vector<Symbol*> accelerations;
  for (const Symbol* v : variables_) {
    if (Symbol* a = GetDerivativeSymbol(*v)) accelerations.push_back(a);
  }
  return accelerations.empty() ? nullptr : ListOf(accelerations);
}

int64_t LagrangeVariables::PositionOf(const Symbol& s) const {
  for (size_t i = 0; i < variables_.size(); ++i) {
    if (variables_[i] == &s) return static_cast<int64_t>(i);
  }
  return -1;
}

const ExprNode* LagrangeVariables::InRates(const ExprNode* expression, std::string* missing) const {
  // An unsolved speed in the expression makes the result null and lists its name, for example "w1,
  // w3". When only solved speeds appear, they are replaced by their solutions.
  if (!expression || others_.empty()) return expression;
  bool holdsSolved = false;
  std::string names;
  for (Symbol* speed : others_) {
    if (!Holds(expression, *speed, rates_)) continue;
    if (Contains(solved_, speed)) {
      holdsSolved = true;
    } else {
      names += (names.empty() ? "" : ", ") + GetSymbolName(*speed);
    }
  }
  if (!names.empty()) {
    if (missing) *missing = names;
    return nullptr;
  }
  if (!holdsSolved) return expression;
  // The rates given by expressions stand for themselves: the names defined from them are
  // written out with them, not with their values.
  std::vector<Symbol*> symbols = solved_;
  std::vector<ExprNode*> values = solutions_;
  for (const Symbol* rate : independentRates_) {
    Symbol* r = const_cast<Symbol*>(rate);
    symbols.push_back(r);
    values.push_back(NewSymbolNode(r));
  }
  ExprNode* written = SubstituteListedSymbols(expression, symbols, values);
  // A failed substitution gives null while *missing stays unchanged.
  return written ? SimplifyDeep(written) : nullptr;
}

// Only the scope that built the instance owns it and clears gCurrent when it ends. Inner scopes
// reuse that instance, so they must end before it does.
LagrangeVariablesScope::LagrangeVariablesScope() {
  current_ = gCurrent;
  if (!current_) {
    own_ = std::make_unique<LagrangeVariables>();
    current_ = own_.get();
    gCurrent = current_;
  }
}

LagrangeVariablesScope::~LagrangeVariablesScope() {
  if (own_) gCurrent = nullptr;
}
