// A negative or fractional power typed in parentheses, x*b^(-2), is the same expression as
// the quotient x/b^2: every operation that reads exponents gives the same answer for both.
#include <string>
#include <vector>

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
  };
  for (const Case& c : cases) EXPECT_EQ(Result(c.call), c.expected) << c.call;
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
