#pragma once
// Symbolic matrix arithmetic: concatenation, block flattening, element-wise combination,
// products in written order, transposition, polynomial products and the conversion of a
// matrix into a vector, dyadic or triadic in a frame. Results are not simplified here.
#include <cstdint>

#include "interpreter/symbols/symbol.h"

// Every element of the source stored after the target's (next rows of a column target,
// else next columns) as persistent copies; the target must have heap storage or none.
bool AppendMatrixElements(Symbol& target, const Symbol& source);
// A literal whose elements are matrices laid out as blocks; the input itself when no
// element is a matrix; null after messages 504/206/874 or 205. rowCounts (or null: every
// row full) gives the number of elements written in each row.
Symbol* FlattenBlockMatrix(Symbol& literal, const uint32_t* rowCounts = nullptr);
// Whether some element of the literal is a matrix (after forming matrix expressions);
// -1 after a failure.
int HasMatrixElements(Symbol& literal);
// first (op) second element by element into first (returned); null after 202 and the
// dimension report when the shapes differ. second is read (its cells are copied).
Symbol* CombineMatricesElementwise(Symbol& first, const Symbol& second, char op);
// A new rows(a) x cols(b) matrix of copies; null after 203 and the dimension report.
Symbol* MultiplyMatrices(const Symbol& a, const Symbol& b);
// In place: counts swapped, cells moved.
void TransposeMatrix(Symbol& m);
// The coefficient lists of two polynomials (highest power first) multiplied.
Symbol* MultiplyCoefficientLists(const Symbol& p, const Symbol& q);
// Exactly 3, 9 or 27 elements, each a scalar: the sum of element o times the basis vectors
// named by the base-3 digits of o (most significant first). Null after 247 (caller) or the
// scalar report.
ExprNode* MatrixToVectorInFrame(const Symbol& m, Symbol* const basis[3], const char* caller);
// The element count's power of 3 when it is exactly 3, 9 or 27, else 0.
unsigned GetThreePowerOfCount(uint64_t count);
