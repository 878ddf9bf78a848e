// Series, linearizations and derivatives of names defined from one another: a chain whose
// every link uses the one before twice (a_n(0.5) = 1.5, d a_n/dx = 2.5^(n-1) at x = 0.5) is
// expanded without writing it out, and a series through names agrees with the series of the
// same expression written out in its primitives.
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "frames_fixture.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/session/command_loop.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "support/numeric_eval.h"

namespace {

class SharedDefinitionExpansionsTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().autoOverwrite = kOn;
  }
  void Line(const std::string& line) {
    std::string text = line;
    text.resize(2 * line.size() + 16, '\0');
    NormalizeCommandLine(text.data(), text.size());
    ASSERT_NE(ExecuteInputLine(text.data()), 0) << line << "\n" << console_.Text();
  }
  // The links a2 to a<last> of the chain, each from the one before: a(n+1) = a(n)^2 - a(n)/2.
  void DefineChainUpTo(int last) {
    for (int i = 1; i < last; ++i) {
      const std::string p = "a" + std::to_string(i);
      const std::string line = "a" + std::to_string(i + 1) + " = " + p + "*" + p + " - " + p + "/2";
      ASSERT_NE(Run(line.c_str()), 0) << line;
    }
  }
  // The display text of the value stored under the name.
  std::string Stored(const char* name) {
    const Symbol* s = FindSymbol(name, false, false);
    return s ? Text(GetSymbolValue(*s)) : "(no symbol)";
  }
  double At(const std::string& text, const std::map<std::string, double>& values) {
    const ExprNode* list = Eval(text.c_str());
    if (!list) return std::nan("");
    const Complex z = EvaluateTokens(list, values);
    return std::fabs(z.imag()) < 1e-12 ? z.real() : std::nan("");
  }
  // Each series through names and of the same expression written out, evaluated at points
  // near the expansion point (b, x, y drawn with the seed).
  template <size_t E, size_t H>
  void ExpectSeriesThroughNamesAsWrittenOut(const char* const (&expressions)[E], const char* const (&expansions)[H],
                                            unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pick(-0.3, 0.3);
    for (const char* e : expressions) {
      const std::string written = Show((std::string("Explicit(") + e + ")").c_str());
      for (const char* how : expansions) {
        const std::string through = std::string("Taylor(") + e + ", " + how + ")";
        const std::string direct = "Taylor(" + written + ", " + how + ")";
        const std::map<std::string, double> point{{"b", 0.7 + pick(rng)}, {"x", 0.3 + pick(rng)}, {"y", pick(rng)}};
        // Written out: a long series may have switched SetAutoZee ON and hold z variables.
        const double want = At("Explicit(" + direct + ")", point);
        ASSERT_TRUE(std::isfinite(want)) << direct << " = " << Show(direct.c_str());
        EXPECT_NEAR(At("Explicit(" + through + ")", point), want, 1e-9 * std::max(1.0, std::fabs(want))) << through;
      }
    }
  }
};

TEST_F(SharedDefinitionExpansionsTest, AChainOfSharedDefinitionsExpandsToItsClosedForm) {
  ASSERT_EQ(Declare("Variable", "x"), 1);
  Line("Input x = 0.5");
  RunAll({"a1 = x + 1"});
  int defined = 1;
  for (int n : {5, 16, 40}) {
    for (; defined < n; ++defined) {
      const std::string p = "a" + std::to_string(defined);
      const std::string line = "a" + std::to_string(defined + 1) + " = " + p + "*" + p + " - " + p + "/2";
      ASSERT_NE(Run(line.c_str()), 0) << line;
    }
    const std::string a = "a" + std::to_string(n);
    const double slope = std::pow(2.5, n - 1);
    for (const std::string& series : {"Taylor(" + a + ", 0:1, x = 0.5)", "Linearize(" + a + ", x = 0.5)"}) {
      // A line through (0.5, 1.5) with the slope of the chain.
      EXPECT_NEAR(At(series, {{"x", 0.5}}), 1.5, 1e-12 * slope) << series << " = " << Show(series.c_str());
      EXPECT_NEAR(At(series, {{"x", 1.5}}), 1.5 + slope, 1e-12 * slope) << series;
    }
    // Order 1 alone: the constant is left out.
    EXPECT_NEAR(At("Taylor(" + a + ", 1, x = 0.5)", {{"x", 0.5}}), 0.0, 1e-12 * slope);
    EXPECT_NEAR(At("EvaluateAtInput(D(" + a + ", x))", {}), slope, 1e-12 * slope);
    EXPECT_NEAR(At("EvaluateAtInput(GetCoefficient(" + a + ", x))", {}), slope, 1e-12 * slope);
    EXPECT_NEAR(At("Evaluate(" + a + ", x = 0.5)", {}), 1.5, 1e-12);
  }
}

// Under SetAutoZee ON the chain starts from a constant (a1 = x + b): the series of each link
// is a polynomial in b that doubles its degree at every link when written out, so each
// link's coefficients become intermediate variables, as its derivative does, and the series
// is a line through (0, a_n) with the slope 2.5^(n-1) of the chain at b = 1.5.
TEST_F(SharedDefinitionExpansionsTest, UnderAutoZeeTheSeriesOfAChainNamesTheCoefficientsOfEachLink) {
  GetSettings().autoZee = kOn;
  ASSERT_EQ(Declare("Constant", "b"), 1);
  ASSERT_EQ(Declare("Variable", "x"), 1);
  RunAll({"a1 = x + b"});
  const int n = 40;
  ASSERT_NO_FATAL_FAILURE(DefineChainUpTo(n));
  RunAll({"lin = Linearize(a40, x = 0)", "ser = Taylor(a40, 0:1, x = 0)", "one = Taylor(a40, 1, x = 0)"});
  const double slope = std::pow(2.5, n - 1);
  for (double x : {0.0, 1.0}) {
    Line("Input b = 1.5, x = " + std::to_string(x));
    for (const char* series : {"lin", "ser"}) {
      EXPECT_NEAR(At(std::string("EvaluateAtInput(") + series + ")", {}), 1.5 + slope * x, 1e-12 * slope)
          << series << " at x = " << x;
    }
    EXPECT_NEAR(At("EvaluateAtInput(one)", {}), slope * x, 1e-12 * slope) << "at x = " << x;
  }
}

// Under SetAutoRhs ALL every value is written out: an answer whose names, written out, would
// pass the limit that Solve keeps keeps the largest of them as names, with a note, and
// writes out the others; its value is the same.
TEST_F(SharedDefinitionExpansionsTest, UnderAutoRhsAllAnAnswerTooLargeWrittenOutKeepsItsLargestNames) {
  ASSERT_EQ(Declare("Variable", "x"), 1);
  RunAll({"a1 = x + 1"});
  ASSERT_NO_FATAL_FAILURE(DefineChainUpTo(40));
  GetSettings().autoRhs = kAll;
  log().Clear();
  // Written out, a40 would take 3^39 copies of x.
  RunAll({"b = a3 + 2*a40"});
  EXPECT_EQ(log().ArgumentsOf("946"), (std::vector<std::string>{"a40", "2000000"}));
  const std::string b = Stored("b");
  EXPECT_NE(b.find("a40"), std::string::npos) << b;
  EXPECT_EQ(b.find("a3"), std::string::npos) << b;
  // Within the limit the answer is written out as before, without a note.
  log().Clear();
  RunAll({"c = a5 + 1"});
  EXPECT_FALSE(log().Has("946"));
  EXPECT_EQ(Stored("c").find("a"), std::string::npos) << Stored("c");
  Line("Input x = 0.5");
  EXPECT_NEAR(At("EvaluateAtInput(b)", {}), 1.5 + 2 * 1.5, 1e-12);
  EXPECT_NEAR(At("EvaluateAtInput(c)", {}), 1.5 + 1, 1e-12);
}

// The time derivative of the chain: x' times the slope, the rate of each name worked out once.
TEST_F(SharedDefinitionExpansionsTest, TheTimeDerivativeOfAChainIsItsSlopeTimesTheRate) {
  ASSERT_EQ(Declare("Variable", "x'"), 1);
  Line("Input x = 0.5, x' = 3");
  RunAll({"a1 = x + 1"});
  ASSERT_NO_FATAL_FAILURE(DefineChainUpTo(40));
  // The longest first: written out, its rate would double at every link.
  for (int n : {30, 40, 5}) {
    const double slope = std::pow(2.5, n - 1);
    const std::string a = "a" + std::to_string(n);
    EXPECT_NEAR(At("EvaluateAtInput(Dt(" + a + "))", {}), 3 * slope, 1e-12 * slope) << a;
  }
}

// Each series through names and of the same expression written out, evaluated at points
// near the expansion point.
TEST_F(SharedDefinitionExpansionsTest, SeriesThroughNamesAgreeWithSeriesOfTheWrittenOutExpression) {
  ASSERT_EQ(Declare("Constant", "b"), 1);
  ASSERT_EQ(Declare("Variable", "x, y"), 1);
  RunAll({"e1 = sin(x)*b + x^2", "e2 = e1*e1 + cos(e1*y)", "e3 = exp(e2/(1 + x))", "e4 = e2*e3 - e1/(2 + y)"});
  const char* expressions[] = {"e1", "e2", "e3", "e4", "e1*e2 + e3"};
  const char* expansions[] = {"0:3, x = 0.3", "0:2, x = 0.2, y = 0.1", "0:2, x = 0, y = 0", "2, x = 0.5",
                              "1:2, x = 0.4, y = -0.2"};
  ExpectSeriesThroughNamesAsWrittenOut(expressions, expansions, 7);
}

// Under SetAutoZee ON the series of the names are formed with intermediate variables for
// their coefficients (the series of a name used by others enters them as z_a + z_b*x + ...):
// written out, they are the series of the expression written out, in one variable and two,
// from order 0 and from order 1.
TEST_F(SharedDefinitionExpansionsTest, SeriesThroughNamesWithNamedCoefficientsAgreeWithTheWrittenOutSeries) {
  GetSettings().autoZee = kOn;
  ASSERT_EQ(Declare("Constant", "b"), 1);
  ASSERT_EQ(Declare("Variable", "x, y"), 1);
  RunAll({"e1 = sin(x)*b + x*y", "e2 = e1*e1 + cos(e1)", "e3 = e2*e1 - y"});
  const char* expressions[] = {"e3", "e1*e3 + e2"};
  const char* expansions[] = {"0:2, x = 0.2, y = 0.1", "1, x = 0, y = 0.3", "0:1, x = 0.3"};
  ExpectSeriesThroughNamesAsWrittenOut(expressions, expansions, 19);
}


// The chain a1 = x + b, a(n+1) = a(n)^2 - a(n)/2 at a number: its value, and the slope
// d a(n)/dx, the product of 2*a(k) - 1/2 over the links before.
double ChainValue(int n, double a1) {
  double a = a1;
  for (int k = 1; k < n; ++k) a = a * a - a / 2;
  return a;
}
double ChainSlope(int n, double a1) {
  double a = a1;
  double slope = 1;
  for (int k = 1; k < n; ++k) {
    slope *= 2 * a - 0.5;
    a = a * a - a / 2;
  }
  return slope;
}

// Under SetAutoZee ON a substitution into names defined from one another gives each changed
// name used by others an intermediate variable for its new value, as a derivative does:
// written out, Evaluate of the 40th link would take 3^39 copies of b. Its value, that of a
// derivative held in z variables with one of them changed, and a matrix of links, at random
// points against the chain worked out in numbers and against EvaluateAtInput of the original.
TEST_F(SharedDefinitionExpansionsTest, UnderAutoZeeEvaluateOfAChainNamesTheChangedLinks) {
  GetSettings().autoZee = kOn;
  ASSERT_EQ(Declare("Constant", "b"), 1);
  ASSERT_EQ(Declare("Variable", "x"), 1);
  RunAll({"a1 = x + b"});
  ASSERT_NO_FATAL_FAILURE(DefineChainUpTo(40));
  RunAll({"slope = D(a40, x)", "atX = Evaluate(a40, x = 0.2)", "slopeAtB = Evaluate(slope, b = 0.3)",
          "cells = Evaluate([a40, a3*a40; a39, 1], x = 0.2)"});
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> pick(-0.4, 0.5);
  for (int round = 0; round < 3; ++round) {
    const double b = pick(rng);
    const double x = pick(rng);
    Line("Input b = " + std::to_string(b) + ", x = " + std::to_string(x));
    const double b6 = std::stod(std::to_string(b));
    const double x6 = std::stod(std::to_string(x));
    const std::pair<std::string, double> cases[] = {
        {"atX", ChainValue(40, 0.2 + b6)},
        {"slopeAtB", ChainSlope(40, x6 + 0.3)},
        {"cells[1,1]", ChainValue(40, 0.2 + b6)},
        {"cells[1,2]", ChainValue(3, 0.2 + b6) * ChainValue(40, 0.2 + b6)},
        {"cells[2,1]", ChainValue(39, 0.2 + b6)},
    };
    for (const auto& [name, want] : cases) {
      EXPECT_NEAR(At("EvaluateAtInput(" + name + ")", {}), want, 1e-9 * std::fabs(want)) << name << " at b = " << b;
    }
    EXPECT_NEAR(At("EvaluateAtInput(atX)", {}), At("EvaluateAtInput(Evaluate(a40, x = 0.2))", {}), 1e-9 * std::fabs(cases[0].second));
    EXPECT_NEAR(At("EvaluateAtInput(slopeAtB)", {}), At("EvaluateAtInput(Evaluate(slope, b = 0.3))", {}),
                1e-9 * std::fabs(cases[1].second));
  }
}

// On a small model the answers through intermediate variables are the written-out answers:
// each Evaluate under SetAutoZee ON, written out, at random points against the expression
// written out at the point the substitution gives; under SetAutoZee OFF no z variable is made.
TEST_F(SharedDefinitionExpansionsTest, UnderAutoZeeEvaluateThroughNamesAgreesWithTheWrittenOutExpression) {
  ASSERT_EQ(Declare("Constant", "b"), 1);
  ASSERT_EQ(Declare("Variable", "x, y"), 1);
  RunAll({"e1 = sin(x)*b + x*y", "e2 = e1*e1 + cos(e1*y)", "e3 = exp(e2/(1 + x)) - e1", "e4 = e2*e3 - e1/(2 + y)"});
  struct Case {
    const char* items;
    std::map<std::string, double> (*at)(std::map<std::string, double>);
  };
  const Case substitutions[] = {
      {"x = 0.3", [](std::map<std::string, double> p) { p["x"] = 0.3; return p; }},
      {"y = x^2", [](std::map<std::string, double> p) { p["y"] = p["x"] * p["x"]; return p; }},
      {"x = 0.2, y = b", [](std::map<std::string, double> p) { p["x"] = 0.2; p["y"] = p["b"]; return p; }},
      {"b = 2*y - x", [](std::map<std::string, double> p) { p["b"] = 2 * p["y"] - p["x"]; return p; }},
  };
  const char* expressions[] = {"e4", "[e4, e2; 1, e3]"};
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> pick(-0.5, 0.5);
  for (const char* zee : {"SetAutoZee ON", "SetAutoZee OFF"}) {
    Line(zee);
    for (const char* e : expressions) {
      for (const Case& c : substitutions) {
        const std::string evaluate = std::string("Evaluate(") + e + ", " + c.items + ")";
        const std::map<std::string, double> point{{"b", 0.7 + pick(rng)}, {"x", 0.3 + pick(rng)}, {"y", pick(rng)}};
        const bool matrix = e[0] == '[';
        const std::string answer = matrix ? "answers" : "answer";
        const std::string written = matrix ? "writtens" : "written";
        RunAll({(answer + " = " + evaluate).c_str(), (written + " = " + e).c_str()});
        for (const char* cell : matrix ? std::vector<const char*>{"[1,1]", "[1,2]", "[2,2]"} : std::vector<const char*>{""}) {
          const double want = At("Explicit(" + written + cell + ")", c.at(point));
          ASSERT_TRUE(std::isfinite(want)) << e << cell;
          EXPECT_NEAR(At("Explicit(" + answer + cell + ")", point), want, 1e-9 * std::max(1.0, std::fabs(want)))
              << zee << ": " << evaluate << cell;
        }
        if (std::string(zee) == "SetAutoZee OFF") {
          EXPECT_EQ(Show(evaluate.c_str()).find('z'), std::string::npos) << evaluate << " = " << Show(evaluate.c_str());
        }
      }
    }
    // The answers under ON went through intermediate variables.
    if (std::string(zee) == "SetAutoZee ON") {
      EXPECT_NE(console_.Text().find(") z1 = "), std::string::npos);
    }
  }
}

}  // namespace
