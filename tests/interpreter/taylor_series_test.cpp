// Taylor series against known series: one and two variables, expansion points, order
// ranges, degrees, vectors, and the warnings of the argument reader.
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/calculus/taylor_series.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/scanner/expression_text.h"
#include "workspace_fixture.h"

namespace {

class TaylorSeriesTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    Line("Variable x, y");
  }
  ExprNode* E(const char* text) { return EvaluateExpressionCopy(text, true, nullptr, 0, ReportMode::kFull); }
  std::string Text(ExprNode* list) {
    if (!list) return "(failed)";
    list = SimplifyByKind(list, GetExpressionKind(list));
    return list ? GetScreenSyntaxWriter().WriteExpressionToText(list) : "(failed)";
  }
  // The series of text in the listed variables about the values (texts), orders lo..hi.
  std::string Series(const char* text, std::vector<const char*> names, std::vector<const char*> values, long lo,
                     long hi) {
    std::vector<Symbol*> variables;
    std::vector<ExprNode*> at;
    for (size_t i = 0; i < names.size(); ++i) {
      variables.push_back(Find(names[i]));
      at.push_back(E(values[i]));
    }
    return Text(TaylorSeries(E(text), variables, at, variables, lo, hi));
  }
};

TEST_F(TaylorSeriesTest, KnownSeries) {
  struct Case {
    const char* expression;
    std::vector<const char*> variables;
    std::vector<const char*> values;
    long lo, hi;
    const char* expected;  // typed, simplified the same way
  } cases[] = {
      {"sin(x)", {"x"}, {"0"}, 0, 3, "x-x^3/6"},
      {"sin(x)", {"x"}, {"0"}, 3, 3, "-x^3/6"},
      {"cos(x)", {"x"}, {"0"}, 0, 4, "1-x^2/2+x^4/24"},
      {"exp(x)*exp(y)", {"x", "y"}, {"0", "0"}, 0, 1, "1+x+y"},
      {"exp(x)*exp(y)", {"x", "y"}, {"0", "0"}, 2, 2, "x^2/2+x*y+y^2/2"},
      {"1/(1-x)", {"x"}, {"0"}, 0, 3, "1+x+x^2+x^3"},
      {"log(x)", {"x"}, {"1"}, 0, 2, "(x-1)-(x-1)^2/2"},
      {"x^3", {"x"}, {"2"}, 0, 1, "8+12*(x-2)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Series(c.expression, c.variables, c.values, c.lo, c.hi), Text(E(c.expected))) << c.expression;
  }
}

TEST_F(TaylorSeriesTest, DegreesCarryIntoTheSeries) {
  GetSettings().degrees = kOn;
  EXPECT_EQ(Series("sin(x)", {"x"}, {"0"}, 0, 1), Text(E("0.017453292519943295*x")));
}

TEST_F(TaylorSeriesTest, VectorsExpandCoefficientByCoefficient) {
  EXPECT_EQ(Series("sin(x)*Nx>+cos(x)*Ny>", {"x"}, {"0"}, 0, 1), Text(E("x*Nx>+Ny>")));
}

TEST_F(TaylorSeriesTest, ArgumentsAreReadWithTheirWarnings) {
  Line("Variable q'");
  TaylorSeriesArguments args;
  char items[] = "q=1\0x";
  EXPECT_TRUE(ParseTaylorSeriesArguments("TaylorSeries", "0:2", items, 2, E("q*q'+x"), args));
  EXPECT_EQ(args.lowest, 0);
  EXPECT_EQ(args.highest, 2);
  ASSERT_EQ(args.variables.size(), 2u);
  EXPECT_EQ(args.variables[0], Find("q"));
  EXPECT_EQ(GetScreenSyntaxWriter().WriteExpressionToText(args.values[0]), "1");
  EXPECT_EQ(Numbers(), "750");
  EXPECT_EQ(log->ArgumentsOf("750"), (std::vector<std::string>{"TaylorSeries", "q"}));
  log->Clear();
  char more[] = "x";
  EXPECT_FALSE(ParseTaylorSeriesArguments("TaylorSeries", "2:a", more, 1, nullptr, args));
  EXPECT_EQ(Numbers(), "180");
}

}  // namespace

namespace {

TEST_F(TaylorSeriesTest, AutoTaylorSeriesExpandsInsteadOfZeeing) {
  TaylorSeriesArguments args;
  args.variables = {Find("x")};
  args.values = {GetZeroNode()};
  args.resultSymbols = {Find("x")};
  args.lowest = 0;
  args.highest = 1;
  ASSERT_TRUE(SetAutoTaylorSeriesArguments(args));
  EXPECT_EQ(GetSettings().autoTaylorSeries, kOn);
  EXPECT_TRUE(HaveAutoTaylorSeriesArguments());
  // The expansion's own simplifications are not expanded again.
  EXPECT_EQ(Text(ApplyAutoZee(E("y*sin(x)+cos(x)"), 0)), Text(E("1+x*y")));
  EXPECT_TRUE(IsAutoTaylorSeriesActive());
}

}  // namespace

#include <cmath>
#include <functional>
#include <map>
#include <random>

#include "support/numeric_eval.h"

namespace {

// The points of a series are read as Evaluate reads them: units convert the value (an angle
// to radians, a length to meters), and a secondary name takes the units of its value too.
TEST_F(TaylorSeriesTest, PointsTakeUnitsAsEvaluateDoes) {
  GetSettings().autoOverwrite = kOn;
  Line("Variable q, w");
  const double a30 = std::acos(-1.0) / 6, a90 = std::acos(-1.0) / 2;
  const struct {
    const char* call;
    const char* in;  // the Symbol the series is written in
    std::function<double(double)> expected;
  } cases[] = {
      {"Linearize(sin(q), q = 30 deg)", "q", [=](double q) { return std::sin(a30) + std::cos(a30) * (q - a30); }},
      {"GetTaylorSeries(cos(q), 0:2, q = 90 deg)", "q",
       [=](double q) { return -std::sin(a90) * (q - a90) - std::cos(a90) * (q - a90) * (q - a90) / 2; }},
      {"Linearize(q^2, q = 10 cm)", "q", [](double q) { return 0.01 + 0.2 * (q - 0.1); }},
      {"GetTaylorSeries(sin(q), 0:1, q = 30 deg : w)", "w",
       [=](double w) { return std::sin(a30) + std::cos(a30) * w; }},
  };
  for (const auto& c : cases) {
    const std::string line = std::string("r = ") + c.call;
    ASSERT_NE(Line(line.c_str()), 0) << c.call << "\n" << console->Text();
    const ExprNode* r = GetSymbolValue(*Find("r"));
    for (double at : {-0.4, 0.3, 1.1}) {
      const Complex got = EvaluateTokens(r, {{c.in, at}});
      EXPECT_NEAR(got.real(), c.expected(at), 1e-12) << c.call << " = " << ValueOf("r");
    }
  }
  log->Clear();
  EXPECT_EQ(Line("Linearize(sin(q), q = 30 blorps)"), 0);
  EXPECT_EQ(Numbers(), "455 461 181 077");  // the units refused as Evaluate refuses them
}

// A listed name is a free name at its point: after a Solve gives q'' its value (one that
// holds q), the pendulum's equation linearizes as it did before, to g*q + (1 + L)*q'', and
// not with q'' both as itself and as its value (the sign of g*q flipped).
TEST_F(TaylorSeriesTest, ListedNamesWithValuesAreFreeNames) {
  GetSettings().autoOverwrite = kOn;
  Line("Variable q''");
  Line("Constant g, L");
  Line("EqM = L*q'' + g*sin(q) + q''*cos(q)");
  const std::map<std::string, double> at = {{"g", 9.81}, {"L", 0.7}, {"q", 0.2}, {"q''", -0.3}, {"q'", 0.4}};
  const double expected = 9.81 * 0.2 + 1.7 * -0.3;
  const char* call = "r = Linearize(EqM, q = 0, q' = 0, q'' = 0)";
  ASSERT_NE(Line(call), 0) << console->Text();
  EXPECT_NEAR(EvaluateTokens(GetSymbolValue(*Find("r")), at).real(), expected, 1e-12) << ValueOf("r");
  ASSERT_NE(Line("Solve(EqM, q'')"), 0) << console->Text();
  log->Clear();
  ASSERT_NE(Line(call), 0) << console->Text();
  EXPECT_TRUE(log->Has("428"));
  EXPECT_NEAR(EvaluateTokens(GetSymbolValue(*Find("r")), at).real(), expected, 1e-12) << ValueOf("r");
}

// Powers of abs and sign at their kink: abs(u)^1.5, u*abs(u), sign(u)*abs(u)^1.5 (a damper
// of exponent 1.5) have slope 0 at u = 0 though their derivatives are written with abs(u)
// to a negative power there. Each linearization, at the kink and at random points, against
// central differences of the same function computed here; forms with no slope at the kink
// are refused with a message naming the variable.
TEST_F(TaylorSeriesTest, AbsAndSignPowersLinearizeAtTheirKinks) {
  GetSettings().autoOverwrite = kOn;
  Line("Variable u, w");
  auto sgn = [](double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; };
  const struct {
    const char* text;
    std::function<double(double, double)> f;
  } cases[] = {
      {"abs(u)^1.5", [](double u, double) { return std::pow(std::fabs(u), 1.5); }},
      {"u*abs(u)", [](double u, double) { return u * std::fabs(u); }},
      {"abs(u)^3", [](double u, double) { return std::pow(std::fabs(u), 3); }},
      {"sign(u)*abs(u)^1.5 + 2*w", [&](double u, double w) { return sgn(u) * std::pow(std::fabs(u), 1.5) + 2 * w; }},
      {"3*u + cos(w)*sign(w)*abs(w)^2.5*exp(u)",
       [&](double u, double w) { return 3 * u + std::cos(w) * sgn(w) * std::pow(std::fabs(w), 2.5) * std::exp(u); }},
      {"abs(u)^1.5/(1+w^2) + u*w*abs(u)^0.5 + sin(w)",
       [](double u, double w) { return std::pow(std::fabs(u), 1.5) / (1 + w * w) + u * w * std::sqrt(std::fabs(u)) + std::sin(w); }},
      {"(u/abs(u))^2*(3+w)", [](double, double w) { return 3 + w; }},
  };
  std::mt19937 rng(68);
  std::uniform_real_distribution<double> point(-1.5, 1.5), deviation(-0.3, 0.3);
  for (const auto& c : cases) {
    for (int trial = 0; trial < 4; ++trial) {
      const double u0 = trial == 0 ? 0.0 : point(rng), w0 = trial == 0 ? 0.0 : point(rng);
      const std::string call = std::string("r = Linearize(") + c.text + ", u = " + std::to_string(u0) +
                               ", w = " + std::to_string(w0) + ")";
      ASSERT_NE(Line(call.c_str()), 0) << call << "\n" << console->Text();
      const double a = std::stod(std::to_string(u0)), b = std::stod(std::to_string(w0));
      // The slope at a kink is 0 while the central difference is of the order sqrt(h) there.
      const double h = trial == 0 ? 1e-10 : 1e-6, tolerance = trial == 0 ? 1e-4 : 1e-6;
      const double fu = (c.f(a + h, b) - c.f(a - h, b)) / (2 * h), fw = (c.f(a, b + h) - c.f(a, b - h)) / (2 * h);
      for (int k = 0; k < 3; ++k) {
        const double du = deviation(rng), dw = deviation(rng);
        const double expected = c.f(a, b) + fu * du + fw * dw;
        const Complex got = EvaluateTokens(GetSymbolValue(*Find("r")), {{"u", a + du}, {"w", b + dw}});
        EXPECT_NEAR(got.real(), expected, tolerance) << call << " = " << ValueOf("r");
      }
    }
  }
  for (const char* refused : {"abs(u)^0.5", "u/abs(u)", "sign(w)*u/sqrt(abs(u))", "u^2/abs(u) + w"}) {
    log->Clear();
    const std::string call = std::string("r = Linearize(") + refused + ", u = 0, w = 0)";
    EXPECT_EQ(Line(call.c_str()), 0) << call;
    EXPECT_EQ(log->ArgumentsOf("661"), std::vector<std::string>{"u"}) << call << "\n" << console->Text();
  }
}

}  // namespace
