// A negative or fractional power typed in parentheses, x*b^(-2), is the same expression as
// the quotient x/b^2: every operation that reads exponents gives the same answer for both.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "symbolic/numeric/numeric_evaluation.h"
#include "workspace_fixture.h"

namespace {

class NegativeExponentSpellingsTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    Line("Constant a, c");
    Line("Variable b', x'");
    Line("Input a = 1.5, b = 2, c = -0.5, x = 3, b' = 0.25, x' = -1");
  }
  // The result of a new name assigned the call, or the numbers of the messages when the
  // call fails.
  std::string Result(const std::string& call) {
    log->Clear();
    const std::string name = "r" + std::to_string(++results);
    const std::string statement = name + " = " + call;
    if (Line(statement.c_str()) != 1) return "(failed: " + Numbers() + ")";
    return ValueOf(name.c_str());
  }
  int results = 0;
};

TEST_F(NegativeExponentSpellingsTest, EveryOperationAgreesOnBothSpellings) {
  struct Pair {
    const char* quotient;
    const char* power;
  } pairs[] = {
      {"a*x/b^2", "a*x*b^(-2)"},
      {"a/b", "a*b^(-1)"},
      {"a*x/b^(1/2)", "a*x*b^(-1/2)"},
      {"a*x/b^0.5", "a*x*b^(-0.5)"},
      {"a/(b+c)^2", "a*(b+c)^(-2)"},
      {"x^2/b + a*x/b^2 + c", "x^2*b^(-1) + a*x*b^(-2) + c"},
      {"c/x + a*x/b^2", "c*x^(-1) + a*x*b^(-2)"},
  };
  const char* const calls[] = {
      "numerator(#)",
      "denominator(#)",
      "GetCoefficient(#, x)",
      "GetCoefShallow(#, x)",
      "FactorLinear(#, x)",
      "FactorQuadratic(#, x)",
      "Expand((#)*(x + b))",
      "Factor(#, x)",
      "Factor(#, b)",
      "Include(#, b)",
      "Exclude(#, b)",
      "D(#, b)",
      "Dt(#)",
      "GetTaylorSeries(#, 0:2, b = 1)",
      "GetPolynomial(#, x, 2)",
      "Evaluate(#, b = 4)",
      "EvaluateAtInput(#)",
      "RoundDigits(#, 3)",
      "Epsilon(#, 0.01)",
      "ZeeConstants(#)",
  };
  for (const Pair& p : pairs) {
    for (const char* call : calls) {
      auto fill = [&](const char* e) {
        std::string text = call;
        text.replace(text.find('#'), 1, e);
        return text;
      };
      EXPECT_EQ(Result(fill(p.power)), Result(fill(p.quotient))) << fill(p.power) << " and " << fill(p.quotient);
    }
  }
}

TEST_F(NegativeExponentSpellingsTest, NumeratorAndDenominatorOfAPowerInParentheses) {
  struct Case {
    const char* call;
    const char* expected;
  } cases[] = {
      {"numerator(a*x*b^(-2))", "a*x"},
      {"denominator(a*x*b^(-2))", "b^2"},
      {"denominator(a*b^(-1))", "b"},
      {"denominator(a*(b+c)^(-2))", "(c+b)^2"},
      {"numerator(x^(1/2)*b^(-1/2))", "sqrt(x)"},
      {"denominator(x^(1/2)*b^(-1/2))", "sqrt(b)"},
      {"numerator(a*x*(1/b)^2)", "a*x"},
      {"denominator(a*x*(1/b)^2)", "b^2"},
      {"denominator(a*x*b^(-(2)))", "b^2"},
      {"denominator(a*x*b^(2*(-1)))", "b^2"},
      {"denominator(a*x*b^(-2+0))", "b^2"},
      {"denominator(a*x*(b^(-1))^2)", "b^2"},
      {"denominator(a*x*b^(-(1/2)))", "sqrt(b)"},
      {"numerator(a*x*b^(-(1/2)))", "a*x"},
      {"denominator(a/b^n)", "b^n"},
      {"denominator(stored)", "b^n"},
      {"numerator(stored)", "a"},
      {"denominator(a*b^(-1-n))", "b^(1+n)"},
      {"denominator((a+b)/a)", "a"},
      {"numerator((a+b)/a)", "a + b"},
  };
  Line("Constant n");
  Line("stored = a/b^n");  // kept as a*b^(-n)
  for (const Case& c : cases) EXPECT_EQ(Result(c.call), c.expected) << c.call;
}

// numerator and denominator read the expression's normal form, whatever the spelling of its
// negative powers: for random terms spelled at random, numerator/denominator is the term, the
// denominator is the product of the bases raised to negative powers (with the exponents
// negated), and neither part has a denominator of its own.
TEST_F(NegativeExponentSpellingsTest, NumeratorAndDenominatorOfRandomSpellings) {
  Line("SetAutoOverwrite ALL");
  Line("Constant n");
  Line("Input n = 1.7");
  const struct Base {
    const char* text;
    double value;
  } bases[] = {{"a", 1.5}, {"b", 2.0}, {"x", 3.0}, {"(a+b)", 3.5}};
  const struct Exponent {
    const char* text;  // the magnitude, spelled as a group when it is not one number
    double value;
  } exponents[] = {{"1", 1.0}, {"2", 2.0}, {"3", 3.0}, {"(1/2)", 0.5}, {"(3/2)", 1.5}, {"n", 1.7}, {"(2*n)", 3.4}};
  // Spellings of B^(-k) for the base B and the magnitude k.
  const std::vector<std::string (*)(const std::string&, const std::string&)> negative = {
      [](const std::string& b, const std::string& k) { return b + "^(-" + k + ")"; },
      [](const std::string& b, const std::string& k) { return "(1/" + b + ")^" + k; },
      [](const std::string& b, const std::string& k) { return b + "^(-(" + k + "))"; },
      [](const std::string& b, const std::string& k) { return b + "^(" + k + "*(-1))"; },
      [](const std::string& b, const std::string& k) { return b + "^(-" + k + "+0)"; },
      [](const std::string& b, const std::string& k) { return "(" + b + "^(-1))^" + k; },
      [](const std::string& b, const std::string& k) { return "1/" + b + "^" + k; },
  };
  std::mt19937 random(41);
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  auto number = [&](const char* name) {
    Symbol* s = Find(name);
    const ExprNode* value = s ? GetSymbolValue(*s) : nullptr;
    return value ? EvaluateExpressionNumerically(value, nullptr, nullptr, nullptr, 0.0, false) : std::nan("");
  };
  for (int trial = 0; trial < 150; ++trial) {
    // Each base at most once, so that the term's normal form keeps its factors apart.
    std::vector<size_t> order = {0, 1, 2, 3};
    std::shuffle(order.begin(), order.end(), random);
    const size_t count = 1 + pick(4);
    std::string term = trial % 2 ? "-3" : "5";
    double value = trial % 2 ? -3.0 : 5.0;
    double top = value;
    double bottom = 1.0;
    for (size_t i = 0; i < count; ++i) {
      const Base& b = bases[order[i]];
      const bool up = pick(3) == 0;
      // A sum to the first power would be shared out over the rest in the stored form.
      const size_t first = up && b.text[0] == '(' ? 1 : 0;
      const Exponent& k = exponents[first + pick(std::size(exponents) - first)];
      const double power = std::pow(b.value, k.value);
      if (up) {
        term += std::string("*") + b.text + "^" + k.text;
        top *= power;
      } else {
        term += "*" + negative[pick(negative.size())](b.text, k.text);
        bottom *= power;
      }
    }
    value = top / bottom;
    ASSERT_EQ(Line(("e = " + term).c_str()), 1) << term << " " << Numbers();
    // Typed in the call and read from a stored name (stored in its normal form).
    for (const std::string& argument : {term, std::string("e")}) {
      ASSERT_EQ(Line(("p = numerator(" + argument + ")").c_str()), 1) << term << " " << Numbers();
      ASSERT_EQ(Line(("q = denominator(" + argument + ")").c_str()), 1) << term << " " << Numbers();
      EXPECT_NEAR(number("p") / number("q"), value, 1e-12 * std::fabs(value)) << term;
      EXPECT_NEAR(number("q"), bottom, 1e-12 * bottom) << term << ": " << ValueOf("q");
      EXPECT_NEAR(number("p"), top, 1e-12 * std::fabs(top)) << term << ": " << ValueOf("p");
      ASSERT_EQ(Line("pq = denominator(p*q)"), 1) << term;
      EXPECT_EQ(ValueOf("pq"), "1") << term << ": " << ValueOf("p") << " over " << ValueOf("q");
    }
  }
}

// The program writers see one form of a power too.
TEST_F(NegativeExponentSpellingsTest, GeneratedProgramsAgreeOnBothSpellings) {
  TemporaryWorkingFolder folder;
  Line("Output x");
  auto program = [&](const char* name, const char* extension, const char* equation) {
    const std::string line = std::string("Code Algebraic([") + equation + "], x) " + name + "." + extension;
    EXPECT_EQ(Line(line.c_str()), 1) << line << " " << Numbers();
    std::string text = folder.Read(std::string(name) + "." + (std::string(extension) == "f" ? "f90" : extension));
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) text.replace(at, 2, "pp");
    return text;
  };
  for (const char* extension : {"c", "f", "m"}) {
    const std::string power = program("q1", extension, "a*x*b^(-2) + c*(b+c)^(-1/2) - c");
    EXPECT_FALSE(power.empty()) << extension;
    EXPECT_EQ(power, program("q2", extension, "a*x/b^2 + c/(b+c)^(1/2) - c")) << extension;
  }
}

}  // namespace
