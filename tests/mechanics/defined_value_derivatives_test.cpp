// D() follows every defined value: constants defined from constants, coordinates, speeds and
// the speeds Constrain solved for. Each derivative is checked against central differences of
// the same expression written out in its primitives and evaluated independently.
#include <cmath>
#include <map>
#include <random>
#include <string>

#include "frames_fixture.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "support/numeric_eval.h"

namespace {

class DefinedValueDerivativesTest : public FramesTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().autoZee = std::string(GetParam()) == "ON" ? kOn : kOff;
  }
  // The text written out in its primitives (every value and z variable substituted).
  ExprNode* Written(const std::string& text) { return Eval(("Explicit(" + text + ")").c_str()); }
  double At(const ExprNode* list, const std::map<std::string, double>& values) {
    if (!list) return std::nan("");
    const Complex z = EvaluateTokens(list, values);
    return std::fabs(z.imag()) < 1e-12 ? z.real() : std::nan("");
  }
};

// q2' is solved by Constrain as k*q1*q1' + a*sin(q2)*q1'; e1 and e2 are constants defined
// from constants; s1 and s2 hold the dependent speed, coordinates and constants.
TEST_P(DefinedValueDerivativesTest, DerivativesFollowEveryDefinedValue) {
  ASSERT_EQ(Declare("Constant", "a, b, k"), 1);
  ASSERT_EQ(Declare("Variable", "q1', q2'"), 1);
  RunAll({"SetGeneralizedSpeed(q1', q2')", "SetGeneralizedCoordinate(q1, q2)",
          "Dependent = [q2' - k*q1*q1' - a*sin(q2)*q1']", "Constrain(Dependent[q2'])", "e1 = a*b^2",
          "e2 = sin(e1) + atan(b)*a", "s1 = q2'*cos(q1) + e1*q1'^2 + q2", "s2 = exp(q2'*e2)/(1 + q1^2) + s1^3*b"});
  const char* expressions[] = {"e1", "sin(e1)", "e2", "q2'", "q2'^2*e1", "s1", "s2", "s1*s2 + a*q2'", "e1^q1"};
  const char* variables[] = {"a", "b", "k", "q1", "q2", "q1'"};
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> pick(0.3, 1.2);
  std::map<std::string, double> point;
  for (const char* v : variables) point[v] = pick(rng);
  for (const char* e : expressions) {
    const ExprNode* f = Written(e);
    ASSERT_NE(f, nullptr) << e << "\n" << console_.Text();
    for (const char* v : variables) {
      const std::string derivative = std::string("D(") + e + ", " + v + ")";
      const double d = At(Written(derivative), point);
      const double h = 1e-6;
      std::map<std::string, double> up = point, down = point;
      up[v] += h;
      down[v] -= h;
      const double expected = (At(f, up) - At(f, down)) / (2 * h);
      EXPECT_NEAR(d, expected, 1e-6 * std::max(1.0, std::fabs(expected))) << derivative << " = " << Show(derivative.c_str());
    }
  }
}

// The dynamics take the dependent speeds as free and fold them in afterwards: derivatives
// that D() took through their values must not be reused there. An upright rolling disk,
// whose Kane equations are Id*u3' = 0 and (J + m*r^2)*u4' = 0, formed after D() of the
// dependent speeds and before it again.
TEST_P(DefinedValueDerivativesTest, KaneEquationsAreTheSameBeforeAndAfterDerivativesOfDependentSpeeds) {
  ASSERT_NO_FATAL_FAILURE(DeclareRollingDisk());
  RunAll({"Constrain(Dependent[u1, u2])"});
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> pick(-1.5, 1.5);
  std::map<std::string, double> v;
  for (const char* n : {"psi", "u3", "u4", "u3'", "u4'", "r", "m", "J", "Id"}) v[n] = pick(rng);
  const double rolling = v["r"] * std::cos(v["psi"]);
  EXPECT_NEAR(At(Written("D(u1, u4)"), v), rolling, 1e-12);
  RunAll({"KaneEq = GetDynamicsKane()"});
  EXPECT_NEAR(At(Written("D(u1, u4)"), v), rolling, 1e-12);
  EXPECT_NEAR(At(Written("D(u2, psi)"), v), v["r"] * std::cos(v["psi"]) * v["u4"], 1e-12);
  EXPECT_NEAR(At(Written("KaneEq[1]"), v), v["Id"] * v["u3'"], 1e-9) << Show("KaneEq[1]");
  EXPECT_NEAR(At(Written("KaneEq[2]"), v), (v["m"] * v["r"] * v["r"] + v["J"]) * v["u4'"], 1e-9) << Show("KaneEq[2]");
}

INSTANTIATE_TEST_SUITE_P(AutoZee, DefinedValueDerivativesTest, ::testing::Values("OFF", "ON"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string("AutoZee") + info.param;
                         });

}  // namespace
