#pragma once
// Roots of polynomials given by their coefficients (highest power first): closed forms for
// degrees 1 and 2, the eigenvalues of the companion matrix above that.
#include "interpreter/symbols/symbol.h"

// The single root -c1/c0, simplified.
ExprNode* SolveLinearPolynomial(const ExprNode* c0, const ExprNode* c1);
// The two roots of a x^2 + b x + c as a 2 x 1 matrix, the root with -D first; null for a
// zero a or a failed simplification, or after message 367 or 368 (naming the command) for
// numbers whose root no number can hold.
Symbol* SolveQuadraticPolynomial(const ExprNode* a, const ExprNode* b, const ExprNode* c, const char* command);
// The roots of the coefficients of a row or column matrix, written into it (it is
// shortened to the roots); leading zeros are dropped with 824/825, fewer than two
// coefficients give 822/823. Null after a message.
Symbol* PolynomialRoots(Symbol& coefficients, const char* command, const char* variable);
// The sum of coefficient(i) times the variable raised to the power of its place.
ExprNode* MakePolynomialFromCoefficients(const Symbol& coefficients, Symbol* variable, bool highestFirst);
