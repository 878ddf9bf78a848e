// Forces and torques: each force law filed on a point is checked against the gradient of its
// potential energy (finite differences), and the filing rules (adding, resetting, notices).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>

#include "frames_fixture.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/settings.h"
#include "mechanics/forces/gravity_forces.h"

namespace {

class ForcesTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().pauseOnWarning = 0;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidBody", "B"), 1);
    ASSERT_EQ(Declare("Point", "P"), 1);
    ASSERT_EQ(Declare("Particle", "R, S"), 1);
    ASSERT_EQ(Declare("Variable", "x'', y''"), 1);
    ASSERT_EQ(Declare("Constant", "k, L, G, e"), 1);
    Run("P.SetPosition(No, x*Nx> + y*Ny>)");
    Run("R.SetPosition(No, x*Nx> + y*Ny>)");
    Run("S.SetPosition(No, 0>)");
    Run("R.SetMass(2)");
    Run("S.SetMass(3)");
    Run("R.SetCharge(e)");
    Run("S.SetCharge(-e)");
  }
  std::map<std::string, double> At(double x, double y) {
    return {{"x", x}, {"y", y}, {"k", 1.7}, {"L", 0.4}, {"G", 0.9}, {"e", 1.3}};
  }
};

TEST_F(ForcesTest, ForceLawsAreMinusTheGradientOfTheirPotentials) {
  struct Case {
    const char* file;    // files the force
    const char* force;   // the filed force
    const char* energy;  // its potential energy
  };
  const Case cases[] = {
      {"P.AddForceSpring(No, k, L)", "Force_P_No>", "P.GetForceSpringPotentialEnergy(No, k, L)"},
      {"P.AddForceSpring(No, k, L, 3)", "Force_P_No>", "P.GetForceSpringPotentialEnergy(No, k, L, 3)"},
      {"P.AddForceSpring(No, k, L, -1)", "Force_P_No>", "P.GetForceSpringPotentialEnergy(No, k, L, -1)"},
      {"R.AddForceGravity(S, G)", "Force_R_S>", "R.GetGravityPotentialEnergy(S, G)"},
      {"R.AddForceElectrostatic(S, k)", "Force_R_S>", "R.GetForceElectrostaticPotentialEnergy(S, k)"},
      {"R.AddForceInverseSquare(S, k)", "Force_R_S>", "R.GetForceInverseSquarePotentialEnergy(S, k)"},
  };
  const double x = 1.1, y = 0.7, h = 1e-6;
  for (const Case& c : cases) {
    // Each case alone: the force replaces what the last one filed.
    Run("P.ResetForce(No, 0>)");
    Run("R.ResetForce(S, 0>)");
    ASSERT_EQ(Run(c.file), 1) << c.file;
    const std::string fx = std::string("Dot(") + c.force + ", Nx>)";
    const std::string fy = std::string("Dot(") + c.force + ", Ny>)";
    ExprNode* energy = Eval(c.energy);
    ASSERT_NE(energy, nullptr) << c.energy;
    const double dVdx = (Value(energy, At(x + h, y)) - Value(energy, At(x - h, y))) / (2 * h);
    const double dVdy = (Value(energy, At(x, y + h)) - Value(energy, At(x, y - h))) / (2 * h);
    EXPECT_NEAR(Value(Eval(fx.c_str()), At(x, y)), -dVdx, 1e-6) << c.file;
    EXPECT_NEAR(Value(Eval(fy.c_str()), At(x, y)), -dVdy, 1e-6) << c.file;
  }
  // The spring with n = -1 has the logarithmic energy.
  EXPECT_EQ(Show("P.GetForceSpringPotentialEnergy(No, k, L, -1)"), "k*log(sqrt(x^2+y^2)-L)");
}

// A damper's force opposes the radial speed v_r (the relative velocity along the line) with
// the magnitude k*|v_r|^n, on an approach as on a recession, whatever the exponent; at rest
// it is zero, also for an exponent below 1.
TEST_F(ForcesTest, ADamperOpposesTheRadialSpeedWhateverItsExponent) {
  ASSERT_EQ(Declare("Point", "K"), 1);
  Run("K.SetPosition(No, x*Nx>)");
  const double k = 1.7;
  // The constant e (1.3) stands for an exponent known only at a run.
  for (const auto& [exponent, n] : {std::pair{"1", 1.0}, std::pair{"2", 2.0}, std::pair{"0.5", 0.5}, std::pair{"3", 3.0},
                                    std::pair{"0", 0.0}, std::pair{"e", 1.3}}) {
    Run("K.ResetForce(No, 0>)");
    ASSERT_EQ(Run((std::string("K.AddForceDamper(No, k, ") + exponent + ")").c_str()), 1) << exponent;
    ExprNode* force = Eval("Dot(Force_K_No>, Nx>)");
    for (const double x : {1.1, -0.8}) {
      for (const double xDt : {-2.0, 0.9, 0.0}) {  // towards No, away, at rest (for x > 0)
        std::map<std::string, double> at = At(x, 0);
        at["x'"] = xDt;
        const double radial = x > 0 ? xDt : -xDt;
        const double magnitude = radial == 0 ? 0 : -k * std::pow(std::fabs(radial), n - 1) * radial;
        EXPECT_NEAR(Value(force, at), magnitude * (x > 0 ? 1 : -1), 1e-12)
            << exponent << " x = " << x << " x' = " << xDt << ": " << Text(force);
      }
    }
  }
}

// The dissipation functions of the dampers, c*|v|^(n+1)/(n+1) with v the radial speed or
// the angular speed, against that closed form here, and their derivative by a rate against
// minus the damper's force or torque along it (central differences of the function).
TEST_F(ForcesTest, DamperDissipationFunctionsGiveTheDampersForces) {
  ASSERT_EQ(Declare("Point", "Pd"), 1);
  ASSERT_EQ(Declare("RigidBody", "C"), 1);
  ASSERT_EQ(Declare("Variable", "z'"), 1);
  RunAll({"Pd.SetPosition(No, x*Nx> + y*Ny>)", "C.SetAngularVelocity(N, x'*Cx> + y'*Cy> + z'*Cz>)"});
  std::mt19937 rng(72);
  std::uniform_real_distribution<double> d(-1.5, 1.5);
  for (const auto& [exponent, n] : {std::pair{"", 1.0}, std::pair{"1.5", 1.5}, std::pair{"0.5", 0.5}, std::pair{"3", 3.0}}) {
    const std::string tail = std::string(*exponent ? ", " : "") + exponent + ")";
    ExprNode* force = Eval(("Pd.GetForceDamperDissipationFunction(No, k" + tail).c_str());
    ExprNode* torque = Eval(("C.GetTorqueDamperDissipationFunction(N, k" + tail).c_str());
    ASSERT_NE(force, nullptr) << exponent;
    ASSERT_NE(torque, nullptr) << exponent;
    Run("Pd.ResetForce(No, 0>)");
    Run("C.ResetTorque(N, 0>)");
    ASSERT_EQ(Run(("Pd.AddForceDamper(No, k" + tail).c_str()), 1);
    ASSERT_EQ(Run(("C.AddTorqueDamper(N, k" + tail).c_str()), 1);
    ExprNode* fx = Eval("Dot(Force_Pd_No>, Nx>)");
    ExprNode* tz = Eval("Dot(Torque_C_N>, Cz>)");
    for (int trial = 0; trial < 4; ++trial) {
      std::map<std::string, double> at = At(d(rng), d(rng));
      for (const char* rate : {"x'", "y'", "z'"}) at[rate] = d(rng);
      const double x = at["x"], y = at["y"], radial = (x * at["x'"] + y * at["y'"]) / std::hypot(x, y);
      const double speed = std::sqrt(at["x'"] * at["x'"] + at["y'"] * at["y'"] + at["z'"] * at["z'"]);
      EXPECT_NEAR(Value(force, at), 1.7 * std::pow(std::fabs(radial), n + 1) / (n + 1), 1e-12) << exponent << Text(force);
      EXPECT_NEAR(Value(torque, at), 1.7 * std::pow(speed, n + 1) / (n + 1), 1e-12) << exponent << Text(torque);
      // The force on Pd along Nx> is minus the derivative by x' (v_Pd_No> = x'*Nx> + y'*Ny>);
      // the torque along Cz> minus the derivative by z'.
      const double h = 1e-6;
      auto shifted = [&](const char* rate, double by) {
        std::map<std::string, double> s = at;
        s[rate] += by;
        return s;
      };
      EXPECT_NEAR(-(Value(force, shifted("x'", h)) - Value(force, shifted("x'", -h))) / (2 * h), Value(fx, at), 1e-6)
          << exponent;
      EXPECT_NEAR(-(Value(torque, shifted("z'", h)) - Value(torque, shifted("z'", -h))) / (2 * h), Value(tz, at), 1e-6)
          << exponent;
    }
  }
}

// A torque damper opposes the angular velocity w with the magnitude k*|w|^n, whatever the
// exponent, and is zero at rest, also below 1 (n = 0 is dry friction, k*sign): about one axis
// (w = x'*Bz>, the rate law) and turning about any axis (w of three components).
TEST_F(ForcesTest, ATorqueDamperOpposesTheAngularVelocityWhateverItsExponent) {
  ASSERT_EQ(Declare("RigidBody", "C"), 1);
  ASSERT_EQ(Declare("Variable", "z'"), 1);
  RunAll({"B.SetAngularVelocity(N, x'*Bz>)", "C.SetAngularVelocity(N, x'*Cx> + y'*Cy> + z'*Cz>)"});
  const double rates[][3] = {{-2.0, 0.3, 0.9}, {0.7, -1.1, 0.2}, {0.0, 0.0, 0.0}, {1e-3, 0.0, 0.0}};
  // The constant e (1.3) stands for an exponent known only at a run.
  for (const auto& [exponent, n] : {std::pair{"1", 1.0}, std::pair{"2", 2.0}, std::pair{"0.5", 0.5},
                                    std::pair{"1.5", 1.5}, std::pair{"3", 3.0}, std::pair{"0", 0.0},
                                    std::pair{"e", 1.3}}) {
    Run("B.ResetTorque(N, 0>)");
    Run("C.ResetTorque(N, 0>)");
    ASSERT_EQ(Run((std::string("B.AddTorqueDamper(N, k, ") + exponent + ")").c_str()), 1) << exponent;
    ASSERT_EQ(Run((std::string("C.AddTorqueDamper(N, k, ") + exponent + ")").c_str()), 1) << exponent;
    for (const auto& w : rates) {
      std::map<std::string, double> at = At(0, 0);
      at["x'"] = w[0];
      at["y'"] = w[1];
      at["z'"] = w[2];
      // About Bz>: -k*sign(w)*|w|^n.
      const double about = w[0] == 0 ? 0 : -1.7 * std::copysign(std::pow(std::fabs(w[0]), n), w[0]);
      ExprNode* b = Eval("Dot(Torque_B_N>, Bz>)");
      EXPECT_NEAR(Value(b, at), about, 1e-12) << exponent << " " << w[0] << ": " << Text(b);
      // Any axis: -k*|w|^(n-1)*w, and 0> at rest.
      const double speed = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
      for (int i = 0; i < 3; ++i) {
        const std::string text = std::string("Dot(Torque_C_N>, C") + "xyz"[i] + ">)";
        ExprNode* component = Eval(text.c_str());
        const double expected = speed == 0 ? 0 : -1.7 * std::pow(speed, n - 1) * w[i];
        EXPECT_NEAR(Value(component, at), expected, 1e-12) << exponent << " " << i << ": " << Text(component);
      }
    }
  }
}

TEST_F(ForcesTest, FilingAddsResetsAndNotices) {
  Run("P.AddForce(3*Nx>)");
  Run("P.AddForce(Ny>)");
  EXPECT_EQ(Show("Force_P>"), "3*Nx> + Ny>");
  Run("P.ResetForce(Nz>)");
  EXPECT_EQ(Show("Force_P>"), "Nz>");
  // Between two points of one body: warning 775 names the body.
  log().Clear();
  Run("Bo.AddForce(Bcm, Bx>)");
  EXPECT_EQ(log().ArgumentsOf("775"), (std::vector<std::string>{"Bo", "Bcm", "B"}));
  // Not along the stored position of the points, or no position stored between them: notice
  // 530; along it: none.
  ASSERT_EQ(Declare("Particle", "U"), 1);
  Run("U.SetPosition(S, x*Nx>)");
  for (const auto& [statement, notice] : {std::pair{"U.AddForce(S, Nz>)", true}, std::pair{"U.AddForce(S, 2*Nx>)", false},
                                          std::pair{"R.AddForce(S, x*Nx> + y*Ny>)", true}}) {
    log().Clear();
    Run(statement);
    EXPECT_EQ(log().Has("530"), notice) << statement;
  }
  // A torque without reaction body: the notice only the first time.
  log().Clear();
  Run("B.AddTorque(Bz>)");
  Run("B.AddTorque(Bx>)");
  EXPECT_EQ(log().Count("895"), 1u);
  EXPECT_EQ(Show("Torque_B>"), "Bx> + Bz>");
  // It acts from the Newtonian frame: the torque of N on B, and minus it on N from B.
  EXPECT_EQ(Show("B.GetResultantTorque(N)"), "Bx> + Bz>");
  EXPECT_EQ(Show("N.GetResultantTorque(B)"), "-Bx> - Bz>");
  // The legacy GRAVITY pairs.
  log().Clear();
  EXPECT_TRUE(AddInverseSquareGravity("G", "S", "R"));
  EXPECT_FALSE(AddInverseSquareGravity("G", "P", "R"));
  EXPECT_TRUE(log().Has("806"));
}

}  // namespace

namespace {

// The power of one load: a point's own force dotted with its velocity, a force from a partner
// point with the relative velocity, torques likewise; the notice only without a partner. The
// loads' powers add up to the System's.
TEST_F(ForcesTest, ThePowerOfOneForceOrTorque) {
  ASSERT_EQ(Declare("RigidBody", "C"), 1);
  ASSERT_EQ(Declare("Variable", "q', u', F1, F2, T1, T2"), 1);
  RunAll({"SetGeneralizedSpeed(u)", "q' = u", "B.RotateZ(N, q)", "C.RotateX(B, q)", "S.SetVelocity(N, 0>)",
          "v_R_N> = x'*Nx> + y'*Ny>", "R.AddForce(F1*Nx> + F2*Ny>)", "R.AddForce(S, F2*Nx>)", "B.AddTorque(T1*Bz>)",
          "C.AddTorque(B, T2*Bx> + T1*By>)"});
  const std::map<std::string, double> v{{"x'", 0.3}, {"y'", -1.1}, {"u", 0.7}, {"q", 0.4},
                                        {"F1", 2.0}, {"F2", -0.5}, {"T1", 1.5}, {"T2", 0.25}};
  const struct {
    const char* call;
    double power;
    const char* notice;
  } cases[] = {
      {"R.GetPowerForce()", 2.0 * 0.3 + -0.5 * -1.1, "353"},
      {"R.GetForcePower(S)", -0.5 * 0.3, nullptr},
      {"S.GetPowerForce()", 0.0, "353"},
      {"B.GetPowerTorque()", 1.5 * 0.7, "354"},
      // w_C_B> = u*Cx> = u*Bx>: only the Bx> component of the torque does work.
      {"C.GetTorquePower(B)", 0.25 * 0.7, nullptr},
  };
  double sum = 0;
  for (const auto& k : cases) {
    log().Clear();
    const NodeArenaMarkGuard mark;
    ExprNode* power = Eval(k.call);
    ASSERT_NE(power, nullptr) << k.call << "\n" << console_.Text();
    EXPECT_NEAR(Value(power, v), k.power, 1e-14) << k.call << ": " << Text(power);
    EXPECT_EQ(log().Has("353") || log().Has("354"), k.notice != nullptr) << k.call;
    if (k.notice) {
      EXPECT_TRUE(log().Has(k.notice)) << k.call;
    }
    sum += k.power;
  }
  EXPECT_NEAR(Value(Eval("System.GetPower()"), v), sum, 1e-14);
  log().Clear();
  EXPECT_EQ(Eval("R.GetPowerTorque()"), nullptr);
  EXPECT_EQ(Eval("B.GetPowerForce(S)"), nullptr);
  EXPECT_EQ(Eval("R.GetPowerForce(R)"), nullptr);
  EXPECT_TRUE(log().Has("180"));
}

}  // namespace

namespace {

// The loads between two objects: a partner-named power is that of every force (torque)
// between the two, whichever of them it was filed on, and a torque filed without a reaction
// body acts from the Newtonian frame. The resultants take the same torques.
TEST_F(ForcesTest, LoadsBetweenTwoObjectsWhicheverWayTheyWereFiled) {
  ASSERT_EQ(Declare("RigidBody", "C"), 1);
  ASSERT_EQ(Declare("Variable", "q', u', F, T1, T2, T3"), 1);
  // w_B_N> = u*Nz>, w_C_N> = 2*u*Nz>, v_R_N> = x'*Nx> + y'*Ny>, S at rest.
  RunAll({"SetGeneralizedSpeed(u)", "q' = u", "B.RotateZ(N, q)", "C.RotateZ(B, q)", "S.SetVelocity(N, 0>)",
          "v_R_N> = x'*Nx> + y'*Ny>", "B.AddTorque(T1*Nz>)", "N.AddTorque(B, T2*Nz>)", "C.AddTorque(B, T3*Bz>)",
          "S.AddForce(R, F*Nx>)"});
  const std::map<std::string, double> v{{"x'", 0.3}, {"y'", -1.1}, {"u", 0.7}, {"q", 0.4},
                                        {"F", 2.0},  {"T1", 1.5}, {"T2", -0.25}, {"T3", 0.6}};
  const double u = 0.7, T1 = 1.5, T2 = -0.25, T3 = 0.6;
  const struct {
    const char* call;
    double value;
  } cases[] = {
      {"B.GetPowerTorque(N)", (T1 - T2) * u},  // its own torque and the one filed on N
      {"N.GetPowerTorque(B)", (T1 - T2) * u},
      {"B.GetPowerTorque()", T1 * u},
      {"B.GetPowerTorque(C)", T3 * (2 * u - u)},  // filed on C
      {"C.GetPowerTorque(B)", T3 * (2 * u - u)},
      {"C.GetPowerTorque(N)", 0.0},
      {"R.GetPowerForce(S)", -2.0 * 0.3},  // filed on S: F*Nx> . (v_S - v_R)
      {"S.GetPowerForce(R)", -2.0 * 0.3},
      {"Dot(B.GetResultantTorque(N), Nz>)", T1 - T2},
      {"Dot(N.GetResultantTorque(B), Nz>)", T2 - T1},
      {"Dot(C.GetResultantTorque(B), Nz>)", T3},
      {"Dot(B.GetResultantTorque(C), Nz>)", -T3},
  };
  for (const auto& k : cases) {
    const NodeArenaMarkGuard mark;
    ExprNode* value = Eval(k.call);
    ASSERT_NE(value, nullptr) << k.call << "\n" << console_.Text();
    EXPECT_NEAR(Value(value, v), k.value, 1e-14) << k.call << ": " << Text(value);
  }
}

// Gravity before a mass: the member without one is named with SetMass, and the method says
// why it needs it, with no word about "Mass" failing to evaluate.
TEST_F(ForcesTest, GravityBeforeAMassNamesTheObjectAndSetMass) {
  log().Clear();
  EXPECT_EQ(Eval("System.AddForceGravity(-G*Ny>)"), nullptr);
  EXPECT_EQ(log().ArgumentsOf("258"), (std::vector<std::string>{"B", "SetMass"}));
  EXPECT_EQ(log().ArgumentsOf("627"), (std::vector<std::string>{"AddForceGravity"}));
  EXPECT_FALSE(log().Has("077") && log().ArgumentsOf("077") == std::vector<std::string>{"Mass"});
  RunAll({"B.SetMass(5)"});
  EXPECT_NE(Eval("System.AddForceGravity(-G*Ny>)"), nullptr) << console_.Text();
}

// The gravity potential energy without a reference point measures the heights from the
// Newtonian frame's origin: m*G*y for R (mass 2 at height y), nothing for S at No.
TEST_F(ForcesTest, GravityPotentialEnergyWithoutAReferencePointIsFromTheOrigin) {
  ASSERT_EQ(Declare("System", "Pair(R, S)"), 1);
  const double expected = 2 * At(1.1, 0.7).at("G") * 0.7;
  for (const char* call : {"R.GetPotentialEnergyGravity(-G*Ny>)", "Pair.GetPotentialEnergyGravity(-G*Ny>)",
                           "Pair.GetGravityPotentialEnergy(-G*Ny>, No)"}) {
    ExprNode* energy = Eval(call);
    ASSERT_NE(energy, nullptr) << call << "\n" << console_.Text();
    EXPECT_NEAR(Value(energy, At(1.1, 0.7)), expected, 1e-14) << call << ": " << Text(energy);
  }
}

}  // namespace
