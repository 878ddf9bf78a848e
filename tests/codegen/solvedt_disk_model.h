#pragma once

#include <array>

// A disk rolling on a line, related to its translation by SolveDt: x' = -R*w, x'' = -R*w'.
// Kane's equation holds x'', whose value holds the unknown w'. Pushed by F and turned by Tq,
// it turns at the constant rate w' = (Tq - F*R)/(J + m*R^2).
inline constexpr std::array kSolveDtDiskModel = {
    "NewtonianFrame N",
    "RigidBody D",
    "Constant R, m, J, F, Tq",
    "Variable x'', th'', w'",
    "SetGeneralizedSpeed(w)",
    "th' = w",
    "D.SetMass(m)",
    "D.SetInertia(Dcm, J, J, J)",
    "D.SetAngularVelocityAcceleration(N, w*Nz>)",
    "Dcm.SetVelocityAcceleration(N, x'*Nx>)",
    "Dcm.AddForce(F*Nx>)",
    "D.AddTorque(Tq*Nz>)",
    "SolveDt([x' + R*w], x')",
    "KaneEq = GetDynamicsKane()",
};
