#pragma once
// Generalized active and inertia forces: partial velocities with respect to the generalized
// speeds, dotted with forces and summed per speed into the dynamic system's accumulator,
// with the dependent and auxiliary speeds folded into the others through the coefficient
// arrays of the solved constraints.
#include <cstdint>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

// The partial velocities of the expression (read) with respect to the speeds, in the order
// independent, auxiliary, dependent, folded so that the first count entries are the ones
// asked for (count n_all: none folded; n_nondep: dependent folded; n_ind: auxiliary too).
// The entries live in the partial-velocity array, compacted to the mark at entry. Null after
// message 854, 424 or 425.
ExprNode** GetPartialsWithRespectToSpeeds(const ExprNode* expression, uint32_t count);
// Folds the constrained speeds' entries of an array ordered independent, auxiliary,
// dependent into the first count entries.
void EliminateConstrainedSpeedPartials(ExprNode** array, uint32_t count);
// The accumulator sized to the speeds (or coordinates) and every cell the zero node.
ExprNode** ClearGeneralizedForceSums();
// Partial velocities of the velocity (count of them) dotted with the force (times extra when
// given) added into the accumulator; the accumulator is then compacted down to mark. False
// after a message.
bool AccumulateGeneralizedForce(const ExprNode* velocity, const ExprNode* force, const ExprNode* extra,
                                uint64_t mark, uint32_t count);
// Adds count cells (consumed) into the accumulator cell by cell.
void AddToGeneralizedForceArray(ExprNode** cells, uint32_t count);
// The end of an inertia or momentum pass: every cell through AutoZee, the constrained speeds
// folded, the first n_nondep cells rewritten linear in the speed derivatives (and negated
// when asked), compacted to mark. False when a cell fails.
bool FinishGeneralizedForceSums(bool negate, uint64_t mark);
// A new column over the accumulator's first cells (n_nondep for Kane's form, else the
// number of coordinates), each cell simplified or AutoZee'd with the class. Null on failure.
Symbol* MakeGeneralizedForceColumn(bool kaneForm, char zeeClass);
// AutoZee with class 'I', the values of the independent speed derivatives substituted, then
// linear in those derivatives. Consumes the expression.
ExprNode* FactorLinearInSpeedDerivatives(ExprNode* expression);
// AutoZee with class 'I' keeping the independent speed derivatives explicit.
ExprNode* ZeeKeepingSpeedDerivatives(ExprNode* expression);
// One force (or torque) applied during a System operation: op 18 Lagrange statics, 19 Kane
// statics (into the accumulator), 20 power (into the running sum). The velocity is the
// force point's velocity (or the body's angular velocity); the force value is read.
bool ApplyForceToSystemOperation(const ExprNode* velocity, const ExprNode* force, uint64_t mark,
                                 const char* forceName, int op);
