#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

// Models that several program tests run, declared once.

// A disk rolling on a line, related to its translation by SolveDt: x' = -R*w, x'' = -R*w'.
// Kane's equation holds x'', whose value holds the unknown w'. Pushed by F and turned by Tq,
// it turns at the constant rate w' = (Tq - F*R)/(J + m*R^2).
inline constexpr std::array kSolveDtDiskModel = {
    "NewtonianFrame N",
    "RigidBody K",
    "Constant R, m, J, F, Tq",
    "Variable x'', th'', w'",
    "SetGeneralizedSpeed(w)",
    "th' = w",
    "K.SetMass(m)",
    "K.SetInertia(Kcm, J, J, J)",
    "K.SetAngularVelocityAcceleration(N, w*Nz>)",
    "Kcm.SetVelocityAcceleration(N, x'*Nx>)",
    "Kcm.AddForce(F*Nx>)",
    "K.AddTorque(Tq*Nz>)",
    "SolveDt([x' + R*w], x')",
    "KaneEq = GetDynamicsKane()",
};

// A chain of two spherical pendulums by Kane's method, its equations Chain, its energy Energy
// (constant), its Inputs in mixed units; the tolerances are the test's own.
inline constexpr std::array kSphericalChainModel = {
    "NewtonianFrame N",
    "Point O(N)",
    "Particle P1, P2",
    "Constant L1, L2, m1, m2, g",
    "Variable a1'', b1'', a2'', b2''",
    "SetGeneralizedSpeed(a1', b1', a2', b2')",
    "SetGeneralizedCoordinate(a1, b1, a2, b2)",
    "P1.SetMass(m1)",
    "P2.SetMass(m2)",
    "P1.SetPosition(O, L1*(sin(a1)*cos(b1)*Nx> + sin(a1)*sin(b1)*Ny> - cos(a1)*Nz>))",
    "P2.SetPosition(P1, L2*(sin(a2)*cos(b2)*Nx> + sin(a2)*sin(b2)*Ny> - cos(a2)*Nz>))",
    "P1.SetVelocityAcceleration(N, O)",
    "P2.SetVelocityAcceleration(N, P1)",
    "System.AddForceGravity(-g*Nz>)",
    "Chain = GetDynamicsKane()",
    "Energy = GetKineticEnergy() + g*(m1*Dot(P1.GetPosition(O), Nz>) + m2*Dot(P2.GetPosition(O), Nz>))",
    "Input L1 = 100 cm, L2 = 0.7, m1 = 2000 g, m2 = 1, g = 9.81, a1 = 0.8, b1 = 0, a2 = 1.1, b2 = 0.5",
    "Input a1' = 0, b1' = 1.5, a2' = 0.3, b2' = -1, tFinal = 2, tStep = 0.1",
};

// Two dampers released from rest, each with the exponent given: a pendulum B (mass 1 at R
// from its pivot, inertia 0.1 about its mass centre) with a torque damper to N, and a
// particle P (mass 2) on a spring to No with a force damper along the line. Wt and Wf are the
// dampers' work, integrated from the test's own rate law -c*|rate|^(n+1); Et and Ef, each
// system's energy less that work, stay at their starting values when the dampers' loads
// take the work they say. The integration tolerances are the test's.
inline std::vector<std::string> DampedModelLines(const std::string& torqueExponent, const std::string& forceExponent,
                                                 const std::string& tolerance = "1.0E-8") {
  return {"NewtonianFrame N",
          "RigidBody B",
          "Particle P",
          "Variable q'', x'', Wt', Wf'",
          "Constant c, k, L, g, R",
          "SetGeneralizedSpeed(q', x')",
          "B.RotateZ(N, q)",
          "Bcm.Translate(No, R*Bx>)",
          "B.SetMass(1)",
          "B.SetInertia(Bcm, 0.1, 0.1, 0.1)",
          "P.SetMass(2)",
          "P.Translate(No, x*Nx>)",
          "P.AddForceSpring(No, k, L)",
          "P.AddForceDamper(No, c, " + forceExponent + ")",
          "B.AddTorqueDamper(N, c, " + torqueExponent + ")",
          "Bcm.AddForce(-g*Ny>)",
          "Eqs = System.GetDynamicsKane()",
          "Wt' = -c*abs(q')^(" + torqueExponent + "+1)",
          "Wf' = -c*abs(x')^(" + forceExponent + "+1)",
          "Et = 0.5*(R^2 + 0.1)*q'^2 + g*R*sin(q) - Wt",
          "Ef = x'^2 + 0.5*k*(x-L)^2 - Wf",
          "Input c = 0.3, k = 5, L = 2, g = 9.81, R = 0.5, q = 1, q' = 0, x = 2.5, x' = 0, Wt = 0, Wf = 0",
          "Input tFinal = 3, tStep = 0.1, absError = " + tolerance + ", relError = " + tolerance,
          "Output t, q', x', Wt, Wf, Et, Ef"};
}

// A model's lines followed by those of one test.
template <std::size_t N>
std::vector<const char*> ModelLines(const std::array<const char*, N>& model, std::initializer_list<const char*> more) {
  std::vector<const char*> lines(model.begin(), model.end());
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}
