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
