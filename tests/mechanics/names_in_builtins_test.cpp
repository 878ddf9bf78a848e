// Names that hold values reach the built-ins that take an expression: EvaluateToNumber
// replaces every name whose value comes to a number, Include looks through names as Exclude
// does, numerator and denominator see the fraction a name holds, and the polynomial words
// find the coefficients of a polynomial reached through names or written as products and
// powers of sums. Each answer is read as a number (or as numbers at points) and checked
// against a value worked out by hand.
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frames_fixture.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "support/numeric_eval.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

using Point = std::map<std::string, double>;

class NamesInBuiltinsTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().autoOverwrite = kOn;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    Lines({"Variable x, y, u1', u2'", "Constant a, b", "Constant k = 2", "e = x + a",
           "Input x = 2, y = 3, a = 5, b = 7"});
  }
  void Lines(std::initializer_list<const char*> lines) {
    for (const char* l : lines) ASSERT_NE(Line(l), 0) << l << "\n" << console_.Text();
  }
  // The value the call assigns to a fresh name: its cells (one for a scalar), or none when
  // the call was refused.
  std::vector<const ExprNode*> Answer(const std::string& call, const char* suffix = "") {
    const std::string name = "answer" + std::to_string(++answers_) + suffix;
    if (Line(name + " = " + call) == 0) return {};
    const Symbol* s = FindSymbol(name.c_str(), false, false);
    if (!s) return {};
    if (s->kind != kKindMatrix) return {GetSymbolValue(*s)};
    std::vector<const ExprNode*> cells;
    for (uint64_t i = 0; i < CountMatrixCells(*s); ++i) cells.push_back(s->value.cells[i]);
    return cells;
  }
  // A cell at the point, names followed to their values (NaN when it cannot be read).
  static double At(const ExprNode* cell, Point point) {
    if (!cell || IsZeroSentinel(cell)) return 0.0;
    const Complex z = EvaluateTokensThroughValues(cell, point);
    return std::fabs(z.imag()) < 1e-12 ? z.real() : std::nan("");
  }
  // Every cell of the answer (a vector's with the suffix ">") agrees with the expected values
  // at a few points.
  void ExpectCells(const std::string& call, const std::function<std::vector<double>(const Point&)>& expected,
                   const char* suffix = "") {
    const std::vector<const ExprNode*> cells = Answer(call, suffix);
    ASSERT_FALSE(cells.empty()) << call << " was refused\n" << console_.Take();
    for (const Point& p : points_) {
      const std::vector<double> want = expected(p);
      ASSERT_EQ(cells.size(), want.size()) << call;
      for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_NEAR(At(cells[i], p), want[i], 1e-9 * std::max(1.0, std::fabs(want[i])))
            << call << " cell " << i << " = " << (cells[i] ? ExpressionToText(cells[i]) : "0");
      }
    }
  }
  void ExpectNumber(const std::string& call, double want) {
    ExpectCells(call, [want](const Point&) { return std::vector<double>{want}; });
  }

  // Points where the answers are read; the Input values are those of SetUp.
  const std::vector<Point> points_ = {
      {{"x", 0.7}, {"y", -1.3}, {"a", 0.4}, {"b", 2.1}, {"k", 2}, {"u1", 0.3}, {"u2", -0.8}, {"u1'", 1.7},
       {"u2'", 0.6}, {"sv", 0.3}, {"w1", 1 + 3e-10}, {"w2", 1 - 4e-10}, {"Nx>", 0.9}, {"Ny>", -0.35}, {"Nz>", 1.4}},
      {{"x", -1.9}, {"y", 0.45}, {"a", -2.2}, {"b", 0.8}, {"k", 2}, {"u1", -1.1}, {"u2", 0.5}, {"u1'", -0.2},
       {"u2'", 2.3}, {"sv", -1.2}, {"w1", 1 - 2e-10}, {"w2", 1 + 5e-10}, {"Nx>", -0.6}, {"Ny>", 1.25}, {"Nz>", 0.15}},
  };
  int answers_ = 0;
};

// With x = 2, y = 3, a = 5, b = 7 and k = 2: every name that comes to a number becomes it,
// at any depth, inside sums, matrices and vectors, and with values given in the call.
TEST_F(NamesInBuiltinsTest, EvaluateToNumberReplacesEveryNameThatComesToANumber) {
  Lines({"f = e*2", "c = 3*k", "g = f*c + e", "M = [e, 1; g, c]", "v> = e*Nx> + y*Ny>", "w> = f*Nx> + c*Nz>",
         "h = 0.001", "Constant r = 2 m", "Variable z", "z = 5*r", "wz = z*r"});
  struct Case {
    const char* call;
    double want;
  } cases[] = {
      {"EvaluateToNumber(e)", 7},
      {"EvaluateToNumber(e + 1)", 8},
      {"EvaluateToNumber(e + 1, x = 3)", 9},
      {"EvaluateToNumber(f)", 14},
      {"EvaluateToNumber(c + 1)", 7},
      {"EvaluateToNumber(g - e)", 84},
      {"EvaluateToNumber(sin(g)*f)", std::sin(91.0) * 14},
      {"EvaluateToNumber(Dot(v>, w>))", 98},
      {"EvaluateToNumber(wz)", 20},
      {"EvaluateToNumber(wz/r + z)", 20},
      // d/dx (x + a)^2 at x = 1 by a central difference of two calls.
      {"(EvaluateToNumber(e^2, x = 1 + h) - EvaluateToNumber(e^2, x = 1 - h))/(2*h)", 12},
  };
  for (const Case& c : cases) ExpectNumber(c.call, c.want);
  ExpectCells("EvaluateToNumber(M)", [](const Point&) { return std::vector<double>{7, 1, 91, 6}; });
  // A name whose value does not come to a number stays as it is.
  Lines({"Variable sv", "n = sv*e"});
  ExpectCells("EvaluateToNumber(n + e)", [](const Point& p) {
    return std::vector<double>{p.at("sv") * (p.at("x") + p.at("a")) + 7};
  });
}

TEST_F(NamesInBuiltinsTest, EvaluateToNumberReachesThroughZVariables) {
  Lines({"SetAutoZee ON", "q = Zee(sin(x)*a*b + cos(x)*b)"});
  const Symbol* q = FindSymbol("q", false, false);
  ASSERT_TRUE(q && GetSymbolValue(*q));
  ASSERT_NE(ExpressionToText(GetSymbolValue(*q)).find('z'), std::string::npos) << ExpressionToText(GetSymbolValue(*q));
  ExpectNumber("EvaluateToNumber(q)", std::sin(2.0) * 35 + std::cos(2.0) * 7);
  ExpectNumber("EvaluateToNumber(q, b = 1)", std::sin(2.0) * 5 + std::cos(2.0));
}

// Kane's equations of a rolling disk, shortened by z variables: the numbers of the rows are
// Id*u3' and (J + m*r^2)*u4' (the centre's speeds follow from u4 through the rolling).
using RollingDiskNumbersTest = FramesTest;
TEST_F(RollingDiskNumbersTest, EvaluateToNumberOfZeedEquations) {
  DeclareRollingDisk();
  ASSERT_NE(Declare("Constant", "g"), 0);
  for (const char* line : {"Constrain(Dependent[u1, u2])", "SetAutoZee ON", "Kcm.AddForce(-m*g*Nz>)",
                           "KaneEq = System.GetDynamicsKane()",
                           "Input r = 0.3, m = 2, J = 0.09, Id = 0.045, g = 9.8, x = 0.1, y = 0.2, psi = 0.7, "
                           "phi = 0.4, u3 = 1.1, u4 = -2.3, u3' = 0.4"}) {
    ASSERT_NE(Line(line), 0) << line << "\n" << console_.Take();
  }
  const double want[] = {0.045 * 0.4, (0.09 + 2 * 0.3 * 0.3) * 1.5};
  for (int row = 0; row < 2; ++row) {
    for (const char* word : {"EvaluateToNumber", "EvaluateAtInput"}) {
      const std::string call = std::string(word) + "(KaneEq[" + std::to_string(row + 1) + "], u4' = 1.5)";
      const ExprNode* value = Eval(call.c_str());
      ASSERT_TRUE(value && !value->next && value->kind == kNodeNumber) << call << " = " << Text(value);
      EXPECT_NEAR(value->Number(), want[row], 1e-12) << call;
    }
  }
}

// Include keeps the terms Exclude drops: the two add up to the expression, through names at
// any depth, in matrices, vectors and for the speeds.
TEST_F(NamesInBuiltinsTest, IncludeLooksThroughNamesAsExcludeDoes) {
  Lines({"p = x^2 + b", "w = x", "c = 3*k", "pp = a*p + y", "v> = p*Nx> + y*Ny>", "SetGeneralizedSpeed(u1, u2)",
         "s = a*u1 + b", "sd = a*u1' + b"});
  using Cells = std::function<std::vector<double>(const Point&)>;
  struct Case {
    const char* expression;
    const char* symbols;  // "" for the speed forms
    Cells with;           // what Include gives
    Cells whole;          // the expression itself
  };
  auto one = [](std::function<double(const Point&)> f) { return Cells([f](const Point& p) { return std::vector<double>{f(p)}; }); };
  const Case cases[] = {
      {"p + a", "x", one([](const Point& p) { return p.at("x") * p.at("x"); }),
       one([](const Point& p) { return p.at("x") * p.at("x") + p.at("b") + p.at("a"); })},
      {"a*p", "x", one([](const Point& p) { return p.at("a") * p.at("x") * p.at("x"); }),
       one([](const Point& p) { return p.at("a") * (p.at("x") * p.at("x") + p.at("b")); })},
      {"w + a", "x", one([](const Point& p) { return p.at("x"); }),
       one([](const Point& p) { return p.at("x") + p.at("a"); })},
      {"c*x + a", "k", one([](const Point& p) { return 3 * p.at("k") * p.at("x"); }),
       one([](const Point& p) { return 3 * p.at("k") * p.at("x") + p.at("a"); })},
      {"pp*b", "x", one([](const Point& p) { return p.at("a") * p.at("x") * p.at("x") * p.at("b"); }),
       one([](const Point& p) { return (p.at("a") * (p.at("x") * p.at("x") + p.at("b")) + p.at("y")) * p.at("b"); })},
      {"[p, y]", "x", [](const Point& p) { return std::vector<double>{p.at("x") * p.at("x"), 0}; },
       [](const Point& p) { return std::vector<double>{p.at("x") * p.at("x") + p.at("b"), p.at("y")}; }},
      {"v>", "x", one([](const Point& p) { return p.at("x") * p.at("x") * p.at("Nx>"); }),
       one([](const Point& p) { return (p.at("x") * p.at("x") + p.at("b")) * p.at("Nx>") + p.at("y") * p.at("Ny>"); })},
      {"s + x", "", one([](const Point& p) { return p.at("a") * p.at("u1"); }),
       one([](const Point& p) { return p.at("a") * p.at("u1") + p.at("b") + p.at("x"); })},
      {"sd + x", "'", one([](const Point& p) { return p.at("a") * p.at("u1'"); }),
       one([](const Point& p) { return p.at("a") * p.at("u1'") + p.at("b") + p.at("x"); })},
  };
  for (const Case& c : cases) {
    const std::string e = c.expression;
    const std::string include = *c.symbols == '\0' ? "IncludeV(" + e + ")"
                                : *c.symbols == '\'' ? "IncludeA(" + e + ")"
                                                     : "Include(" + e + ", " + c.symbols + ")";
    const std::string exclude = *c.symbols == '\0' ? "ExcludeV(" + e + ")"
                                : *c.symbols == '\'' ? "ExcludeA(" + e + ")"
                                                     : "Exclude(" + e + ", " + c.symbols + ")";
    const char* suffix = e.find('>') != std::string::npos ? ">" : "";
    ExpectCells(include, c.with, suffix);
    ExpectCells(
        exclude,
        [&c](const Point& p) {
          std::vector<double> rest = c.whole(p);
          const std::vector<double> with = c.with(p);
          for (size_t i = 0; i < rest.size(); ++i) rest[i] -= with[i];
          return rest;
        },
        suffix);
  }
}

// The fraction a name holds is the fraction it stands for: fq = (x + a)/(x - b), so the
// denominator of fq*y is b - x (the simplified fraction's sign) at any depth and power, while
// a name that holds a sum of fractions is one factor, as the sum in parentheses is; a term
// in parentheses is the term.
TEST_F(NamesInBuiltinsTest, NumeratorAndDenominatorSeeTheFractionANameHolds) {
  Lines({"fq = e/(x - b)", "g = fq*y", "gg = 2*g", "hs = 1/x + 1/y"});
  auto X = [](const Point& p) { return p.at("x"); };
  auto top = [X](const Point& p) { return -(p.at("a") + X(p)); };
  auto bottom = [X](const Point& p) { return p.at("b") - X(p); };
  struct Case {
    const char* argument;
    std::function<double(const Point&)> numerator, denominator;
  } cases[] = {
      {"fq*y", [=](const Point& p) { return top(p) * p.at("y"); }, bottom},
      {"g", [=](const Point& p) { return top(p) * p.at("y"); }, bottom},
      {"gg/x", [=](const Point& p) { return 2 * top(p) * p.at("y"); }, [=](const Point& p) { return bottom(p) * X(p); }},
      {"fq^2*y", [=](const Point& p) { return top(p) * top(p) * p.at("y"); },
       [=](const Point& p) { return bottom(p) * bottom(p); }},
      {"y/fq", [=](const Point& p) { return -p.at("y") * bottom(p); }, [=](const Point& p) { return -top(p); }},
      {"e*y/x", [=](const Point& p) { return (X(p) + p.at("a")) * p.at("y"); }, X},
      {"hs*y", [=](const Point& p) { return (1 / X(p) + 1 / p.at("y")) * p.at("y"); }, [](const Point&) { return 1.0; }},
      {"hs", [=](const Point& p) { return 1 / X(p) + 1 / p.at("y"); }, [](const Point&) { return 1.0; }},
      // Parentheses around a term change nothing: its factors are the term's.
      {"(fq)", top, bottom},
      {"((fq))", top, bottom},
      {"(x*fq)", [=](const Point& p) { return X(p) * top(p); }, bottom},
      {"(fq)^2*y", [=](const Point& p) { return top(p) * top(p) * p.at("y"); },
       [=](const Point& p) { return bottom(p) * bottom(p); }},
      {"y*(g/x)", [=](const Point& p) { return top(p) * p.at("y") * p.at("y"); },
       [=](const Point& p) { return bottom(p) * X(p); }},
  };
  for (const Case& c : cases) {
    const std::string a = c.argument;
    ExpectCells("numerator(" + a + ")", [&c](const Point& p) { return std::vector<double>{c.numerator(p)}; });
    ExpectCells("denominator(" + a + ")", [&c](const Point& p) { return std::vector<double>{c.denominator(p)}; });
  }
}

// Names that use one fraction ever more often (d(k+1) = d(k)^2 / w2 written through e(k)):
// the split ends quickly however often the fraction stands, and the numerator over the
// denominator is the term, d30 = w1^-(2^29) * w2^-(2^29 - 1).
TEST_F(NamesInBuiltinsTest, NumeratorOverDenominatorOfAFractionUsedManyTimes) {
  Lines({"Variable w1, w2", "d1 = 1/w1"});
  for (int k = 1; k < 30; ++k) {
    const std::string d = "d" + std::to_string(k), e = "ee" + std::to_string(k);
    ASSERT_NE(Line(e + " = " + d + "/w2"), 0);
    ASSERT_NE(Line("d" + std::to_string(k + 1) + " = " + d + "*" + e), 0);
  }
  const std::vector<const ExprNode*> top = Answer("numerator(b*d30)");
  const std::vector<const ExprNode*> bottom = Answer("denominator(b*d30)");
  ASSERT_EQ(top.size(), 1u);
  ASSERT_EQ(bottom.size(), 1u);
  for (const Point& p : points_) {
    const double n = std::ldexp(1.0, 29);
    const double want = p.at("b") * std::pow(p.at("w1"), -n) * std::pow(p.at("w2"), 1 - n);
    EXPECT_NEAR(At(top[0], p) / At(bottom[0], p), want, 1e-9 * std::fabs(want));
  }
}

// The coefficients are the polynomial's Taylor coefficients: through names at any depth and
// written as products or powers of sums. Terms that are no polynomial of the degree are
// refused, never dropped.
TEST_F(NamesInBuiltinsTest, PolynomialWordsFindTheCoefficientsThroughNamesAndProducts) {
  Lines({"Variable z6", "p = x^2 + b", "pn = x^2 - 4", "pz = z6^2 + b", "q1 = x + 1", "q2 = q1^2", "q3 = a*q2 - x"});
  using Cells = std::function<std::vector<double>(const Point&)>;
  auto fixed = [](std::vector<double> v) { return Cells([v](const Point&) { return v; }); };
  struct Case {
    const char* call;
    Cells want;
  } cases[] = {
      {"GetPolynomial(p, x, 2)", [](const Point& p) { return std::vector<double>{1, 0, p.at("b")}; }},
      {"GetPolynomialRoots(pn, x, 2)", fixed({-2, 2})},
      {"GetPolynomial((x + 1)^2, x, 2)", fixed({1, 2, 1})},
      {"GetPolynomial(x*(x + 1), x, 2)", fixed({1, 1, 0})},
      {"GetQuadraticRoots((x + 1)^2, x)", fixed({-1, -1})},
      {"GetPolynomialRoots((x - 1)*(x + 2), x, 2)", fixed({-2, 1})},
      {"GetCubicPolynomial((x^2 - 4)*x + 1, x)", fixed({1, 0, -4, 1})},
      {"GetCubicPolynomial(q2*x, x)", fixed({1, 2, 1, 0})},
      {"GetPolynomial(q3*b, x, 2)",
       [](const Point& p) { return std::vector<double>{p.at("a") * p.at("b"), (2 * p.at("a") - 1) * p.at("b"), p.at("a") * p.at("b")}; }},
      {"GetQuadraticPolynomial((a*x - b)^2 + pn, x)",
       [](const Point& p) {
         return std::vector<double>{p.at("a") * p.at("a") + 1, -2 * p.at("a") * p.at("b"), p.at("b") * p.at("b") - 4};
       }},
      // With b = 2: z6^2 - 3 z6 + 2 has the roots 1 and 2.
      {"Evaluate(SolveQuadraticPositiveRoot(pz - 3*z6, z6), b = 2)", fixed({2})},
      {"Evaluate(GetQuadraticNegativeRoot(pz - 3*z6, z6), b = 2)", fixed({1})},
  };
  for (const Case& c : cases) ExpectCells(c.call, c.want);
  // A power above the degree, and what is no polynomial.
  struct Refusal {
    const char* call;
    const char* message;
  } refusals[] = {
      {"GetPolynomial((x + 1)^3, x, 2)", "984"},
      {"GetPolynomial(q2*x, x, 2)", "984"},
      {"GetPolynomial(x/(x + 1), x, 2)", "985"},
      {"GetQuadraticRoots(sin(q1), x)", "985"},
  };
  for (const Refusal& r : refusals) {
    log().Clear();
    EXPECT_TRUE(Answer(r.call).empty()) << r.call;
    EXPECT_TRUE(log().Has(r.message)) << r.call;
  }
}

// Values with units in the items of the Evaluate words, converted as Input converts them;
// items without units (vector names too) as before.
TEST_F(NamesInBuiltinsTest, EvaluateItemsTakeUnits) {
  ExpectNumber("EvaluateAtInput(e, x = 10 cm)", 5.1);
  ExpectNumber("EvaluateToNumber(sin(x), x = 30 deg)", 0.5);
  ExpectNumber("EvaluateToNumber(e*y, x = 250 mm, y = 2)", 10.5);
  ExpectCells("Evaluate(x^2 + y, x = 2 cm)", [](const Point& p) { return std::vector<double>{4e-4 + p.at("y")}; });
  ExpectCells("Evaluate(x*Nx>, Nx> = Ny>)", [](const Point& p) { return std::vector<double>{p.at("x") * p.at("Ny>")}; },
              ">");
}

TEST_F(NamesInBuiltinsTest, ShallowFormsOfGetCoefficient) {
  // r holds x: the shallow coefficient of x takes the expression as written, r standing.
  Lines({"r = a*x"});
  for (const char* word : {"GetCoefShallow", "GetShallowCoefficient", "GetShallowCoef", "GetCoefficientShallow"}) {
    ExpectCells(std::string(word) + "(r*x + b*x, x)", [](const Point& p) {
      return std::vector<double>{p.at("a") * p.at("x") + p.at("b")};
    });
  }
  ExpectCells("GetCoefficient(r*x + b*x, x)", [](const Point& p) {
    return std::vector<double>{2 * p.at("a") * p.at("x") + p.at("b")};
  });
}

// A matrix is zero when every element is, and no message says otherwise.
TEST_F(NamesInBuiltinsTest, IsSimplifyZeroOfAMatrix) {
  struct Case {
    const char* call;
    bool want;
  } cases[] = {
      {"IsSimplifyZero([x - x, 0])", true},  {"IsSimplifyZero([x - x; e - a - x])", true},
      {"IsSimplifyZero([x - x, 1])", false}, {"IsSimplifyZero([0, y])", false},
      {"IsSimplifyTrue([true, true])", true},  {"IsSimplifyTrue([true, false])", false},
  };
  for (const Case& c : cases) {
    log().Clear();
    const std::vector<const ExprNode*> answer = Answer(c.call);
    ASSERT_EQ(answer.size(), 1u) << c.call;
    EXPECT_EQ(ExpressionToText(answer[0]), c.want ? "true" : "false") << c.call;
    EXPECT_TRUE(log().messages().empty()) << c.call << ": " << log().messages()[0].number;
  }
}

}  // namespace
