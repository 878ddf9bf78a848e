#pragma once
// Kinematic and inertia quantities by kind and object names (the automatic names that the
// expression scanner meets unstored are resolved in mechanics/quantity_name_resolution.h).
#include "symbolic/expr_node.h"

// The quantity of the kind ('O' to 'S', 'Y', '^') for the two objects: the stored value
// when there is one, else computed from what is known. Null after a message.
ExprNode* GetKinematicQuantityByKind(char kind, const char* firstName, const char* secondName);
