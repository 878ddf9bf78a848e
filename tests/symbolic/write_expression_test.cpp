// Expressions in each syntax: signs, coefficients of -1, the power forms, function names.
#include "writer_test_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "symbolic/expr/builtin_symbols.h"

namespace {

struct ExpressionCase {
  const char* tokens;
  const char* display;
  const char* inC;
  const char* inFortran;
};

class WriteExpressionTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    for (const char* name : {"a", "b", "c", "x", "y", "r"}) Make(kKindVariable, name);
    Make(kKindVariableDt, "x'");
    // Basis vectors of frame A: the Symbols hold the frame's name and their axis.
    Make(kKindUnitVector, "Ux")->rows = 0;
    Make(kKindUnitVector, "Uy")->rows = 1;
    symbols_.Find("Ux")->name = symbols_.Find("Uy")->name = "A";
  }
};

TEST_F(WriteExpressionTest, EachSyntaxSpellsSignsPowersAndFunctions) {
  const ExpressionCase cases[] = {
      // Signs and coefficients of -1.
      {"a + -1 * b", "a - b", "a - b", "a - b"},
      {"-1 * a", "-a", "-a", "-a"},
      {"-1 * a + b", "-a + b", "-a + b", "-a + b"},
      {"a + -2 * b", "a - 2*b", "a - 2*b", "a - 2*b"},
      {"a + -1", "a - 1", "a - 1", "a - 1"},
      {"a + -0.5 * b", "a - 0.5*b", "a - 0.5*b", "a - 0.5D0*b"},
      {"( a + -1 * b ) * c", "(a-b)*c", "(a-b)*c", "(a-b)*c"},
      {"c * ( -1 * a + b )", "c*(-a+b)", "c*(-a+b)", "c*(-a+b)"},
      {"2 * a * b", "2*a*b", "2*a*b", "2*a*b"},
      // Powers.
      {"x ^ 2", "x^2", "pow(x,2)", "x**2"},
      {"a * x ^ 3", "a*x^3", "a*pow(x,3)", "a*x**3"},
      {"x ^ 1.5", "x^1.5", "pow(x,1.5)", "x**1.5D0"},
      {"x ^ -1", "1/x", "1/x", "1/x"},
      {"a * x ^ -1", "a/x", "a/x", "a/x"},
      {"x ^ -2", "1/x^2", "1/pow(x,2)", "1/x**2"},
      {"a * x ^ -2 * b", "a/x^2*b", "a/pow(x,2)*b", "a/x**2*b"},
      {"a * b ^ -1 * c ^ -1", "a/b/c", "a/b/c", "a/b/c"},
      {"x ^ 0.5", "sqrt(x)", "sqrt(x)", "SQRT(x)"},
      {"x ^ -0.5", "1/sqrt(x)", "1/sqrt(x)", "1/SQRT(x)"},
      {"a * x ^ -0.5", "a/sqrt(x)", "a/sqrt(x)", "a/SQRT(x)"},
      {"( a + b ) ^ 0.5", "sqrt(a+b)", "sqrt(a+b)", "SQRT(a+b)"},
      {"( a + b ) ^ -1", "1/(a+b)", "1/(a+b)", "1/(a+b)"},
      {"a * ( a + b ) ^ -2", "a/(a+b)^2", "a/pow((a+b),2)", "a/(a+b)**2"},
      {"2 ^ x", "2^x", "pow(2,x)", "2**x"},
      {"-2 ^ x", "(-2)^x", "pow(-2,x)", "(-2)**x"},
      {"x ^ ( a + b )", "x^(a+b)", "pow(x,(a+b))", "x**(a+b)"},
      {"x ^ a * y", "x^a*y", "pow(x,a)*y", "x**a*y"},
      // A power of a power that stays one is written with its parentheses everywhere.
      {"( x ^ a ) ^ 1.5", "(x^a)^1.5", "pow((pow(x,a)),1.5)", "(x**a)**1.5D0"},
      {"a * ( x ^ a ) ^ -0.5", "a/sqrt(x^a)", "a/sqrt(pow(x,a))", "a/SQRT(x**a)"},
      // A -1 coefficient is followed by the first factor of its term.
      {"a + -1 * x ^ -1", "a - 1/x", "a - 1/x", "a - 1/x"},
      {"a + -1 * x ^ 2", "a - x^2", "a - pow(x,2)", "a - x**2"},
      {"a + x ^ -1", "a + 1/x", "a + 1/x", "a + 1/x"},
      {"-1 * x ^ -1", "-1/x", "-1/x", "-1/x"},
      {"( -1 * x ^ -1 + a )", "(-1/x+a)", "(-1/x+a)", "(-1/x+a)"},
      // Functions and their arguments.
      {"sin ( x ) * cos ( y )", "sin(x)*cos(y)", "sin(x)*cos(y)", "SIN(x)*COS(y)"},
      {"sin ( x ) ^ 2", "sin(x)^2", "pow(sin(x),2)", "SIN(x)**2"},
      {"abs ( a + -1 * b )", "abs(a-b)", "fabs(a-b)", "ABS(a-b)"},
      {"sign ( x )", "sign(x)", "sign0IsZero(x)", "sign(x)"},
      {"IsPositive ( x ) * factorial ( y )", "IsPositive(x)*factorial(y)",
       "IsPositive(x)*factorial(y)", "IsPositive(x)*factorial(y)"},
      {"atan ( x ^ -1 )", "atan(1/x)", "atan(1/x)", "atan(1/x)"},
      // Numbers and names.
      {"3.141592653589793 * r ^ 2", "pi*r^2", "Pi*pow(r,2)", "Pi*r**2"},
      // A whole number beyond Fortran's default integer is a real literal there.
      {"281474976710656 * x + 2147483647", "2.81475E+14*x + 2.147484E+09", "281474976710656*x + 2147483647",
       "281474976710656.0D0*x + 2147483647"},
      {"x'", "x'", "xDt", "xp"},
      {"a * Ux + b * Uy", "a*Ax> + b*Ay>", "a*Ax> + b*Ay>", "a*Ax> + b*Ay>"},
  };
  TestCWriter c;
  TestFortranWriter fortran;
  for (const ExpressionCase& k : cases) {
    ExprNode* expression = Build(k.tokens);
    ASSERT_NE(expression, nullptr) << k.tokens;
    EXPECT_EQ(GetScreenSyntaxWriter().WriteExpressionToText(expression), k.display) << k.tokens;
    EXPECT_EQ(c.WriteExpressionToText(expression), k.inC) << k.tokens;
    EXPECT_EQ(fortran.WriteExpressionToText(expression), k.inFortran) << k.tokens;
  }
}

// A coefficient that rounding left a few units beside 1 or -1 (0.1*3/0.3) shows as the 1 it
// rounds to: no factor "1*" on the screen, a bare sign for -1; a writer with all the digits
// keeps the number, which reads back exactly.
TEST_F(WriteExpressionTest, CoefficientsBesideOneAreWrittenAsOne) {
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> ulps(1, 64);
  std::bernoulli_distribution coin(0.5);
  TestCWriter c;
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  for (int trial = 0; trial < 200; ++trial) {
    ExprNode* expression = Build("1 * a + 1 * b + c * ( 1 * x + 1 * y )");
    ASSERT_NE(expression, nullptr);
    std::vector<double> values;
    for (ExprNode* node = expression; node; node = node->next) {
      if (node->kind != kNodeNumber) continue;
      const double step = coin(random) ? 0x1p-52 : -0x1p-53;
      const double v = (1.0 + ulps(random) * step) * (coin(random) ? 1 : -1);
      node->value.number = v;
      values.push_back(v);
    }
    ASSERT_EQ(values.size(), 4u);
    const auto sign = [](double v, const char* plus, const char* minus) { return v < 0 ? minus : plus; };
    const std::string expected = std::string(sign(values[0], "", "-")) + "a" + sign(values[1], " + ", " - ") + "b + c*(" +
                                 sign(values[2], "", "-") + "x" + sign(values[3], "+", "-") + "y)";
    EXPECT_EQ(screen.WriteExpressionToText(expression), expected) << values[0] << " " << values[1];
    // A writer with more digits keeps what they tell apart from 1, and what it leaves out
    // is 1 to its digits.
    const std::string inC = c.WriteExpressionToText(expression);
    const bool dropped = inC.rfind("a", 0) == 0 || inC.rfind("-a", 0) == 0;
    if (dropped) {
      EXPECT_NEAR(std::fabs(values[0]), 1.0, 1e-14) << inC;
    } else {
      char* end = nullptr;
      EXPECT_NEAR(std::strtod(inC.c_str(), &end), values[0], 1e-15) << inC;
      EXPECT_EQ(*end, '*') << inC;
    }
  }
  // A coefficient that is not beside 1 keeps its digits on the screen too.
  ExprNode* expression = Build("1 * a");
  expression->value.number = 0.99999;
  EXPECT_EQ(screen.WriteExpressionToText(expression), "0.99999*a");
}

TEST_F(WriteExpressionTest, SignsHaveBlanksOnlyAtStatementLevel) {
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  ExprNode* sum = Build("a + -1 * b + c");
  EXPECT_EQ(screen.WriteExpressionToText(sum), "a - b + c");
  {
    ScopedValue<bool> inner(screen.topLevel, false);
    EXPECT_EQ(screen.WriteExpressionToText(sum), "a-b+c");
  }
  {
    ScopedValue<int32_t> outputs(screen.walkOperation, kWalkOutputExpressions);
    EXPECT_EQ(screen.WriteExpressionToText(sum), "a-b+c");
  }
  // Power bases are never at statement level.
  EXPECT_EQ(screen.WriteExpressionToText(Build("( a + -1 * b ) ^ 2 + c")), "(a-b)^2 + c");
}

// A coefficient that the screen's digits show as 1 or -1 is left out as an exact one is, in
// every place a term begins; the programs, which write every digit, keep it.
TEST_F(WriteExpressionTest, CoefficientsShownAsOneAreLeftOut) {
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  const struct {
    const char* tokens;
    const char* display;
  } cases[] = {
      {"1.00000001 * a", "a"},
      {"0.99999999 * a", "a"},
      {"-1.00000001 * a", "-a"},
      {"b + 1.00000001 * a", "b + a"},
      {"b + -0.99999999 * a", "b - a"},
      {"c * ( 1 + 1.00000001 * a )", "c*(1+a)"},
      {"( 1.00000001 * a + b ) * c", "(a+b)*c"},
      {"b + 1.00000001", "b + 1"},
      {"1.00000001", "1"},
      {"1.001 * a", "1.001*a"},
  };
  for (const auto& c : cases) EXPECT_EQ(screen.WriteExpressionToText(Build(c.tokens)), c.display) << c.tokens;
  TestCWriter program;
  EXPECT_EQ(program.WriteExpressionToText(Build("1.00000001 * a")), "1.00000001*a");
}

TEST_F(WriteExpressionTest, ProductsOfZeroVectors) {
  // The builder reads "0>" as a number: the zero vector goes by another name here.
  symbols_.Add("zero>", GetZeroVectorPointer());
  ExprNode* two = Build("zero> * zero>");
  ExprNode* three = Build("zero> * zero> * zero>");
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  EXPECT_EQ(screen.WriteExpressionToText(two), "0>>");
  EXPECT_EQ(screen.WriteExpressionToText(three), "0>>>");
  EXPECT_EQ(screen.WriteExpressionToText(two->next->next), "0>");
}

TEST_F(WriteExpressionTest, StreamsChooseConsoleTranscriptOrBoth) {
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  ExprNode* expression = Build("a + b");
  testing::internal::CaptureStdout();
  screen.WriteExpression(expression, stdout);
  screen.WriteString(" | ", nullptr);
  screen.WriteExpression(expression, GetResponseTranscript());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "a + b | ");
  EXPECT_EQ(Transcript(), " | a + b");

  // Before the transcripts exist, the text reaches the console once.
  GetTranscriptState().responseTranscript = nullptr;
  testing::internal::CaptureStdout();
  screen.WriteExpression(expression, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "a + b");
}

TEST_F(WriteExpressionTest, CodeAssignmentsEndTheirStatement) {
  TestCWriter c;
  MemoryStream out;
  c.outputStream = out.file();
  c.WriteAssignment("y", Build("a * x ^ -1"), out.file());
  EXPECT_EQ(out.Text(), "\ty = a/x\n");
}

}  // namespace
