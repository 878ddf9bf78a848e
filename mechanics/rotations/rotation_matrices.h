#pragma once
// Rotation matrices between frames. The matrix filed as A_B (owner A, key B) holds in
// element (i, j) the product a_i . b_j; only one of A_B and B_A is ever filed. This file
// builds such matrices from every orientation form (simple rotations about positive or
// negative axes, BODY and SPACE sequences, Euler and Rodrigues parameters, an axis and angle,
// Poisson parameters, numeric or symbolic matrices), checks assigned matrices and elements,
// finds the matrix between any two frames and forms rigid transforms.
#include <cstdint>
#include <string>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

struct FrameObject;

// 3x3 matrix helpers on per-command matrix Symbols (cells copied, zero cells the sentinel).
Symbol* MakeIdentityMatrix3();
Symbol* CopyMatrix3(const Symbol& m);
Symbol* TransposeMatrix3(const Symbol& m);
// The product, each cell simplified (AutoZee when SetAutoZee is ON). Null on failure.
Symbol* MultiplyMatrices3(const Symbol& a, const Symbol& b);

// The stored A_B, or the stored B_A with *reversed set; null when neither is filed.
const Symbol* FindStoredRotationMatrix(const FrameObject& a, const FrameObject& b, bool* reversed);
// The matrix from A to B as a per-command copy: the identity for the same frame, a stored
// matrix (read transposed when filed the other way round), or the product along the
// registry's rotation path. Null when no path joins them (message 159 when report is set).
Symbol* GetRotationMatrixBetween(FrameObject& a, FrameObject& b, bool report);

// A sequence word: "BODY" or "SPACE" with one to three axis tokens; adjacent axes differ.
struct SequenceWord {
  bool body = true;
  int axes[3] = {0, 0, 0};  // axis codes, negative for a negative axis
  int count = 0;
  std::string normalised;   // the word as typed followed by the axis numbers (a negative one as -n)
};
// False when the text is no sequence word (malformed ones too: *malformed is then set).
bool ParseSequenceWord(const char* text, SequenceWord* out, bool* malformed);

// Each builder returns a per-command 3x3 matrix Symbol, or null after a message. Angle and
// parameter texts are evaluated as scalars.
Symbol* MakeSimpleRotationMatrix(int axisCode, const char* angle);
Symbol* MakeSimpleRotationMatrixOf(int axisCode, const ExprNode* angle);
Symbol* MakeAxisAngleRotationMatrix(const char* k1, const char* k2, const char* k3, const char* angle);
Symbol* MakeEulerParameterRotationMatrix(const char* e0, const char* e1, const char* e2, const char* e3);
Symbol* MakeRodriguesRotationMatrix(const char* r1, const char* r2, const char* r3);
// The indirect form: the same two or three (count) physical vectors written in A's basis
// (aTexts) and in B's (bTexts); with two, the third is their cross product in each frame.
// Message 998 (command, "Indirect") when the vectors are not independent.
Symbol* MakeIndirectRotationMatrix(FrameObject& a, FrameObject& b, const char* const* aTexts,
                                   const char* const* bTexts, int count, const char* command);
// BODY: R(a3,q3) R(a2,q2) R(a1,q1); SPACE: R(a1,q1) R(a2,q2) R(a3,q3); as many rotations as
// angles are given (at most the word's axis count).
Symbol* MakeSequenceRotationMatrix(const SequenceWord& word, const char* const* angles, int angleCount);
// The 4x4 quaternion matrix and the Euler parameters [cos(q/2); k*sin(q/2)] of a one-axis
// rotation (the built-ins of those names).
Symbol* MakeQuaternionMatrix44(const char* e0, const char* e1, const char* e2, const char* e3);
Symbol* MakeEulerParametersForAxisRotation(const char* oneAxisWord, const char* angle);

// The axis of a rotation: an integer 1..3 (signed), a one-axis sequence word, or a signed
// basis vector of A or B give an axis code; a general vector gives 0 and its three component
// texts in *components (expressed in B when it can be, else A). Message 180 for another
// integer; notice 746 for a general axis that is not of magnitude 1.
int ParseRotationAxis(const char* text, const char* command, FrameObject* a, FrameObject* b,
                      std::string components[3], std::string* axisVectorText);

// The matrix of an orientation form for A (rotated) relative to B: the arguments as typed
// after the frame (argument 0 the form's keyword or the first value). Notice 875 for the same
// frame; 187, 193, 180, 881 for bad argument lists. AutoZee applied.
Symbol* BuildRotationMatrix(const char* command, char** arguments, unsigned count, FrameObject* a, FrameObject* b);
// Files the matrix as A_B (displayed as an assignment). Returns a reference to a copy of the
// stored matrix after resetting the node arena to mark; null after a refusal.
ExprNode* StoreRotationMatrix(FrameObject& a, FrameObject& b, const Symbol& matrix, uint64_t mark);
// BuildRotationMatrix, then StoreRotationMatrix when store is set; more than 10 arguments
// give message 187.
ExprNode* RotateFrame(FrameObject& a, FrameObject& b, const char* command, char** arguments, unsigned count,
                      bool store);

// The checks of a matrix assigned as the rotation matrix name of A and B: 3x3 (578), every
// element by the element rule, and for numeric matrices the orthonormality warning 584
// (accepted). False when refused.
bool CheckAssignedRotationMatrix(const ExprNode* value, const FrameObject& a, const FrameObject& b, const char* name);
// The element rule for element (row, column), 1-based, of the rotation matrix name ("A_B").
bool CheckRotationMatrixElement(const ExprNode* element, unsigned row, unsigned column, const char* name);

// [A_B, components in A of the position of B's origin from A's origin]: 3x4, or 4x4 with the
// last row 0, 0, 0, 1. A matrix reference node; null after a message.
ExprNode* GetRigidTransformMatrix(FrameObject& a, FrameObject& b, bool threeByFour);
// A.SetRigidTransform(B, M) and A.SetRotationMatrixAndPosition(B, form, position): files
// A_B and the position of A's origin from B's origin (p_Bo_Ao>), its components (the fourth
// column, or a 3-element matrix) taken in B. Both are checked before either is filed, so a
// refused matrix or position files nothing. Result code 1 done, 0 failed, 253 when the
// position could not be filed after the matrix was.
uint8_t SetOrientationFromTransformMatrix(FrameObject& a, FrameObject& b, const char* command, char** arguments,
                                          unsigned count);
