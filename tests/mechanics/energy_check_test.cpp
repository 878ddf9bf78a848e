// Kane's energy check of a spinning body with a driven gimbal, checked numerically: along any
// motion that satisfies Kane's equations, d/dt (K2 + WCheck) must vanish. The rate is formed
// here by finite differences of the check's expression and the speed derivatives solved
// numerically from the equations, independently of the symbolic derivation.
#include <cmath>
#include <map>
#include <random>
#include <string>

#include "frames_fixture.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"

namespace {

using State = std::map<std::string, double>;

class EnergyCheckTest : public FramesTest {
 protected:
  // d/dt of the expression along the state rates: the partial derivative by each coordinate
  // and speed (central differences) times its rate.
  static double RateAlong(const ExprNode* e, State s, const State& rates) {
    double sum = 0.0;
    for (const auto& [name, rate] : rates) {
      const double h = 1e-6 * (1.0 + std::fabs(s[name]));
      State plus = s, minus = s;
      plus[name] += h;
      minus[name] -= h;
      sum += (Value(e, plus) - Value(e, minus)) / (2 * h) * rate;
    }
    return sum;
  }
  // Kane's equations (rows of them), the check, and the rate WCheck' it declared.
  struct KaneCheck {
    Symbol* zero = nullptr;
    const ExprNode* check = nullptr;
    const ExprNode* rate = nullptr;
  };
  void FormKaneCheck(unsigned rows, KaneCheck* out) {
    out->zero = MatrixOf(Eval("System.GetDynamicsKane()"));
    ASSERT_NE(out->zero, nullptr) << console_.Text();
    ASSERT_EQ(out->zero->rows, rows);
    out->check = Eval("System.GetEnergyCheckKane()");
    ASSERT_NE(out->check, nullptr) << console_.Text();
    Symbol* rateSymbol = FindSymbol("WCheck'", false, false);
    ASSERT_NE(rateSymbol, nullptr);
    out->rate = GetSymbolValue(*rateSymbol);
    ASSERT_NE(out->rate, nullptr);
  }
};

// A gimbal A driven about Nz at the rate Omega, a body B turned in it by q1 about Ax and q2
// about the next y axis, its mass centre off the pivot and its inertia with products, under
// gravity: a power term from gravity, and remainder terms from the drive through both the
// mass centre's velocity and the body's angular velocity.
TEST_F(EnergyCheckTest, CheckStaysConstantAlongKanesEquationsOfADrivenGimbal) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("RigidFrame", "A, C"), 1);
  ASSERT_EQ(Declare("RigidBody", "B"), 1);
  ASSERT_EQ(Declare("Constant", "Omega, I1, I2, I3, I12, I23, I31, m, dm, g"), 1);
  ASSERT_EQ(Declare("Variable", "q1', q2', u1', u2'"), 1);
  RunAll({"s = SetGeneralizedSpeed(u1, u2)", "q1' = u1", "q2' = u2", "A.RotateZ(N, Omega*t)", "C.RotateX(A, q1)",
          "B.RotateY(C, q2)", "Bo.SetPosition(No, 0>)", "Bo.SetVelocityAcceleration(N, No)",
          "Bcm.SetPosition(Bo, dm*(Bx> + 2*By> - Bz>))", "Bcm.SetVelocityAcceleration(N, Bo)", "B.SetMass(m)",
          "B.SetInertia(Bcm, I1, I2, I3, I12, I23, I31)", "System.AddForceGravity(-g*Nz>)"});
  KaneCheck formed;
  ASSERT_NO_FATAL_FAILURE(FormKaneCheck(2, &formed));
  Symbol* zero = formed.zero;
  const ExprNode* check = formed.check;
  const ExprNode* checkRate = formed.rate;

  std::mt19937 rng(11);
  std::uniform_real_distribution<double> any(-1.5, 1.5);
  std::uniform_real_distribution<double> positive(0.5, 2.0);
  for (int trial = 0; trial < 4; ++trial) {
    State s{{"q1", any(rng)},   {"q2", any(rng)},    {"u1", any(rng)},   {"u2", any(rng)},
            {"Omega", any(rng)}, {"I1", 2 + any(rng)}, {"I2", 3 + any(rng)}, {"I3", 4 + any(rng)},
            {"I12", 0.2},       {"I23", -0.3},       {"I31", 0.1},       {"m", positive(rng)},
            {"dm", positive(rng)}, {"g", 9.81},       {"WCheck", 0.0},    {"t", any(rng)}};
    // Kane's equations are linear in the speed derivatives: Zero = M u' + f.
    auto zeroAt = [&](double a1, double a2, unsigned row) {
      State v = s;
      v["u1'"] = a1;
      v["u2'"] = a2;
      return Cell(*zero, row, 0, v);
    };
    const double f0 = zeroAt(0, 0, 0), f1 = zeroAt(0, 0, 1);
    const double m00 = zeroAt(1, 0, 0) - f0, m10 = zeroAt(1, 0, 1) - f1;
    const double m01 = zeroAt(0, 1, 0) - f0, m11 = zeroAt(0, 1, 1) - f1;
    const double det = m00 * m11 - m01 * m10;
    ASSERT_GT(std::fabs(det), 1e-9);
    const double a1 = (-f0 * m11 + f1 * m01) / det;
    const double a2 = (-m00 * f1 + m10 * f0) / det;
    const State rates{{"q1", s["u1"]}, {"q2", s["u2"]}, {"u1", a1}, {"u2", a2}, {"t", 1.0}};
    const double kineticRate = RateAlong(check, s, rates);
    const double scale = std::fabs(kineticRate) + 1.0;
    EXPECT_NEAR(kineticRate + Value(checkRate, s), 0.0, 1e-6 * scale)
        << "dK2/dt " << kineticRate << "  WCheck' " << Value(checkRate, s);
    // Off the equations the check moves: its rate is no identity.
    const State off{{"q1", s["u1"]}, {"q2", s["u2"]}, {"u1", a1 + 1.0}, {"u2", a2}, {"t", 1.0}};
    EXPECT_GT(std::fabs(RateAlong(check, s, off) + Value(checkRate, s)), 1e-3);
  }
}

}  // namespace

namespace {

// Two particles on a line joined so that u2 = -u1 (a dependent speed), a constant force on
// the first and a spring on the second: Kane's single equation (m1 + m2)*u1' = F + k*x2, and
// the check's power term is the folded active force times u1.
TEST_F(EnergyCheckTest, DependentSpeedIsFoldedIntoThePowerAndTheKineticEnergy) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("Particle", "P1, P2"), 1);
  ASSERT_EQ(Declare("Constant", "m1, m2, F, k"), 1);
  ASSERT_EQ(Declare("Variable", "x1', x2', u1', u2'"), 1);
  RunAll({"s = SetGeneralizedSpeed(u1, u2)", "x1' = u1", "x2' = u2", "P1.SetMass(m1)", "P2.SetMass(m2)",
          "P1.SetPosition(No, x1*Nx>)", "P2.SetPosition(No, x2*Nx>)", "P1.SetVelocityAcceleration(N, No)",
          "P2.SetVelocityAcceleration(N, No)", "Force_P1> = F*Nx>", "Force_P2> = -k*x2*Nx>",
          "Dependent = [u1 + u2]", "Constrain(Dependent[u2])"});
  KaneCheck formed;
  ASSERT_NO_FATAL_FAILURE(FormKaneCheck(1, &formed));
  Symbol* zero = formed.zero;
  const ExprNode* check = formed.check;
  const ExprNode* checkRate = formed.rate;
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> any(-1.5, 1.5);
  for (int trial = 0; trial < 4; ++trial) {
    const double u1 = any(rng);
    State s{{"x1", any(rng)}, {"x2", any(rng)}, {"u1", u1}, {"u2", -u1}, {"m1", 2 + any(rng)},
            {"m2", 2 + any(rng)}, {"F", any(rng)}, {"k", 2 + any(rng)}, {"WCheck", 0.0}};
    const double a1 = (s["F"] + s["k"] * s["x2"]) / (s["m1"] + s["m2"]);
    State atSolution = s;
    atSolution["u1'"] = a1;
    atSolution["u2'"] = -a1;
    ASSERT_NEAR(Cell(*zero, 0, 0, atSolution), 0.0, 1e-9) << Text(GetMatrixCellAt(*zero, 0, 0));
    const State rates{{"x1", u1}, {"x2", -u1}, {"u1", a1}, {"u2", -a1}};
    const double kineticRate = RateAlong(check, s, rates);
    EXPECT_NEAR(kineticRate + Value(checkRate, s), 0.0, 1e-6 * (std::fabs(kineticRate) + 1.0))
        << Text(check) << "\nWCheck' = " << Text(checkRate);
  }
}

}  // namespace
