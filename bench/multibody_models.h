#pragma once
// Command files of two scalable multibody models, for timing the derivation of the equations
// of motion:
//  - a chain of n rigid bodies joined by spherical joints, body i oriented by a BodyXYZ
//    sequence relative to body i-1 (the first relative to N), with the three components of
//    each body's angular velocity in its own basis as generalized speeds, under gravity;
//  - a planar n-link pendulum hanging from a cart that slides along Nx, under gravity;
//  - a chain of n rigid bodies on spherical joints, body i oriented by a BODY123 sequence
//    relative to body i-1, whose speeds are the angle rates q', with the mass centres off
//    the joint axes, products of inertia on the first body and gravity; AutoZee off or on.
// The first two end with the equations of motion by Kane's method, the third with Kane's
// and, when asked, Lagrange's too.
//  - the Whipple bicycle of the linear benchmark (rear frame, front fork, two knife-edge
//    wheels on level ground, z down), its parameters constants: coordinates q1, q2 (rear
//    contact), q3 yaw, q4 roll, q5 pitch (lambda at the upright, where the rear frame's axis
//    Cz is the steer axis), q6 rear wheel, q7 steer, q8 front wheel, with q' = u; the rolling
//    conditions of both wheels make u1, u2, u3, u5 and u8 dependent (Constrain), and Kane's
//    equations are formed for u4, u6 and u7.
#include <string>

namespace multibody_models {

inline std::string Body(int i) { return "B" + std::to_string(i); }
inline std::string Index(const char* base, int i) { return base + std::to_string(i); }

inline std::string SphericalChain(int n) {
  std::string s = "% Chain of " + std::to_string(n) + " rigid bodies joined by spherical joints\n";
  s += "SetAutoZee ON\nSetAutoOverwrite ALL\nNewtonianFrame N\n";
  std::string list, angles, speeds, names;
  for (int i = 1; i <= n; ++i) list += (i > 1 ? ", " : "") + Body(i);
  s += "RigidBody " + list + "\n";
  s += "Constant L, m, g, Ixx, Iyy, Izz\n";
  for (int k = 1; k <= 3 * n; ++k) {
    angles += (k > 1 ? ", " : "") + Index("q", k);
    speeds += (k > 1 ? ", " : "") + Index("u", k) + "'";
    names += (k > 1 ? ", " : "") + Index("u", k);
  }
  s += "Variable " + angles + "\n";
  s += "Variable " + speeds + "\n";
  s += "speeds = SetGeneralizedSpeed(" + names + ")\n";
  for (int i = 1; i <= n; ++i) {
    const std::string b = Body(i);
    const std::string parent = i == 1 ? "N" : Body(i - 1);
    const int k = 3 * (i - 1);
    s += b + ".SetMass(m)\n";
    s += b + ".SetInertia(" + b + "cm, Ixx, Iyy, Izz)\n";
    s += b + ".Rotate(" + parent + ", BodyXYZ, " + Index("q", k + 1) + ", " + Index("q", k + 2) + ", " +
         Index("q", k + 3) + ")\n";
    s += "w_" + b + "_N> = " + Index("u", k + 1) + "*" + b + "x> + " + Index("u", k + 2) + "*" + b + "y> + " +
         Index("u", k + 3) + "*" + b + "z>\n";
    s += "alf_" + b + "_N> = Dt(w_" + b + "_N>, N)\n";
    if (i == 1) {
      s += b + "o.SetPosition(No, 0>)\n";
      s += "v_" + b + "o_N> = 0>\n";
      s += "a_" + b + "o_N> = 0>\n";
    } else {
      s += b + "o.SetPosition(" + parent + "o, L*" + parent + "x>)\n";
      s += b + "o.SetVelocityAcceleration(N, " + parent + "o, " + parent + ")\n";
    }
    s += b + "cm.SetPosition(" + b + "o, L/2*" + b + "x>)\n";
    s += b + "cm.SetVelocityAcceleration(N, " + b + "o, " + b + ")\n";
  }
  s += "System.AddForceGravity(-g*Nz>)\n";
  s += "KaneEq = GetDynamicsKane()\n";
  return s;
}

inline std::string CartPendulum(int n) {
  std::string s = "% Planar pendulum of " + std::to_string(n) + " links on a sliding cart\n";
  s += "SetAutoZee ON\nSetAutoOverwrite ALL\nNewtonianFrame N\nParticle C\n";
  std::string list, angles, speeds, names;
  for (int i = 1; i <= n; ++i) list += (i > 1 ? ", " : "") + Index("A", i);
  s += "RigidBody " + list + "\n";
  s += "Constant L, m, mC, g, I\n";
  for (int i = 0; i <= n; ++i) {
    angles += (i > 0 ? ", " : "") + Index("q", i) + "'";
    speeds += (i > 0 ? ", " : "") + Index("u", i) + "'";
    names += (i > 0 ? ", " : "") + Index("u", i);
  }
  s += "Variable " + angles + "\n";
  s += "Variable " + speeds + "\n";
  s += "speeds = SetGeneralizedSpeed(" + names + ")\n";
  s += "q0' = u0\n";
  s += "C.SetMass(mC)\n";
  s += "C.SetPosition(No, q0*Nx>)\n";
  s += "v_C_N> = u0*Nx>\n";
  s += "a_C_N> = u0'*Nx>\n";
  for (int i = 1; i <= n; ++i) {
    const std::string a = Index("A", i);
    s += a + ".SetMass(m)\n";
    s += a + ".SetInertia(" + a + "cm, 0, 0, I)\n";
    s += a + ".RotateZ(N, " + Index("q", i) + ", " + Index("u", i) + ")\n";
    if (i == 1) {
      s += a + "o.SetPosition(C, 0>)\n";
      s += a + "o.SetVelocityAcceleration(N, C)\n";
    } else {
      const std::string parent = Index("A", i - 1);
      s += a + "o.SetPosition(" + parent + "o, -L*" + parent + "y>)\n";
      s += a + "o.SetVelocityAcceleration(N, " + parent + "o, " + parent + ")\n";
    }
    s += a + "cm.SetPosition(" + a + "o, -L/2*" + a + "y>)\n";
    s += a + "cm.SetVelocityAcceleration(N, " + a + "o, " + a + ")\n";
  }
  s += "System.AddForceGravity(-g*Ny>)\n";
  s += "KaneEq = GetDynamicsKane()\n";
  return s;
}

inline std::string AngleRateChain(int n, bool autoZee, bool lagrange) {
  std::string s = "% Chain of " + std::to_string(n) + " bodies on spherical joints, the angle rates as speeds\n";
  s += std::string("SetAutoZee ") + (autoZee ? "ON" : "OFF") + "\nSetAutoOverwrite ALL\nNewtonianFrame N\n";
  std::string list, angles, speeds, coordinates;
  for (int i = 1; i <= n; ++i) list += (i > 1 ? ", " : "") + Body(i);
  s += "RigidBody " + list + "\n";
  s += "Constant L, a, b, c, m, g, Ixx, Iyy, Izz, Ixy, Iyz, Izx\n";
  for (int k = 1; k <= 3 * n; ++k) {
    angles += (k > 1 ? ", " : "") + Index("q", k) + "''";
    speeds += (k > 1 ? ", " : "") + Index("q", k) + "'";
    coordinates += (k > 1 ? ", " : "") + Index("q", k);
  }
  s += "Variable " + angles + "\n";
  s += "speeds = SetGeneralizedSpeed(" + speeds + ")\n";
  s += "coordinates = SetGeneralizedCoordinate(" + coordinates + ")\n";
  for (int i = 1; i <= n; ++i) {
    const std::string b = Body(i);
    const std::string parent = i == 1 ? "N" : Body(i - 1);
    const int k = 3 * (i - 1);
    s += b + ".SetMass(m)\n";
    s += i == 1 ? b + ".SetInertia(" + b + "cm, Ixx, Iyy, Izz, Ixy, Iyz, Izx)\n"
                : b + ".SetInertia(" + b + "cm, Ixx, Iyy, Izz)\n";
    s += b + ".Rotate(" + parent + ", BODY123, " + Index("q", k + 1) + ", " + Index("q", k + 2) + ", " +
         Index("q", k + 3) + ")\n";
    if (i == 1) {
      s += b + "o.SetPosition(No, 0>)\n";
      s += b + "o.SetVelocityAcceleration(N, No, N)\n";
    } else {
      s += b + "o.SetPosition(" + parent + "o, L*" + parent + "z>)\n";
      s += b + "o.SetVelocityAcceleration(N, " + parent + "o, " + parent + ")\n";
    }
    s += b + "cm.SetPosition(" + b + "o, a*" + b + "x> + b*" + b + "y> + c*" + b + "z>)\n";
    s += b + "cm.SetVelocityAcceleration(N, " + b + "o, " + b + ")\n";
  }
  s += "System.AddForceGravity(-g*Nz>)\n";
  s += "KaneEq = GetDynamicsKane()\n";
  if (lagrange) s += "LagrangeEq = GetDynamicsLagrange()\n";
  return s;
}

inline std::string WhippleBicycle() {
  return "% The Whipple bicycle\n"
         "SetAutoZee ON\nSetAutoOverwrite ALL\nNewtonianFrame N\nRigidFrame A, B, Cb, Eb\nRigidBody C, E, R, F\n"
         "Point P, Q\n"
         "Constant w, c, lambda, rR, rF, mR, mB, mH, mF, IRxx, IRyy, IFxx, IFyy, xB, zB, xH, zH\n"
         "Constant IBxx, IByy, IBzz, IBxz, IHxx, IHyy, IHzz, IHxz, g\n"
         "Variable q1', q2', q3', q4', q5', q6', q7', q8', u1', u2', u3', u4', u5', u6', u7', u8'\n"
         "SetGeneralizedSpeed(u1, u2, u3, u4, u5, u6, u7, u8)\n"
         "q1' = u1\nq2' = u2\nq3' = u3\nq4' = u4\nq5' = u5\nq6' = u6\nq7' = u7\nq8' = u8\n"
         // The rear wheel centre to the steer axis (d1, along Cx), along the axis (d2), and
         // from the axis to the front wheel centre (d3), from wheelbase, trail and head angle.
         "d1 = cos(lambda)*(w + c - rR*tan(lambda))\nd3 = -cos(lambda)*(c - rF*tan(lambda))\n"
         "d2 = w*sin(lambda) + (rR - rF)*cos(lambda)\n"
         "A.RotateZ(N, q3)\nB.RotateX(A, q4)\nC.RotateY(B, q5)\nCb.RotateY(C, -lambda)\nR.RotateY(C, q6)\n"
         "E.RotateZ(C, q7)\nEb.RotateY(E, -lambda)\nF.RotateY(E, q8)\n"
         "R.SetMass(mR)\nC.SetMass(mB)\nE.SetMass(mH)\nF.SetMass(mF)\n"
         "R.SetInertia(Rcm, C, IRxx, IRyy, IRxx)\nF.SetInertia(Fcm, E, IFxx, IFyy, IFxx)\n"
         "C.SetInertia(Ccm, Cb, IBxx, IByy, IBzz, 0, 0, IBxz)\nE.SetInertia(Ecm, Eb, IHxx, IHyy, IHzz, 0, 0, IHxz)\n"
         "P.SetPosition(No, q1*Nx> + q2*Ny>)\nP.SetVelocityAcceleration(N, u1*Nx> + u2*Ny>)\n"
         "Rcm.SetPosition(P, -rR*Bz>)\nRcm.SetVelocityAcceleration(N, P, B)\n"
         "Ccm.SetPosition(Rcm, xB*Cbx> + (zB + rR)*Cbz>)\nCcm.SetVelocityAcceleration(N, Rcm, C)\n"
         "Q.SetPosition(Rcm, d1*Cx> + d2*Cz>)\nQ.SetVelocityAcceleration(N, Rcm, C)\n"
         "Fcm.SetPosition(Q, d3*Ex>)\nFcm.SetVelocityAcceleration(N, Q, E)\n"
         "Ecm.SetPosition(Fcm, (xH - w)*Ebx> + (zH + rF)*Ebz>)\nEcm.SetVelocityAcceleration(N, Fcm, E)\n"
         // The velocities of the wheels' points in contact with the ground.
         "vRc> = Rcm.GetVelocity(N) + Cross(R.GetAngularVelocity(N), rR*Bz>)\n"
         "kF> = Cross(GetUnitVector(Cross(Ey>, Nz>)), Ey>)\n"
         "vFc> = Fcm.GetVelocity(N) + Cross(F.GetAngularVelocity(N), rF*kF>)\n"
         "Dependent = [Dot(vRc>, Nx>), Dot(vRc>, Ny>), Dot(vFc>, Nx>), Dot(vFc>, Ny>), Dot(vFc>, Nz>)]\n"
         "Constrain(Dependent[u1, u2, u3, u5, u8])\n"
         "System.AddForceGravity(g*Nz>)\n"
         "KaneEq = GetDynamicsKane()\n";
}

}  // namespace multibody_models
