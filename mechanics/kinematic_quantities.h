#pragma once
// Kinematic and inertia quantities by kind and object names, and the automatic quantity
// names that the expression scanner meets before anything was stored under them.
#include "symbolic/expr_node.h"

// The quantity of the kind ('O' to 'S', 'Y', '^') for the two objects: the stored value
// when there is one, else computed from what is known. Null after a message.
ExprNode* GetKinematicQuantityByKind(char kind, const char* firstName, const char* secondName);
// An automatic name such as v_P_N>, w_B_N>, I_B_P>> or B_N whose objects exist with the
// types of the quantity's slot: the quantity computed (an inertia dyadic announced by notice
// 239). Names longer than 128 characters, and names that are not such names, give null
// without a message. With parenthesize a compound result is wrapped in parentheses.
ExprNode* ResolveKinematicQuantityName(const char* name, bool parenthesize);
