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
  s += "Kane = GetDynamicsKane()\n";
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
  s += "Kane = GetDynamicsKane()\n";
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
  s += "Kane = GetDynamicsKane()\n";
  if (lagrange) s += "Lagrange = GetDynamicsLagrange()\n";
  return s;
}

}  // namespace multibody_models
