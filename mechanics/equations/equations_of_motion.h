#pragma once
// Kane's and Lagrange's equations from the System sums: generalized active forces (statics),
// generalized effective forces, the dynamics of both methods, and the Lagrange helpers.
#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

// The statics of Kane (op 19) or Lagrange (op 18): the forces of the System, or the potential
// given as SystemPotential=V, plus AddPotential=V. arguments: up to five texts (null for none).
// A per-command column, or null after a message.
Symbol* GetGeneralizedActiveForces(const char* methodName, int op, const char* const* arguments, unsigned count);
// The generalized effective forces of the System, linear in the independent speed derivatives.
Symbol* GetGeneralizedEffectiveForces(const char* methodName);
// Kane's dynamics: generalized effective forces minus the generalized active forces, each
// element linear in the independent speed derivatives.
Symbol* GetKaneDynamics(const char* methodName);
// d/dt(dT/dq') - dT/dq with q and q' independent, one row per coordinate with a rate, q'
// being the rate or the speed declared equal to it (LagrangeVariables); T (read) is written
// in those (LagrangeVariables::InRates).
Symbol* FormLagrangeEquations(const ExprNode* kineticEnergy);
// The Lagrange statics (op 18) as the Lagrange dynamics use them: after Constrain the rows
// of the dependent speeds' coordinates are folded into the others, as in the dynamics, so
// the two agree row for row (message 633 and null when the constraint cannot be folded).
Symbol* GetLagrangeStatics(const char* methodName, const char* const* arguments, unsigned count);
// FormLagrangeEquations(T) minus the Lagrange statics with the energy arguments.
Symbol* GetLagrangeDynamics(const char* methodName, const char* const* arguments, unsigned count);
// Each element rewritten as coefficients of the independent speed derivatives, in place.
void CollectByIndependentSpeedDerivatives(Symbol& matrix);
// Warning 624 for each independent speed whose value is written in other speeds (a Solve
// that made it depend on them): Kane's method still takes it as a speed of its own.
void WarnSpeedsSolvedFromOtherSpeeds(const char* methodName);
