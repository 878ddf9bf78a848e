#pragma once
// FactorLinear and FactorQuadratic (Deep and Shallow forms, and the older Arrange): an
// expression rearranged as a polynomial of degree one or two in a list of symbols.
#include "symbolic/expr_node.h"

// The canonical name of the family (FactorLinear or FactorQuadratic, Arrange in the older
// dialect; outside it Arrange gives message 030 and null), or null.
const char* RecogniseFactorLinearQuadraticName(const char* name);
// The same for a function call, quietly claiming Arrange in any dialect: outside the older
// one the call is then refused with message 030 alone.
const char* RecogniseFactorFamilyCall(const char* name);
// The operation code of a name: 109 FactorLinear(Deep), 108 FactorLinearShallow, 111
// FactorQuadratic(Deep), 110 FactorQuadraticShallow; 0 for Arrange or any other name.
int GetFactorOperationCode(const char* name);
// False when the name is not of this family; otherwise true, with the result in *result
// (null after a message: 187, 180 or 181).
bool EvaluateFactorLinearQuadratic(const char* name, char** arguments, unsigned count, ExprNode** result);
