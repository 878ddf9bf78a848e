#pragma once
// The variables Lagrange's method differentiates by: one per generalized coordinate with a
// rate, the rate q' itself or the generalized speed declared equal to it (q' = u). They are
// taken independent of the coordinates, as Lagrange's equations take q and q'. The other
// speeds (body-frame velocity components, angular velocity measures) are written in the
// rates by solving the kinematical equations q' = f(q, u) for them, so that the kinetic
// energy and the partial velocities of the loads are those of the rates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

class LagrangeVariables {
 public:
  // Reads the dynamic system's coordinates and speeds; the kinematical equations are solved
  // quietly (a set that cannot be solved leaves its speeds without a form in the rates).
  LagrangeVariables();
  ~LagrangeVariables();
  LagrangeVariables(const LagrangeVariables&) = delete;
  LagrangeVariables& operator=(const LagrangeVariables&) = delete;

  // Parallel to the coordinates that have a rate Symbol, in their order.
  const std::vector<Symbol*>& Variables() const { return variables_; }
  // The variables as a per-command list.
  Symbol* MakeVariableList() const;
  // The derivative Symbols of the variables that have one (the q'' or u'), as a list; null
  // when none has.
  Symbol* MakeAccelerationList() const;
  // The rates given by an expression of their own (not a lone speed), sorted: their values
  // are not followed while the method differentiates (IndependentRatesScope).
  const std::vector<const Symbol*>& IndependentRates() const { return independentRates_; }
  // The position (from 0) among the variables of the one that is s, or -1.
  int64_t PositionOf(const Symbol& s) const;
  // Every speed is a rate or declared equal to one.
  bool EverySpeedIsARate() const { return others_.empty(); }
  // The expression (read) with the other speeds written in the rates: the expression itself
  // when it holds none of them. Null when it holds one that the kinematical equations do not
  // give, with *missing the names of those speeds joined by ", ".
  const ExprNode* InRates(const ExprNode* expression, std::string* missing) const;
  // The rows written in the declared speeds: a rate declared equal to a speed (x' = u) is
  // replaced by it, and its derivative (x'') by the speed's (u'), where both exist.
  bool WriteInDeclaredSpeeds(Symbol& rows) const;

 private:
  void SolveKinematicalEquations();

  std::vector<Symbol*> rates_;
  std::vector<Symbol*> variables_;
  std::vector<const Symbol*> independentRates_;
  std::vector<Symbol*> renamedRates_;   // rates declared equal to a speed (x' = u), and their
  std::vector<ExprNode*> renamedSpeeds_;  // speeds, also derivative for derivative (x'', u')
  std::vector<Symbol*> others_;       // speeds that are neither a rate nor declared equal to one
  std::vector<Symbol*> solved_;       // those of them the kinematical equations give
  std::vector<ExprNode*> solutions_;  // persistent, parallel to solved_
};

// The variables of the running Lagrange computation, for the statics pass that visits the
// loads; one is made for the computation when none is running.
class LagrangeVariablesScope {
 public:
  LagrangeVariablesScope();
  ~LagrangeVariablesScope();
  LagrangeVariablesScope(const LagrangeVariablesScope&) = delete;
  LagrangeVariablesScope& operator=(const LagrangeVariablesScope&) = delete;
  const LagrangeVariables& Get() const { return *current_; }

 private:
  std::unique_ptr<LagrangeVariables> own_;
  const LagrangeVariables* current_ = nullptr;
};
