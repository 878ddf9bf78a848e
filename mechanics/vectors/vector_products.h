#pragma once
// Dot and Cross products of vectors, dyadics and triadics built from basis unit vectors,
// within one frame by index arithmetic and across frames through the rotation matrix that
// relates them; re-expression in a frame's basis; magnitudes, unit vectors and angles;
// component matrices and the vectors and dyadics built back from them.
//
// Every operation here READS its expression operands (copies are made in the node arena)
// and returns a new expression, or null after a numbered message.
#include <cstdint>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"
#include "symbolic/expr/vector_terms.h"

struct FrameObject;

// The operation codes of the product routines (the character codes of 'c' and 'd').
enum class VectorProductCode : uint8_t { kCross = 99, kDot = 100 };

// u . v or u x v of two unit-vector Symbols ("0>" and "1>>" included).
ExprNode* DotOrCrossUnitVectors(Symbol& u, Symbol& v, VectorProductCode code);
// Term by term: the last unit vector of each left term with the first of each right term;
// every scalar factor of both terms is kept. All products zero: the zero of the result's
// order (a dot lowers the order by two, a cross by one).
ExprNode* DotOrCrossVectors(const ExprNode* a, const ExprNode* b, VectorProductCode code);
// A left operand used in many products (one force dotted with each partial velocity): its
// terms are read once, at its first product, and kept in the node arena where that product
// began. The arena must not be cut below that place while the operand is in use.
struct SplitVectorOperand {
  explicit SplitVectorOperand(const ExprNode* operand) : list(operand) {}
  const ExprNode* list;
  std::vector<VectorTerm> terms;
  bool split = false;
};
// DotOrCrossVectors(a.list, b, code), with the same result and messages.
ExprNode* DotOrCrossWithSplitOperand(SplitVectorOperand& a, const ExprNode* b, VectorProductCode code);
inline ExprNode* DotVectors(const ExprNode* a, const ExprNode* b) {
  return DotOrCrossVectors(a, b, VectorProductCode::kDot);
}
inline ExprNode* CrossVectors(const ExprNode* a, const ExprNode* b) {
  return DotOrCrossVectors(a, b, VectorProductCode::kCross);
}

// Every unit vector not of the frame replaced by its components in the frame's basis (zero
// components left out), then collected.
ExprNode* ExpressVectorInFrame(const ExprNode* vector, FrameObject& frame);
// Every unit vector belongs to the frame or to a frame joined to it by rotation matrices.
bool CanExpressVectorInFrame(const ExprNode* vector, FrameObject& frame);
// The one frame whose basis vectors carry all non-built-in unit vectors (null when none or
// several); count receives the number of such unit-vector nodes.
FrameObject* GetSoleFrameOfVector(const ExprNode* vector, uint32_t* count);
// Cross after expressing one factor in the other's frame when the preferred frame holds the
// larger share of it (not under the legacy defaults).
ExprNode* CrossInPreferredFrame(const ExprNode* a, const ExprNode* b, FrameObject* preferred);

// v . v, with AutoZee of the copy first (and of the result when asked) under SetAutoZee ON.
ExprNode* GetMagnitudeSquared(const ExprNode* vector, bool zeeResult);
// (v . v)^(x/2); x = 0 gives 1.
ExprNode* GetMagnitudeToPower(const ExprNode* vector, double x, bool zeeResult);
// v divided by its magnitude (or by the magnitude given), collected.
ExprNode* MakeUnitVector(const ExprNode* vector, const ExprNode* magnitude);
// acos(a . b / sqrt(|a|^2 |b|^2)); a single unit vector (times -1 or not) counts as magnitude
// 1. With an axis n, times sign0IsPositive1(n . (a x b)); with degrees, warning 464 and the
// factor 180/pi.
// The angle is not defined with a zero vector (also one that simplifies to zero): message 671
// (command, the vector's text, from names when given) and null.
ExprNode* GetAngleBetweenVectors(const ExprNode* a, const ExprNode* b, const ExprNode* axis, bool degrees,
                                 const char* command = "GetAngleBetweenVectors",
                                 const char* const* names = nullptr);

// The components in the frame: 3x1 for a vector, 3x3 for a dyadic (row r, column c holds the
// coefficient of f_r f_c), 27x1 for a triadic. A matrix reference node.
ExprNode* VectorToComponentMatrix(const ExprNode* value, FrameObject& frame);
// A vector, or a row (3xn result) or column (nx3 result) of vectors: messages 565, 566, 567.
ExprNode* GetComponentMatrixOfVectors(const ExprNode* value, FrameObject& frame, const char* text);
// [0,-z,y; z,0,-x; -y,x,0] of the vector's components in the frame.
ExprNode* MakeSkewMatrixOfVector(const ExprNode* vector, FrameObject& frame);
// x*f1> + y*f2> + z*f3>; absent (null) or zero components left out; "0>" when all are.
ExprNode* MakeVectorFromComponents(FrameObject& frame, const ExprNode* x, const ExprNode* y, const ExprNode* z);
// A 3-element scalar matrix as a vector of the frame (194, 180 with the command name).
ExprNode* MakeVectorFromColumnMatrix(FrameObject& frame, const Symbol& matrix, const char* text, const char* command);
// x*f1>f1> + y*f2>f2> + z*f3>f3> from 3 elements; the sum of M[r][c]*fr>fc> from 9.
ExprNode* MakeDiagonalDyadicFromMatrix(FrameObject& frame, const Symbol& matrix, const char* text, const char* command);
ExprNode* MakeDyadicFromMatrix(FrameObject& frame, const Symbol& matrix, const char* text, const char* command);
// The two unit vectors of every term exchanged ("1>>" terms unchanged).
ExprNode* TransposeDyadic(const ExprNode* dyadic);
// 0 for the zero dyadic, 3c for c*1>>, else the trace of the components in its sole frame.
ExprNode* GetTraceOfDyadic(const ExprNode* dyadic);
// The 3x3 components of a dyadic (zero flag, unit flag, the frame); message 331.
ExprNode* GetDyadicMatrixAndFrame(const ExprNode* dyadic, bool* isZero, bool* isUnit, FrameObject** frame);
// n when the dyadic is a*1>> + b*n>n> (one basis pair, the same vector twice), else null.
Symbol* GetAxisOfAxisymmetricDyadic(const ExprNode* dyadic);
