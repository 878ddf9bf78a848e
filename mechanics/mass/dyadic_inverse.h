#pragma once
// The inverse of a dyadic: the dyadic whose dot product with it, on either side, is the unit
// dyadic 1>>.
#include "symbolic/expr_node.h"

// The method code is that of the matrix inverse (elimination or cofactors); with code 8 the
// zero dyadic is given back unchanged instead of being refused (330). c*1>> gives (1/c)*1>>;
// any other dyadic is inverted through its components in one frame that holds it all (331
// when there is none, 332 with the frame name when the components have no inverse). Reads
// its operand; null after a message.
ExprNode* InvertDyadic(const ExprNode* dyadic, int method);
