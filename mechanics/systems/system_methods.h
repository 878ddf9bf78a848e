#pragma once
// The methods of Systems and the mass methods of objects (GetMass, GetKineticEnergy,
// GetDynamicsKane, ...), offered after the object methods by the method-call evaluator.
#include "symbolic/expr_node.h"

struct SystemObject;

// The System's method; system null for a call on a plain object. *handled is set when the
// word is one of its words (even when it failed after a message).
ExprNode* EvaluateSystemMethod(SystemObject* system, const char* method, char** arguments, unsigned count,
                               bool* handled);
// The mass methods over the System's members (a plain object comes wrapped as a System of
// itself). *handled as above.
ExprNode* EvaluateMassMethod(SystemObject& system, const char* method, char** arguments, unsigned count,
                             bool* handled);
// For the mass methods that sum over the members (mass, mass centre, inertia, momenta,
// effective forces, kinetic energies, the energy-check term), the fewest and most arguments of
// their own; false for another word. A function-form call with more arguments takes the rest
// as the members of its System.
bool GetMassMethodArgumentCounts(const char* method, unsigned* lowest, unsigned* highest);
