#pragma once
// Optimize: the stationarity equations of a Lagrangian. An objective and optional equality
// constraints become the column of derivatives of objective + sum of multiplier_i *
// constraint_i with respect to each variable and each multiplier; the multipliers are
// declared as new variables. The result is ready for the Solve family.
#include "symbolic/expr_node.h"

// Optimize(objective, [constraints,] variables...): the objective text, then the remaining
// argument texts (count of them). The first remaining argument is the constraints when it
// holds a top-level "=" that is neither its first nor its last character: one equation, or a
// bracketed list of equations separated by commas or semicolons. Returns a matrix reference
// to an (n + m) x 1 column (per command), or null after message 867, 181, 442, 868 or 503.
// Multipliers declared before a later failure stay declared.
ExprNode* CreateLagrangeMultipliers(const char* functionName, const char* objectiveText, const char* const* arguments,
                                    unsigned count);
