// Forces and torques: each force law filed on a point is checked against the gradient of its
// potential energy (finite differences), and the filing rules (adding, resetting, notices).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "frames_fixture.h"
#include "interpreter/settings/settings.h"
#include "mechanics/gravity_forces.h"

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
  ASSERT_EQ(Declare("Particle", "T"), 1);
  Run("T.SetPosition(S, x*Nx>)");
  for (const auto& [statement, notice] : {std::pair{"T.AddForce(S, Nz>)", true}, std::pair{"T.AddForce(S, 2*Nx>)", false},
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
  EXPECT_EQ(Show("B.GetResultantTorque(N)"), "0>");
  // The legacy GRAVITY pairs.
  log().Clear();
  EXPECT_TRUE(AddInverseSquareGravity("G", "S", "R"));
  EXPECT_FALSE(AddInverseSquareGravity("G", "P", "R"));
  EXPECT_TRUE(log().Has("806"));
}

}  // namespace
