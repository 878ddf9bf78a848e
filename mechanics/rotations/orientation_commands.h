#pragma once
// The orientation statements: A.Rotate...(B, ...), the legacy Simprot(F1, F2, axis, angle[,
// speed]) and A.SetAngularVelocityAcceleration(B, ...). Each files the rotation matrix or the
// angular velocity of A relative to B and, where the angles can be differentiated, the
// angular velocity and acceleration in B and, through B, in the Newtonian frame. Result codes:
// 1 done, 0 failed, 253 failed after filing something.
#include <cstdint>

// method is the word as typed (RotateX, RotateNegativeZ, Rotate, ...); arguments the text
// inside the parentheses (cut in place).
uint8_t ExecuteRotateCommand(const char* object, const char* method, char* arguments);
// arguments: the text inside the parentheses. Sets no angular velocity.
uint8_t ExecuteSimprotCommand(const char* command, char* arguments);
// A.SetAngularVelocityAcceleration(B[, vector | EulerParameter, e0..e3 | Rodrigues, r1..r3 |
// BODYijk, q1, q2, q3]) and its FromRotationMatrix form.
uint8_t ExecuteSetAngularVelocityAcceleration(const char* object, const char* method, char* arguments);
// A.SetRotationMatrixODE(B, form, parameters...), A.SetEulerParameterODE(B, e0, e1, e2, e3)
// (and its 1234 form, e1, e2, e3, e0) and the Rodrigues and Poisson forms (and the Poisson
// NoTranspose form) as statements: files A_B and emits the kinematical differential
// equations of the parameters (for a BODY/SPACE sequence through the macro KinDiffs). 255
// when the method is none of these.
uint8_t ExecuteSetOrientationWithParameters(const char* object, const char* method, char* arguments);
// A parameter-ODE method word: what RecogniseParameterODE gives for its stem, and its
// endings "1234" (scalar Euler parameter last) and "NoTranspose" (Poisson names row by row).
struct ParameterOdeWord {
  const char* kind = nullptr;
  bool order1234 = false;
  bool noTranspose = false;
};
ParameterOdeWord ParseParameterOdeWord(const char* method);
// The same with A and B found: args the n texts after B (the form word may be left out when
// the method names the form). Without a typed form the names are read as the word says: the
// plain Poisson word reads the nine names as the transpose of A_B (column by column), the
// 1234 Euler word takes the scalar parameter last.
struct FrameObject;
uint8_t SetOrientationWithParameters(FrameObject& a, FrameObject& b, const char* method, const ParameterOdeWord& word,
                                     char* const* args, unsigned n);
