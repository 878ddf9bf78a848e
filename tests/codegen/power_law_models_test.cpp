// Models whose equations hold powers of powers that nobody typed: a damper between a
// particle and the origin in a plane (|r|^2 written as a square root squared), a torque
// damper of exponent 1.5 in three dimensions (|w|^0.5 from the angular speed), an
// inverse-square force written the usual way, and x' = -sqrt(kb)^3*x. Each runs in the
// program and in every language, and every table is held to what mechanics says: the
// energy plus the work dissipated (integrated alongside from the damper law typed here)
// stays constant, the orbit keeps its energy and angular momentum, the decay follows its
// closed form.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "generated_program_fixture.h"

namespace {

class PowerLawModelsTest : public GeneratedProgramTest {
 protected:
  void SetUp() override {
    GeneratedProgramTest::SetUp();
    ASSERT_EQ(Line("SetDigits 17"), 1);
  }
  void Run(const std::vector<const char*>& lines) {
    for (const char* line : lines) ASSERT_NE(Line(line), 0) << line << " " << Numbers() << "\n" << console->Text();
  }
  using Check = std::function<void(const std::string& name, const std::vector<std::vector<double>>& rows)>;
  // The in-program run and each language's program (which must agree with it), each table
  // given to check.
  void RunEverywhere(const std::string& command, const std::string& model, const Check& check) {
    ASSERT_EQ(Line((command + " " + model).c_str()), 1) << Numbers() << "\n" << console->Text();
    check(model, Rows(model));
    for (const Language& language : kLanguages) {
      const std::string name = model + language.suffix;
      if (!WriteBuildRun(command, name, language)) continue;
      ExpectSameFiles(name, model);
      check(name, Rows(name));
    }
  }
  // A check that f(row) is the same in every row, within 1e-8 times scale.
  static Check Conserves(std::function<double(const std::vector<double>&)> f, double scale) {
    return [f, scale](const std::string& name, const std::vector<std::vector<double>>& rows) {
      ASSERT_GE(rows.size(), 5u) << name;
      const double first = f(rows.front());
      for (const auto& row : rows) EXPECT_NEAR(f(row), first, 1e-8 * scale) << name << " at t = " << row[0];
    };
  }
};

TEST_F(PowerLawModelsTest, ADampedParticleInAPlaneBalancesItsEnergy) {
  Run({"NewtonianFrame N", "Particle P", "Variable x'', y'', wd'", "Constant c, k", "SetGeneralizedSpeed(x', y')",
       "P.SetMass(2)", "P.Translate(No, x*Nx> + y*Ny>)", "P.AddForceSpring(No, k, 0.5)", "P.AddForceDamper(No, c)",
       "KaneEq = GetDynamicsKane()",
       // The damper's power: c times the square of the radial speed r.v/|r|.
       "wd' = c*(x*x' + y*y')^2/(x^2 + y^2)",
       "Input c = 0.3, k = 5, x = 1.2, y = 0.4, x' = 0.1, y' = 0.8, wd = 0, tFinal = 2, tStep = 0.25",
       "Input absError = 1.0E-12, relError = 1.0E-12", "Output t, x, y, x', y', wd"});
  RunEverywhere("ODE(KaneEq, x'', y'')", "damped", Conserves([](const std::vector<double>& r) {
    const double stretch = std::hypot(r[1], r[2]) - 0.5;
    return 0.5 * 2 * (r[3] * r[3] + r[4] * r[4]) + 0.5 * 5 * stretch * stretch + r[5];
  }, 2.1));
  // It did move and dissipate.
  EXPECT_GT(Rows("damped").back()[5], 0.1);
}

TEST_F(PowerLawModelsTest, ATorqueDamperOfExponentOneAndAHalfBalancesTheSpinEnergy) {
  Run({"NewtonianFrame N", "RigidBody B", "Variable w1', w2', w3', wd'", "Constant c, I1, I2, I3",
       "SetGeneralizedSpeed(w1, w2, w3)", "B.SetMass(1)", "B.SetInertia(Bcm, I1, I2, I3)",
       "Bcm.SetVelocityAcceleration(N, 0>)", "B.SetAngularVelocity(N, w1*Bx> + w2*By> + w3*Bz>)",
       "B.AddTorqueDamper(N, c, 1.5)", "KaneEq = GetDynamicsKane()",
       // -c*|w|^0.5*w takes c*|w|^2.5 of power.
       "wd' = c*(w1^2 + w2^2 + w3^2)^1.25",
       "Input c = 0.4, I1 = 1, I2 = 2, I3 = 3, w1 = 0.7, w2 = -1.1, w3 = 0.5, wd = 0, tFinal = 2, tStep = 0.25",
       "Input absError = 1.0E-12, relError = 1.0E-12", "Output t, w1, w2, w3, wd"});
  RunEverywhere("ODE(KaneEq, w1', w2', w3')", "spin", Conserves([](const std::vector<double>& r) {
    return 0.5 * (1 * r[1] * r[1] + 2 * r[2] * r[2] + 3 * r[3] * r[3]) + r[4];
  }, 1.83));
  EXPECT_GT(Rows("spin").back()[4], 0.1);
}

TEST_F(PowerLawModelsTest, AnInverseSquareOrbitKeepsItsEnergyAndAngularMomentum) {
  Run({"NewtonianFrame N", "Particle Q", "Variable x'', y''", "Constant mu", "SetGeneralizedSpeed(x', y')",
       "Q.SetMass(1)", "Q.Translate(No, x*Nx> + y*Ny>)", "Q.AddForce(-mu*(x*Nx> + y*Ny>)/sqrt(x^2 + y^2)^3)",
       "KaneEq = GetDynamicsKane()",
       "Input mu = 1, x = 1, y = 0, x' = 0, y' = 1.2, tFinal = 3, tStep = 0.25",
       "Input absError = 1.0E-12, relError = 1.0E-12", "Output t, x, y, x', y'"});
  const Check energy = Conserves([](const std::vector<double>& r) {
    return 0.5 * (r[3] * r[3] + r[4] * r[4]) - 1 / std::hypot(r[1], r[2]);
  }, 0.28);
  const Check angularMomentum = Conserves([](const std::vector<double>& r) { return r[1] * r[4] - r[2] * r[3]; }, 1.2);
  RunEverywhere("ODE(KaneEq, x'', y'')", "orbit",
                [&](const std::string& name, const std::vector<std::vector<double>>& rows) {
                  energy(name, rows);
                  angularMomentum(name, rows);
                });
  // More than half an orbit: x changed sign.
  EXPECT_LT(Rows("orbit").back()[1], -0.5);
}

TEST_F(PowerLawModelsTest, ADecayRateThatIsAPowerOfAPowerFollowsItsClosedForm) {
  Run({"Variable x'", "Constant kb", "x' = -sqrt(kb)^3*x",
       "Input kb = 1.9, x = 1, tFinal = 1, tStep = 0.125, absError = 1.0E-12, relError = 1.0E-12", "Output t, x"});
  const double rate = std::pow(1.9, 1.5);
  RunEverywhere("ODE()", "decay", [rate](const std::string& name, const std::vector<std::vector<double>>& rows) {
    ASSERT_EQ(rows.size(), 9u) << name;
    for (const auto& r : rows) EXPECT_NEAR(r[1], std::exp(-rate * r[0]), 1e-9) << name << " at t = " << r[0];
  });
}

}  // namespace
