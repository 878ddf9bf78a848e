// AutoZee: whole replacement and reuse, the hints that keep speeds explicit, ZEE_NOT, the
// naming of new z variables and the index that finds an existing one.
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_table.h"
#include "support/expr_builder.h"
#include "support/numeric_eval.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/scanner/expression_text.h"
#include "workspace_fixture.h"

namespace {

class AutoZeeTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    Line("Variable a, b, c, e");
    Line("SetAutoZee(ON)");
    Line("SetAutoOverwrite(ON)");
    FindOrCreateSymbol(kKindSpeedFromVariable, "u1");
    FindOrCreateSymbol(kKindSpeedFromVariable, "u2");
  }
  std::string Zee(const char* text, char hint) {
    ExprNode* list = EvaluateExpressionCopy(text, true, nullptr, 0, ReportMode::kFull);
    if (!list) return "(no expression)";
    ExprNode* z = ZeeExpression(list, hint, nullptr);
    return z ? GetScreenSyntaxWriter().WriteExpressionToText(z) : "(failed)";
  }
};

TEST_F(AutoZeeTest, WholeExpressionsBecomeOneReusedVariable) {
  EXPECT_EQ(Zee("a*b*c+a*b*e", 0), "z1");
  EXPECT_EQ(ValueOf("z1"), "a*b*(c+e)");
  EXPECT_EQ(Zee("a*b*c+a*b*e", 0), "z1");
  EXPECT_EQ(GetZeeVariableCount(), 1u);
  // A leading number stays outside. A value a user gave a name is not taken for that name:
  // the name may be given another value, and the result would follow it.
  EXPECT_EQ(Zee("3*a*b*c+3*a*b*e", 0), "3*z1");
  Line("w = a*c+b*e");
  EXPECT_EQ(Zee("a*c+b*e", 0), "z2");
  EXPECT_EQ(Zee("a*c+b*e", 0), "z2");
  EXPECT_EQ(GetZeeVariableCount(), 2u);
}

// Every operation whose result can come out equal to the value of a name the user assigned:
// the result keeps that value when the name is given another, unless the name itself is what
// was typed.
TEST_F(AutoZeeTest, AResultEqualToANamesValueDoesNotFollowTheName) {
  Line("Variable x, y");
  Line("Constant k, m");
  const struct {
    const char* statement;
    const char* check;  // evaluated after n := 5
    const char* expected;
  } cases[] = {
      {"r = GetTaylorSeries(y^2, 0:1, x = 0.5)", "EvaluateToNumber(r, y = 2)", "4"},
      {"r = Linearize(y^2, x = 0.5)", "EvaluateToNumber(r, y = 2)", "4"},
      {"r = D(x*y^2, x)", "EvaluateToNumber(r, y = 2)", "4"},
      {"r = Evaluate(x*y^2, x = 1)", "EvaluateToNumber(r, y = 2)", "4"},
      {"r = Expand((y + 1)^2 - 2*y - 1)", "EvaluateToNumber(r, y = 2)", "4"},
      {"r = Explicit(n)", "EvaluateToNumber(r, y = 2)", "4"},
      {"r = Zee(y^2)", "EvaluateToNumber(r, y = 2)", "4"},
      {"r = y^2", "EvaluateToNumber(r, y = 2)", "4"},
      {"r = y^2*sin(x) + y^2*cos(x)^2 + y^2*sin(x)^2 - y^2*sin(x)", "EvaluateToNumber(r, y = 2)", "4"},
      {"r = 2*y^2", "EvaluateToNumber(r, y = 2)", "8"},
      {"v> = y^2*Nx>", "EvaluateToNumber(Dot(v>, Nx>), y = 2)", "4"},
      // What was typed is the name: then it is the name.
      {"r = n", "EvaluateToNumber(r, y = 2)", "5"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Line("n := y^2"), 1) << c.statement;
    ASSERT_NE(Line(c.statement), 0) << c.statement;
    ASSERT_EQ(Line("n := 5"), 1) << c.statement;
    ASSERT_EQ(Line((std::string("check := ") + c.check).c_str()), 1) << c.statement;
    EXPECT_EQ(ValueOf("check"), c.expected) << c.statement;
  }
  // A constant part of a result equal to a named constant product stays that product.
  Line("w := k*m");
  Line("s = k*m*sin(x)");
  Line("w := 5");
  Line("check := EvaluateToNumber(s, k = 2, m = 3, x = 0.5)");
  EXPECT_EQ(ValueOf("check"), "2.876553");
}

TEST_F(AutoZeeTest, AnIntermediateVariableTheUserReassignsIsNoLongerReused) {
  Line("Variable x, y");
  Line("Constant k, m");
  Line("p = Zee(sin(y) + k*m)");
  ASSERT_EQ(ValueOf("z1"), "sin(y)");
  Line("z1 := cos(x)");
  Line("q = Zee(cos(x) + m)");
  Line("z1 := 7");
  Line("check := EvaluateToNumber(q, x = 0, m = 1)");
  EXPECT_EQ(ValueOf("check"), "2");
}

TEST_F(AutoZeeTest, SpeedsStayExplicitWithHintD) {
  // The speeds in the order they appear in the normal form.
  EXPECT_EQ(Zee("(a+b)*u1+c*e*u2", 'D'), "z1*u2 + z2*u1");
  EXPECT_EQ(ValueOf("z1"), "c*e");
  EXPECT_EQ(ValueOf("z2"), "a + b");
  // A speed that is not linear cannot be kept explicit.
  log->Clear();
  EXPECT_EQ(Zee("a*u1^2", 'D'), "(failed)");
  EXPECT_EQ(Numbers(), "121 157");
}

TEST_F(AutoZeeTest, FunctionsAndConstantPartsGetTheirOwnVariables) {
  Line("Constant k, m");
  EXPECT_EQ(Zee("sin(a)*b+k*m*c", 0), "z3");
  EXPECT_EQ(ValueOf("z1"), "sin(a)");
  EXPECT_EQ(ValueOf("z2"), "k*m");
  EXPECT_EQ(ValueOf("z3"), "z2*c + b*z1");
}

TEST_F(AutoZeeTest, ZeeNotSymbolsStayExplicit) {
  Line("SetNoZeeSymbol(c)");
  EXPECT_EQ(Zee("a*b*c+e*c+a*e", 0), "z1*c + z2");
  EXPECT_EQ(ValueOf("z1"), "e + a*b");
  EXPECT_EQ(ValueOf("z2"), "a*e");
  log->Clear();
  EXPECT_EQ(Zee("a*c^2", 0), "(failed)");
  EXPECT_EQ(Numbers(), "121 157 295");
}

TEST_F(AutoZeeTest, NewVariablesSkipNamesTheUserHasTaken) {
  Line("z1 = 7");
  EXPECT_EQ(Zee("a*b+c", 0), "z2");
  // A free name is used; a taken one falls back to the numbering.
  ExprNode* ab = EvaluateExpressionCopy("a*b", true, nullptr, 0, ReportMode::kFull);
  Symbol* q = FindOrCreateZeeVariable(ab, "q");
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(ValueOf("q"), "a*b");
  ExprNode* cd = EvaluateExpressionCopy("c*e", true, nullptr, 0, ReportMode::kFull);
  Symbol* next = FindOrCreateZeeVariable(cd, "q");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(ValueOf("z3"), "c*e");
  EXPECT_EQ(FindOrCreateZeeVariable(ab, "other"), q);
}

// A new variable's kind comes from the highest kind letter in its value, which the key the
// stored values are looked up by holds as well: the two agree over lists of every sort, and
// the variable made for a list is found again for an equal one.
TEST_F(AutoZeeTest, TheKeyOfAValueGivesTheKindItsVariableTakes) {
  Line("Constant k");
  Line("Specified s");
  static const char* const kFactors[] = {"a", "b", "k", "s", "u1", "u2", "2", "0.5", "sin(a)", "cos(u1+k)",
                                         "a^2", "(b+s)", "-1", "k^2"};
  std::mt19937 rng(1218);
  for (int n = 0; n < 400; ++n) {
    const bool vector = rng() % 4 == 0;
    std::string text;
    for (int t = 1 + static_cast<int>(rng() % 3); t > 0; --t) {
      if (!text.empty()) text += "+";
      text += kFactors[rng() % std::size(kFactors)];
      for (int f = static_cast<int>(rng() % 3); f > 0; --f) text += std::string("*") + kFactors[rng() % std::size(kFactors)];
      if (vector) text += rng() % 2 ? "*Nx>" : "*Ny>";
    }
    ExprNode* list = EvaluateExpressionCopy(text.c_str(), true, nullptr, 0, ReportMode::kFull);
    ASSERT_NE(list, nullptr) << text;
    const ExprKey key = ComputeExprKey(list, nullptr);
    EXPECT_EQ(key.highestKind, GetHighestKindInRange(list, nullptr, false)) << text;
    EXPECT_EQ(GetKindForAssignedExpression(static_cast<char>(key.highestKind)), GetKindForAssignedExpression(list))
        << text;
    Symbol* z = FindOrCreateZeeVariable(list, nullptr);
    ASSERT_NE(z, nullptr) << text;
    EXPECT_EQ(FindOrCreateZeeVariable(CopyExpression(list, nullptr).first, nullptr), z) << text;
  }
}

TEST_F(AutoZeeTest, TheHookLeavesListsAloneUnlessOn) {
  GetSettings().autoZee = kAuto;
  ExprNode* list = EvaluateExpressionCopy("a*b+c*e", true, nullptr, 0, ReportMode::kFull);
  EXPECT_EQ(ApplyAutoZee(list, 0), list);
  EXPECT_EQ(GetZeeVariableCount(), 0u);
}

// ZEE_NOT is set by the list commands and assigned as a matrix alike, and the S-function
// inputs by theirs: the storage of each is one kind of block whichever way it was set, so
// nothing is lost or freed twice (the suite runs with leak detection).
TEST_F(AutoZeeTest, TheZeeNotListIsOneMatrixHoweverItIsSet) {
  Line("SetNoZeeSymbol(c)");
  EXPECT_EQ(ValueOf("ZEE_NOT"), "[c]");
  Line("SetNoZeeSymbol(e)");
  EXPECT_EQ(ValueOf("ZEE_NOT"), "[c, e]");
  EXPECT_EQ(Line("kept = GetNoZee()"), 1);
  EXPECT_EQ(ValueOf("kept"), "[c, e]");
  EXPECT_EQ(Line("ZEE_NOT := [a, b, c]"), 1);
  Line("SetNoZeeSymbol(e)");
  EXPECT_EQ(ValueOf("ZEE_NOT"), "[a, b, c, e]");
  EXPECT_EQ(Line("ZEE_NOT := [b]"), 1);
  EXPECT_EQ(ValueOf("ZEE_NOT"), "[b]");
  Line("SetNoZeeSymbol(c)");
  EXPECT_EQ(ValueOf("ZEE_NOT"), "[b, c]");
  Line("ResetNoZeeSymbol(b)");
  EXPECT_EQ(ValueOf("ZEE_NOT"), "[c]");
  Line("Specified s1, s2");
  Line("SetSFunctionInput(s1, s2)");
  Line("ResetSFunctionInput(s2)");
  EXPECT_EQ(Line("fed = GetSFunctionInput()"), 1);
  EXPECT_EQ(ValueOf("fed"), "[s1]");  // a Reset form takes the names off the list
}

// A name listed twice is refused as listed, whatever the list: the message names no role
// the name does not have.
TEST_F(AutoZeeTest, ANameListedAgainIsRefusedAsListed) {
  ASSERT_EQ(Line("Constant k"), 1);
  ASSERT_EQ(Line("Specified s1"), 1);
  for (const char* command : {"SetNoZeeSymbol(k)", "SetSFunctionInput(s1)"}) {
    ASSERT_EQ(Line(command), 1) << command;
    log->Clear();
    console->Take();
    EXPECT_EQ(Line(command), 0) << command;
    const std::vector<std::string> arguments = log->ArgumentsOf("390");
    ASSERT_EQ(arguments.size(), 3u) << command << ": " << Numbers();
    EXPECT_EQ(arguments[2], "listed") << command;
    EXPECT_EQ(console->Text().find("generalized"), std::string::npos) << console->Text();
  }
  EXPECT_EQ(ValueOf("ZEE_NOT"), "[k]");
}

// z1 = cos(q) and z2 = sin(q) made by AutoZee keep the identity z1^2 + z2^2 = 1, as the
// functions do under SetAutoZee OFF: a linearized mass matrix of such parts evaluates to a
// number. Each form against its value at random points, computed here from cos and sin.
TEST_F(AutoZeeTest, SquaresOfTheCosineAndSineOfOneAngleAddUpToOne) {
  ASSERT_NE(Line("NewtonianFrame N"), 0);
  ASSERT_NE(Line("RigidFrame B"), 0);
  ASSERT_NE(Line("Variable q'"), 0);
  ASSERT_NE(Line("B.RotateY(N, q)"), 0) << console->Text();
  ASSERT_EQ(ValueOf("z1"), "cos(q)");
  ASSERT_EQ(ValueOf("z2"), "sin(q)");
  const struct {
    const char* text;
    bool identity;  // the result holds no z
    std::function<double(double, double, double, double)> value;  // of a, b, c, q
  } cases[] = {
      {"a^2*(z1^2+z2^2)", true, [](double a, double, double, double) { return a * a; }},
      {"3*b*z1^2 + c + 3*b*z2^2", true, [](double, double b, double c, double) { return 3 * b + c; }},
      {"0.06*z1^2 + 0.06*z2^2", true, [](double, double, double, double) { return 0.06; }},
      {"a*(b*z2^2 + b*z1^2) + z1", false,
       [](double a, double b, double, double q) { return a * b + std::cos(q); }},
      {"z1^2 - z2^2", false, [](double, double, double, double q) { return std::cos(2 * q); }},
      {"2*z1^2 + z2^2", false, [](double, double, double, double q) { return 1 + std::cos(q) * std::cos(q); }},
  };
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> d(-2.0, 2.0);
  for (const auto& c : cases) {
    const std::string line = std::string("r = ") + c.text;
    ASSERT_NE(Line(line.c_str()), 0) << line << "\n" << console->Text();
    const std::string text = ValueOf("r");
    if (c.identity) {
      EXPECT_EQ(text.find('z'), std::string::npos) << c.text << " = " << text;
    }
    for (int k = 0; k < 3; ++k) {
      std::map<std::string, double> v{{"a", d(rng)}, {"b", d(rng)}, {"c", d(rng)}, {"q", d(rng)}};
      const double expected = c.value(v["a"], v["b"], v["c"], v["q"]);
      EXPECT_NEAR(EvaluateTokensThroughValues(GetSymbolValue(*Find("r")), v).real(), expected, 1e-12)
          << c.text << " = " << text;
    }
  }
}

}  // namespace

// The constant parts of a list zeed whole get variables of their own wherever they stand (the
// leading constant terms, a run of constant factors, the same inside groups at any depth and
// under a power), and nothing else does: a lone constant factor, a number times one constant.
// Each result, written out through the values of its z variables, is the list it came from,
// at random points.
TEST_F(AutoZeeTest, ConstantPartsGetVariablesAtEveryDepthAndNothingElseDoes) {
  // Constants of their own for each case, so that no case reuses a variable of another.
  Line("Constant k, m, k1, k2, k3, k4, k5, k6, k7, k8, k9");
  const struct {
    const char* text;
    unsigned made;  // new z variables, the one for the whole included
  } cases[] = {
      {"a*b+c", 1},
      {"k*a+m*b", 1},
      {"2*k+a*b", 1},
      {"a*(k*b+c)^2+b", 1},
      {"k1*k2*a+b", 2},
      {"k3+k4+a*b", 2},
      {"a*(k5*k6*b+c)+b", 2},
      {"a*(b+c*(k7*k8+a))^2+c", 2},
      {"a*(b+(k9+k)*c)+k*m*b", 3},
  };
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> d(0.5, 2.0);
  for (const auto& c : cases) {
    ExprNode* original = EvaluateExpressionCopy(c.text, true, nullptr, 0, ReportMode::kFull);
    ASSERT_NE(original, nullptr) << c.text;
    // The list as it was, kept outside the arena while it is zeed.
    const std::unique_ptr<ExprNode, void (*)(ExprNode*)> kept(MakePersistentExpression(original), FreeExpression);
    const uint64_t before = GetZeeVariableCount();
    ExprNode* list = EvaluateExpressionCopy(c.text, true, nullptr, 0, ReportMode::kFull);
    ExprNode* result = list ? ZeeExpression(list, 0, nullptr) : nullptr;
    ASSERT_NE(result, nullptr) << c.text;
    const std::string zeed = GetScreenSyntaxWriter().WriteExpressionToText(result);
    EXPECT_EQ(GetZeeVariableCount() - before, c.made) << c.text << " -> " << zeed;
    for (int k = 0; k < 3; ++k) {
      std::map<std::string, double> v{{"a", d(rng)}, {"b", d(rng)}, {"c", d(rng)}, {"k", d(rng)}, {"m", d(rng)}};
      for (int j = 1; j <= 9; ++j) v["k" + std::to_string(j)] = d(rng);
      std::map<std::string, double> w = v;
      const double expected = EvaluateTokens(kept.get(), v).real();
      EXPECT_NEAR(EvaluateTokensThroughValues(result, w).real(), expected, 1e-12 * std::fabs(expected))
          << c.text << " -> " << zeed;
    }
  }
}
