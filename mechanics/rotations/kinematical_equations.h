#pragma once
// The kinematical differential equations of orientation parameters: the time derivatives of
// Euler parameters, Rodrigues parameters and Poisson parameters (the nine elements of the
// rotation matrix A_B) in terms of the angular velocity of A in B.
#include <cstdint>
#include <string>
#include <vector>

#include "symbolic/expr_node.h"

struct FrameObject;

struct KinematicalEquation {
  std::string name;  // the parameter; the equation defines name'
  ExprNode* rate;    // the derivative (node arena)
};

// Parameter names given as "0" get no equation. Each returns false after a message (187 for
// a wrong count, 335 when the angular velocity of A in B is unknown). The angular velocity is
// taken in the frame in which it is simplest (B when it lies in B or can be expressed only in
// B, else A).
// Euler parameters e0, e1, e2, e3 (with order1234 the names are read as e1, e2, e3, e0).
bool MakeEulerParameterKinematicalEquations(FrameObject& a, FrameObject& b, const std::vector<std::string>& names,
                                            bool order1234, std::vector<KinematicalEquation>& out);
bool MakeRodriguesKinematicalEquations(FrameObject& a, FrameObject& b, const std::vector<std::string>& names,
                                       std::vector<KinematicalEquation>& out);
// The nine elements of A_B row by row (with transpose, of B_A): row (x, y, z) is a_i in B's
// basis, whose derivative in B is w x a_i: x' = z*(w.b2) - y*(w.b3), y' = x*(w.b3) - z*(w.b1),
// z' = y*(w.b1) - x*(w.b2).
bool MakePoissonKinematicalEquations(FrameObject& a, FrameObject& b, const std::vector<std::string>& names,
                                     bool transpose, std::vector<KinematicalEquation>& out);
// Assigns each name' its rate (shown as assignments) with the assignment code: SetDt's (the
// second derivative, when it exists, is defined from the first) or SetNoDt's (it is not).
// 1 done, 253 when one failed.
uint8_t EmitKinematicalEquations(const std::vector<KinematicalEquation>& equations, char code);

// The rates of orientation parameters are solved from the angular velocity of A in B, which
// must therefore be known apart from their rotation matrix: zero, stored, or composed from
// stored angular velocities, and free of the rates being defined. Formed from the matrix
// (the only way left once it is filed) it holds those very rates, and every equation would
// say only q' = q'. False after message 669 (not set) or 670 (it holds a rate: #4#).
bool CheckAngularVelocityForParameterRates(FrameObject& a, FrameObject& b, const char* method,
                                           const std::vector<std::string>& names);

// The parameter form a word names: an Euler-parameter keyword, "Rodrigues" or "Poisson"
// (with their long forms); kNone for anything else.
enum class ParameterForm : uint8_t { kNone = 0, kEuler = 1, kRodrigues = 2, kPoisson = 3 };
ParameterForm RecogniseParameterForm(const char* word);
// The equations of the form made and emitted: the Euler parameters read as e1, e2, e3, e0
// (order1234) under SetNoDt, every other form under SetDt; the Poisson names read transposed
// with transpose. 1 done, 0 failed before anything was emitted, 253 after.
uint8_t EmitParameterKinematicalEquations(FrameObject& a, FrameObject& b, ParameterForm form,
                                          const std::vector<std::string>& names, bool order1234, bool transpose);
