// The two-argument arc tangent: a function node of its two arguments while either is
// symbolic, a number once both are, and the same value whatever the simplifier does to the
// expressions around it and inside it.
#include <cmath>
#include <string>

#include "interpreter/symbols/symbol.h"
#include "workspace_fixture.h"

namespace {

class Atan2Test : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    Line("Constant a, b, c");
    Line("Variable x, y");
    Line("SetAutoOverwrite(ON)");  // Input values change from point to point
  }
  // name = text; the value as displayed, or the message numbers when it fails.
  std::string Assign(const std::string& name, const std::string& text) {
    log->Clear();
    if (Line((name + " = " + text).c_str()) != 1) return "(failed: " + Numbers() + ")";
    return ValueOf(name.c_str());
  }
  // The number EvaluateAtInput gives for a stored name (as displayed, seven digits).
  double AtInput(const std::string& name) {
    const std::string result = "n" + std::to_string(++evaluations);
    if (Line((result + " = EvaluateAtInput(" + name + ")").c_str()) != 1) return std::nan("");
    const std::string text = ValueOf(result.c_str());
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' ? value : std::nan("");
  }
  int evaluations = 0;
};

TEST_F(Atan2Test, SymbolicArgumentsKeepTheNodeAndNumbersFold) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"atan2(y, x)", "atan2(y, x)"},
      {"atan2(2*a + 1, -b)", "atan2(1+2*a, -b)"},
      {"atan2(0, x)", "atan2(0, x)"},
      {"atan2(y, 0)", "atan2(y, 0)"},
      {"atan2(a*y, a*x)", "atan2(a*y, a*x)"},
      {"atan2(-y, -x)", "atan2(-y, -x)"},
      {"atan2(y, x) - atan2(y, x)", "0"},
      {"2*atan2(y, x) + atan2(y, x)", "3*atan2(y, x)"},
      {"atan2(atan2(y, x), atan2(x, y))", "atan2(atan2(y, x), atan2(x, y))"},
      {"atan2(1, 1)", "0.7853982"},
      {"atan2(-1, -1)", "-2.356194"},
      {"atan2(0, -1)", "pi"},
  };
  int n = 0;
  for (const Case& c : cases) EXPECT_EQ(Assign("e" + std::to_string(++n), c.text), c.shown) << c.text;
  // Two zeros have no angle.
  EXPECT_EQ(Assign("zero", "atan2(0, 0)"), "(failed: 181 077)");
  EXPECT_EQ(Assign("kind", "atan2(x, [1, 2])"), "(failed: 180 077)");
}

// Whatever the simplifier makes of the arguments and of the expression around the node, the
// value is the angle of (x, y) with its quadrant: checked against std::atan2 at points in
// all four quadrants.
TEST_F(Atan2Test, ValuesKeepTheirQuadrant) {
  Line("f1 = atan2(y, x)");
  Line("f2 = 3*atan2(c*y - c*a, c*x)^2 + atan2(y - a, x)");
  Line("f3 = atan2(-2*y + 4*a, -6*x)*(b + 1)");
  Line("f4 = atan2(0, x) + atan2(y, 0)");
  Line("f5 = Expand((atan2(y, x) + a)^2)");
  Line("f6 = FactorLinear(atan2(y, x)*a + b*a, a)");
  const double points[][2] = {{0.7, 1.3}, {-0.7, 1.3}, {-0.7, -1.3}, {0.7, -1.3}};
  for (const auto& p : points) {
    const double vx = p[0], vy = p[1], va = 0.4, vb = 1.5, vc = -2.0;
    char input[160];
    std::snprintf(input, sizeof input, "Input x = %.17g, y = %.17g, a = %.17g, b = %.17g, c = %.17g", vx, vy, va,
                  vb, vc);
    ASSERT_EQ(Line(input), 1) << Numbers();
    const double expected[] = {
        std::atan2(vy, vx),
        3 * std::pow(std::atan2(vc * vy - vc * va, vc * vx), 2) + std::atan2(vy - va, vx),
        std::atan2(-2 * vy + 4 * va, -6 * vx) * (vb + 1),
        std::atan2(0, vx) + std::atan2(vy, 0),
        std::pow(std::atan2(vy, vx) + va, 2),
        std::atan2(vy, vx) * va + vb * va,
    };
    for (int k = 0; k < 6; ++k) {
      const std::string name = "f" + std::to_string(k + 1);
      EXPECT_NEAR(AtInput(name), expected[k], 2e-6 * std::max(1.0, std::fabs(expected[k])))
          << name << " = " << ValueOf(name.c_str()) << " at x=" << vx << " y=" << vy;
    }
  }
}

// atan2 is not differentiable where its arguments vary; where they do not, its derivative
// is 0.
TEST_F(Atan2Test, DerivativesAndWhatTheyName) {
  EXPECT_EQ(Assign("d1", "D(atan2(a, b), x)"), "0");
  EXPECT_EQ(Assign("d2", "D(atan2(y, x), x)"), "(failed: 184 951 077)");  // 951 says what to write instead
  EXPECT_NE(console->Text().find("atan2(y, x) is not differentiable"), std::string::npos);
}

}  // namespace
