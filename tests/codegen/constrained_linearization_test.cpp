// The linearization of a constrained model by D() against central differences of the
// accelerations the in-program ODE run computes: a sleigh on a knife edge, whose lateral
// speed u2 is solved by Constrain from the heading and the other speeds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "codegen/codegen_fixture.h"
#include "interpreter/symbols/symbol.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

class ConstrainedLinearizationTest : public CodegenTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void DeclareSleigh() {
    const std::string zee = std::string("SetAutoZee ") + GetParam();
    for (const char* line :
         {"SetDigits 16", zee.c_str(), "SetAutoOverwrite ALL", "NewtonianFrame N", "RigidBody B",
          "Constant a, m, I, k, c", "Variable x'', y'', th'', u1', u2', u3'", "SetGeneralizedSpeed(u1, u2, u3)",
          "x' = u1", "y' = u2", "th' = u3", "B.SetMass(m)", "B.SetInertia(Bcm, I, I, I)", "B.RotateZ(N, th)",
          "Bcm.SetPosition(No, x*Nx> + y*Ny>)", "Bcm.SetVelocityAcceleration(N, u1*Nx> + u2*Ny>)",
          "Bcm.AddForce(-k*(x*Nx> + y*Ny>))", "B.AddTorque(-c*th*Nz>)",
          "vP> = Bcm.GetVelocity(N) + Cross(B.GetAngularVelocity(N), -a*Bx>)",
          "Dependent = [Dot(vP>, By>)]", "Constrain(Dependent[u2])", "KaneEq = GetDynamicsKane()",
          "Input a = 0.4, m = 2, I = 0.3, k = 5, c = 1.5", "Output t, u1', u3'"}) {
      ASSERT_NE(Line(line), 0) << line << "\n" << console->Text();
    }
  }
  static std::string InputLine(const std::map<std::string, double>& values) {
    std::string line = "Input";
    for (const auto& [name, value] : values) {
      char item[96];
      std::snprintf(item, sizeof item, "%s %s = %.17g", line == "Input" ? "" : ",", name.c_str(), value);
      line += item;
    }
    return line;
  }
  // u1' and u3' of the run's first row, at the state given.
  std::vector<double> Accelerations(const std::map<std::string, double>& state) {
    std::map<std::string, double> values = state;
    values["tFinal"] = 0;
    values["tStep"] = 0.1;
    EXPECT_NE(Line(InputLine(values).c_str()), 0) << console->Text();
    EXPECT_EQ(Line("ODE(KaneEq, u1', u3') sleigh"), 1) << Numbers() << "\n" << console->Text();
    for (const std::string& row : SplitLines(Read("sleigh.1"))) {
      if (row.empty() || row[0] == '%') continue;
      const std::vector<double> numbers = ReadRow(row);
      if (numbers.size() == 3) return {numbers[1], numbers[2]};
    }
    ADD_FAILURE() << Read("sleigh.1");
    return {std::nan(""), std::nan("")};
  }
  // The number the text evaluates to at the Input values.
  double AtInput(const std::string& text) {
    if (Line(("evaluatedAtInput = EvaluateAtInput(" + text + ")").c_str()) != 1) return std::nan("");
    const Symbol* r = Find("evaluatedAtInput");
    const ExprNode* value = r ? r->value.expr : nullptr;
    return value && value->kind == kNodeNumber && !value->next ? value->Number() : std::nan("");
  }
};

// The accelerations A solve Kane(x, A) = 0, so dA/dx = -M^-1 * D(KaneEq, x) with M = D(KaneEq, u').
TEST_P(ConstrainedLinearizationTest, JacobianByDerivativesMatchesTheRun) {
  ASSERT_NO_FATAL_FAILURE(DeclareSleigh());
  const std::map<std::string, double> state{{"x", 0.2}, {"y", -0.3}, {"th", 0.35}, {"u1", 0.7}, {"u3", -0.6}};
  // The runs first: the accelerations are unknowns of the run, and get Input values below.
  std::map<std::string, std::vector<double>> differences;
  const double h = 1e-5;
  for (const auto& entry : state) {
    std::map<std::string, double> up = state, down = state;
    up[entry.first] += h;
    down[entry.first] -= h;
    const std::vector<double> ap = Accelerations(up), am = Accelerations(down);
    differences[entry.first] = {(ap[0] - am[0]) / (2 * h), (ap[1] - am[1]) / (2 * h)};
  }
  const std::vector<double> a = Accelerations(state);
  std::map<std::string, double> at = state;
  at["u1'"] = a[0];
  at["u3'"] = a[1];
  ASSERT_NE(Line(InputLine(at).c_str()), 0);
  auto column = [&](const std::string& name) {
    return std::vector<double>{AtInput("D(KaneEq[1], " + name + ")"), AtInput("D(KaneEq[2], " + name + ")")};
  };
  const std::vector<double> m1 = column("u1'"), m3 = column("u3'");
  const double det = m1[0] * m3[1] - m3[0] * m1[1];
  ASSERT_GT(std::fabs(det), 1e-6);
  for (const auto& [name, difference] : differences) {
    const std::vector<double> d = column(name);
    const double jacobian[2] = {-(m3[1] * d[0] - m3[0] * d[1]) / det, -(-m1[1] * d[0] + m1[0] * d[1]) / det};
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(jacobian[i], difference[i], 1e-8 * std::max(1.0, std::fabs(difference[i])))
          << "d(u" << (i == 0 ? 1 : 3) << "')/d" << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AutoZee, ConstrainedLinearizationTest, ::testing::Values("OFF", "ON"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string("AutoZee") + info.param;
                         });

}  // namespace
