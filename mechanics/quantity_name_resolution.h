#pragma once
// Automatic quantity names that are not stored yet (p_O_P>, v_P_N>, w_B_N>, B_N, I_B_P>>):
// the quantity computed from what is known about its objects. Names longer than 128
// characters are not resolved; an inertia dyadic so formed is announced by notice 239.
#include "symbolic/expr_node.h"

// The value of the quantity the name denotes, or null. *recognised tells whether the name is
// an automatic quantity name of existing objects: null with recognised set means the
// quantity could not be formed (a message was printed); null without it means the name is
// none (nothing printed). With asFactor a compound result is parenthesised.
ExprNode* ResolveKinematicQuantityName(const char* name, bool asFactor, bool* recognised);
