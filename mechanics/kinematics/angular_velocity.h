#pragma once
// Angular velocities w_A_B> and angular accelerations alf_A_B> of a frame A in a frame B:
// stored, known to be zero, composed along the relation registry, or formed from a rotation
// matrix; and the questions that differentiation in a frame asks.
#include <string>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

struct FrameObject;

// The stored quantity of the pair (A's store keyed B first, then B's keyed A with *reversed
// set), or null.
const Symbol* FindStoredAngularVelocity(const FrameObject& a, const FrameObject& b, bool* reversed);
const Symbol* FindStoredAngularAcceleration(const FrameObject& a, const FrameObject& b, bool* reversed);
// The stored rotation matrix of the pair when it leaves a basis axis unchanged.
const Symbol* FindStoredRotationMatrixWithFixedAxis(const FrameObject& a, const FrameObject& b, bool* reversed);

// The same frame, frames of one rigid root, a stored zero value, or every link of the path
// zero.
bool IsAngularVelocityZero(FrameObject& a, FrameObject& b);
bool IsAngularAccelerationZero(FrameObject& a, FrameObject& b);
// w of A in B: the zero vector when known zero, the stored value (negated when filed the
// other way), else composed along the registry (collected with class 'D'). Null when
// nothing relates them.
ExprNode* ComposeAngularVelocityBetween(FrameObject& a, FrameObject& b);
// alf of A in B: zero when w is known zero, stored, composed, or (notice 012) the time
// derivative in B of w.
ExprNode* ComposeAngularAccelerationBetween(FrameObject& a, FrameObject& b);

// 1, 2 or 3 when the numeric matrix leaves that basis axis unchanged, else 0.
int GetFixedAxisOfRotationMatrix(const Symbol& matrix);
// w of A in B in A's basis from R = A_B: w1 = sum_k R3k R'2k, w2 = sum_k R1k R'3k,
// w3 = sum_k R2k R'1k, R' the time derivative (or the derivative with respect to the
// variable given). Null when an element cannot be differentiated.
ExprNode* AngularVelocityFromRotationMatrix(FrameObject& a, const Symbol& matrix, const Symbol* variable);
// The same from the stored matrix of the pair (a reverse one transposed).
ExprNode* AngularVelocityFromStoredRotation(FrameObject& a, FrameObject& b, const Symbol* variable);
// The time derivative of a copy of the expression (vectors: of each coefficient, the unit
// vectors taken as fixed in the frame in which they are differentiated), or null.
ExprNode* TimeDerivativeOf(const ExprNode* expression);
// The time derivative in frame F of a vector: each coefficient differentiated, and for each
// unit vector u of a frame U other than F, coefficient * (w_U_F x u). Null when a
// coefficient cannot be differentiated or an angular velocity is unknown.
ExprNode* DifferentiateVectorInFrame(const ExprNode* vector, FrameObject& f);
// Installs the frames' answers for the differentiation of unit vectors (fixed in a frame,
// rate of change in a frame).
void ConnectFramesToDifferentiation();

// w of A in B in A's basis from orientation parameters of the matrix A_B: Euler parameters
// e0..e3 or Rodrigues parameters r1..r3. Null when a parameter cannot be differentiated.
ExprNode* AngularVelocityFromEulerParameters(FrameObject& a, const ExprNode* const e[4]);
ExprNode* AngularVelocityFromRodriguesParameters(FrameObject& a, const ExprNode* const r[3]);
