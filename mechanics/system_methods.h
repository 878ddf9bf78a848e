#pragma once
// The methods of Systems and the mass methods of bodies, particles and Systems:
// System.GetDynamicsKane(), B.GetMass(), System(A,B).GetKineticEnergy(N), ...
#include "interpreter/names/object_lookup.h"
#include "symbolic/expr_node.h"

struct SystemObject;

// Methods that exist only for the default System (statics and dynamics of Kane and
// Lagrange, power, energy check). handled is cleared when the name is none of them. The
// result node (a matrix reference for columns), or null after a message.
ExprNode* EvaluateSystemMethod(SystemObject* system, const char* method, char** arguments, unsigned count,
                               bool* handled);
// Mass methods (mass, mass centre, momenta, effective forces, kinetic energy, gravity) of the
// System, or of the object named before the dot (a System made of that one object for a
// body or particle). handled is cleared when the name is none of them.
ExprNode* EvaluateMassMethod(const char* objectName, SystemObject* system, const char* method, char** arguments,
                             unsigned count, ObjectRef object, bool* handled);
