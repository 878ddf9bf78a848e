#pragma once
// Kane's energy check. Along a motion that satisfies Kane's equations the part of the
// kinetic energy quadratic in the generalized speeds, K2, changes at the rate P - R, where
// P is the power of the generalized active forces (sum of F_r u_r) and R (the "SigmaR"
// term) collects what the prescribed parts of the motion (the velocity terms without
// speeds) contribute. The check declares a variable WCheck with WCheck' = R - P, so that
// K2 + WCheck stays constant while the equations are integrated.
#include "symbolic/expr_node.h"

struct SystemObject;

// K2 + WCheck (declared when R - P is not zero) + extra. With extra (a scalar, read; for
// example a potential energy the user gives) the power term is left out. Null after a
// message.
ExprNode* MakeKaneEnergyCheck(const char* methodName, const ExprNode* extra);

// The System method GetEnergyCheckKane (also GetEnergyCheckingKane and NiCheck): at most one
// argument, evaluated as a scalar; the default System only. For NiCheck the older word SIGMA
// as argument is reported with its replacement and the call fails. Null after a message.
ExprNode* EvaluateEnergyCheckMethod(SystemObject* system, const char* method, char** arguments, unsigned count);

// The energy-check term R of the System's members in the Newtonian frame. Null after a
// message.
ExprNode* GetSystemEnergyCheckTerm(SystemObject& system, const char* method);
