#pragma once
// The polynomial built-in functions: a polynomial's coefficients, the polynomial of a
// coefficient list, and the roots of either, for a degree fixed by the name (linear to
// quintic) or given as an argument.
#include <cstdint>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

enum class PolynomialMode : uint8_t { kRoots, kNegativeRoot, kPositiveRoot, kPolynomial };

// The canonical name of a polynomial built-in, or null.
const char* RecognisePolynomialName(const char* name);

// False when the name is not a polynomial built-in; otherwise true, with the result in
// *result (null after a message).
bool EvaluatePolynomialRoots(const char* name, unsigned count, char* first, char* second, char* third,
                             ExprNode** result);

// The coefficients of the polynomial (highest power first) in the variable up to the
// degree, as a column matrix; null after message 985 (a term that is not a whole power of
// the variable times a coefficient free of it) or 984 (a term of a higher degree): no term is
// ever dropped. Names whose values hold the variable are written out and the sums that hold
// it multiplied out first.
Symbol* GetPolynomialCoefficients(const char* name, const ExprNode* polynomial, Symbol& variable,
                                  unsigned degree);
