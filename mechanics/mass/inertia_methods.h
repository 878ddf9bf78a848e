#pragma once
// The inertia methods of Systems, bodies and particles: the inertia dyadic about a point
// (expressed in a frame when one is given), its component matrix, and the products and
// moments of inertia and the radius of gyration formed from it.
#include "symbolic/expr_node.h"

struct SystemObject;

// One of the inertia words, evaluated over the System of the call (a body or particle comes
// as a System of itself; massless: the System is one frame or one point, message 804).
// *handled is cleared when the word is none of them. The result, or null after a message.
ExprNode* EvaluateInertiaMethod(SystemObject& system, bool massless, const char* objectName, const char* method,
                                char** arguments, unsigned count, bool* handled);
// For an inertia word, the fewest and most arguments it takes; false for another word.
bool GetInertiaMethodArgumentCounts(const char* method, unsigned* lowest, unsigned* highest);
