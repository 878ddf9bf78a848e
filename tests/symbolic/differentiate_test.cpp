// Derivatives: the exact forms of the rules, a numeric check against finite differences,
// the Symbol paths (values, derivative Symbols, the store) and the failure messages.
#include <cmath>
#include <map>
#include <random>
#include <string>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "support/numeric_eval.h"
#include "simplifier_fixture.h"
#include "support/message_log.h"
#include "support/test_session.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/calculus/partial_derivative_store.h"
#include "symbolic/calculus/unit_vector_rates.h"
#include "mechanics/objects/object_records.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/simplifier.h"

namespace {

// Fixture that builds token lists and differentiates them with respect to a symbol looked up by
// name. Raw returns the derivative exactly as built, while Simplified also passes it through
// EvaluateAndSimplify. A null result from Differentiate is dumped as "(failed)".
class DifferentiateTest : public SimplifierTest {
 protected:
  // d(tokens)/d(variable) as built, before simplification.
  std::string Raw(const char* tokens, const char* variable) {
    ExprNode* list = Build(tokens);
    ExprNode* d = Differentiate(list, Var(variable), nullptr, 0, false, false);
    return d ? DumpExpression(d) : "(failed)";
  }
  std::string Simplified(const char* tokens, const char* variable) {
    ExprNode* list = Build(tokens);
    ExprNode* d = Differentiate(list, Var(variable), nullptr, 0, false, false);
    if (!d) return "(failed)";
    // A zero derivative comes back as the zero sentinel, as for a + b. It is replaced by a written
    // 0 before simplifying.
    d = EvaluateAndSimplify(IsZeroSentinel(d) ? NewNumberNode(0) : d);
    return d ? DumpExpression(d) : "(failed)";
  }
  // A null name gives a null variable.
  const Symbol* Var(const char* name) { return name ? symbols.Find(name) : nullptr; }
  // Records the message numbers the calls raise, for Has, Count and ArgumentsOf.
  MessageLog log;
};

TEST_F(DifferentiateTest, RulesBuildTheirExactForms) {
  struct Case {
    const char* expression;
    const char* expected;  // as built
  } cases[] = {
      {"x ^ 2", "2 * x"},
      {"x ^ 3", "3 * x ^ 2"},
      {"a * x", "a"},
      {"x * y", "y"},
      {"x ^ y", "y * x ^ ( -1 + y )"},
      {"x ^ ( a + b )", "( a + b ) * x ^ ( -1 + ( a + b ) )"},
      {"sin ( x ) ^ 2", "2 * sin ( x ) * cos ( x )"},
      {"abs ( x )", "( x ) * abs ( x ) ^ -1"},
      {"log ( x )", "( x ) ^ -1"},
      {"log10 ( x )", "0.434294481903252 * ( x ) ^ -1"},
      {"sin ( a * x )", "a * cos ( a * x )"},
      {"cos ( x )", "-1 * sin ( x )"},
      {"exp ( x + y )", "exp ( x + y )"},
      {"sign ( x )", "signDerivative ( x )"},
      {"asin ( x )", "( 1 + -1 * ( x ) ^ 2 ) ^ -0.5"},
      {"atan ( x )", "( 1 + ( x ) ^ 2 ) ^ -1"},
      {"x ^ 0", "0"},
      {"a + b", "0"},
      {"floor ( a )", "0"},
  };
  // The power rule writes its new exponent as "-1 + " the old one, so x ^ y gives y * x ^ ( -1 + y
  // ). A constant exponent is folded, as in 3 * x ^ 2.
  for (const Case& c : cases) EXPECT_EQ(Raw(c.expression, "x"), c.expected) << c.expression;
}

TEST_F(DifferentiateTest, SimplifiedDerivativeTable) {
  struct Case {
    const char* expression;
    const char* variable;
    const char* expected;  // tokens, simplified the same way
  } cases[] = {
      {"x ^ 2 * y + y ^ 3", "y", "x ^ 2 + 3 * y ^ 2"},
      {"tan ( x )", "x", "cos ( x ) ^ -2"},
      {"sinh ( x ) * cosh ( x )", "x", "cosh ( x ) ^ 2 + sinh ( x ) ^ 2"},
      {"tanh ( 2 * x )", "x", "2 * cosh ( 2 * x ) ^ -2"},
      {"acos ( x )", "x", "-1 * ( 1 + -1 * x ^ 2 ) ^ -0.5"},
      {"( a + x ) ^ -1", "x", "-1 * ( a + x ) ^ -2"},
      {"x ^ x", "x", "x ^ x + x * x ^ ( -1 + x ) * 0 + x ^ x * log ( x )"},
      {"exp ( x ^ 2 )", "x", "2 * x * exp ( x ^ 2 )"},
  };
  for (const Case& c : cases) {
    // The expected text is simplified the same way, so the comparison does not depend on how the
    // simplifier orders terms.
    ExprNode* expected = EvaluateAndSimplify(Build(c.expected));
    ASSERT_NE(expected, nullptr) << c.expected;
    EXPECT_EQ(Simplified(c.expression, c.variable), DumpExpression(expected)) << c.expression;
  }
}

TEST_F(DifferentiateTest, DerivativesAgreeWithFiniteDifferences) {
  const char* expressions[] = {
      "sin ( x ) * cos ( y * x ) + x ^ 3 * y",
      "exp ( -1 * x ^ 2 ) * log ( 2 + x ^ 2 )",
      "atan ( x * y ) + asin ( 0.3 * x ) + acos ( 0.2 * x * y )",
      "( x ^ 2 + y ) ^ 0.5 * tan ( 0.3 * x )",
      "x ^ y * sinh ( x ) + tanh ( x * y ) * cosh ( y )",
      "log10 ( x ^ 2 + 1 ) + abs ( x ) ^ 3 * ( a + x ) ^ -2",
      "( 1 + x ) ^ ( 2 + y * x )",
  };
  // A fixed seed makes the points repeatable. Values from 0.4 to 1.4 keep every form defined:
  // asin's argument stays at most 0.42, acos's at most 0.392, and the bases of the powers stay
  // positive.
  std::mt19937 random(20261215u);
  std::uniform_real_distribution<double> pick(0.4, 1.4);
  for (const char* text : expressions) {
    ExprNode* list = Build(text);
    ExprNode* d = Differentiate(list, Var("x"), nullptr, 0, false, false);
    ASSERT_NE(d, nullptr) << text;
    for (int round = 0; round < 5; ++round) {
      std::map<std::string, double> at{{"x", pick(random)}, {"y", pick(random)}, {"a", pick(random)}};
      const double h = 1e-6;
      std::map<std::string, double> up = at, down = at;
      up["x"] += h;
      down["x"] -= h;
      // Central difference with h = 1e-6. Its error shrinks with h squared, well within the
      // tolerance of 1e-5 times the larger of 1 and the result.
      const double numeric = (EvaluateTokens(list, up).real() - EvaluateTokens(list, down).real()) / (2 * h);
      const double exact = EvaluateTokens(d, at).real();
      EXPECT_NEAR(exact, numeric, 1e-5 * std::max(1.0, std::abs(numeric))) << text << " at x=" << at["x"];
    }
  }
}

TEST_F(DifferentiateTest, DegreesScaleTheTrigonometricDerivatives) {
  // In degrees the derivatives of sin and cos carry the degree-to-radian factor, and those of atan
  // and acos carry its reciprocal.
  GetSettings().degrees = kOn;
  EXPECT_EQ(Raw("sin ( x )", "x"), "0.0174532925199433 * cos ( x )");
  EXPECT_EQ(Raw("cos ( x )", "x"), "-0.0174532925199433 * sin ( x )");
  EXPECT_EQ(Raw("atan ( x )", "x"), "57.2957795130823 * ( 1 + ( x ) ^ 2 ) ^ -1");
  EXPECT_EQ(Raw("acos ( x )", "x"), "-57.2957795130823 * ( 1 + -1 * ( x ) ^ 2 ) ^ -0.5");
}

TEST_F(DifferentiateTest, NonDifferentiableFactorsFailWithTheFactor) {
  ConsoleCapture console;
  // A non-differentiable factor raises message 184, and the console error names the factor itself,
  // floor(x).
  EXPECT_EQ(Raw("a * floor ( x )", "x"), "(failed)");
  EXPECT_TRUE(log.Has("184"));
  EXPECT_NE(console.Text().find("Error: floor(x)"), std::string::npos) << console.Text();
  EXPECT_FALSE(log.Has("951"));
  // atan2 adds what to write instead; a quiet test prints neither the factor nor a message.
  log.Clear();
  EXPECT_EQ(Raw("atan2 ( x )", "x"), "(failed)");
  EXPECT_TRUE(log.Has("184"));
  EXPECT_TRUE(log.Has("951"));
  console.Take();
  // IsDifferentiableNTimes is the quiet test: it returns false and prints nothing.
  EXPECT_FALSE(IsDifferentiableNTimes(Build("atan2 ( x )"), 1));
  EXPECT_EQ(console.Text(), "");
}

TEST_F(DifferentiateTest, PredicateQuestionNeverBlocksInQuietTests) {
  // Input is waiting, yet a quiet test must not read it.
  ConsoleInput input("y\n");
  ExprNode* predicate = Build("IsPositive ( x )");
  // The quiet test returns false without reading the waiting "y", and leaves the answer
  // unconfirmed.
  EXPECT_FALSE(IsDifferentiableNTimes(predicate, 1));
  // The confirmations are indexed by the function's id minus kFnIsNegative.
  EXPECT_FALSE(GetCalculusState().predicateConfirmed[kFnIsPositive - kFnIsNegative]);
  // Asked outside a quiet test, the answer is read and remembered.
  ConsoleCapture console;
  // Outside the quiet test the waiting "y" is read, the predicate's derivative is 0 and the answer
  // is remembered.
  EXPECT_EQ(Raw("IsPositive ( x )", "x"), "0");
  EXPECT_TRUE(GetCalculusState().predicateConfirmed[kFnIsPositive - kFnIsNegative]);
  log.Clear();
  EXPECT_EQ(Raw("IsPositive ( 2 * x )", "x"), "0");
  // With the answer remembered, a second IsPositive raises no message 192.
  EXPECT_FALSE(log.Has("192"));
}

TEST_F(DifferentiateTest, QuietTestKeepsMarkAndSettings) {
  GetSettings().autoZee = kOn;
  ExprNode* floorOfX = Build("floor ( x )");
  const uint64_t mark = GetNodeArenaMark();
  // Even a failing quiet test leaves the node arena mark and the autoZee setting unchanged and
  // logs no message.
  EXPECT_FALSE(IsDifferentiableNTimes(floorOfX, 1));
  EXPECT_EQ(GetNodeArenaMark(), mark);
  EXPECT_EQ(GetSettings().autoZee, kOn);
  EXPECT_TRUE(log.messages().empty());
}

}  // namespace

namespace {

// Two frames, A and B, each with three unit vectors whose rows hold their axis and whose name is
// the frame's. Only A's first vector is registered, as "ax>".
class UnitVectorDerivativeTest : public DifferentiateTest {
 protected:
  void SetUp() override {
    DifferentiateTest::SetUp();
    for (FrameObject* f : {&a, &b}) {
      f->name = f == &a ? "A" : "B";
      for (unsigned axis = 0; axis < 3; ++axis) {
        ConstructSymbol(f->basis[axis], kKindUnitVector);
        f->basis[axis].rows = axis;
        f->basis[axis].name = f->name;
      }
    }
    symbols.Add("ax>", &a.basis[0]);
  }
  void TearDown() override {
    // Clears the rate links so a rate function set by one test is not used by later ones.
    SetUnitVectorRateLinks({});
    DifferentiateTest::TearDown();
  }
  FrameObject a{};
  FrameObject b{};
};

TEST_F(UnitVectorDerivativeTest, UnitVectorsNeedTheirFramesAngularVelocity) {
  ExprNode* v = Build("x * ax>");
  symbols.Make(kKindVariableDt, "x'");
  // Without a frame of differentiation a vector cannot be differentiated.
  EXPECT_EQ(ComputeDerivative(v, nullptr, nullptr, 0, false, true), nullptr);
  EXPECT_TRUE(log.Has("008"));
  // Fixed in its own frame: only the measure number changes.
  ExprNode* inA = Differentiate(Build("2 * ax>"), nullptr, &a, 0, false, true);
  ASSERT_NE(inA, nullptr);
  EXPECT_EQ(DumpExpression(inA), "0>");
  // In another frame with no angular velocity known: message 304.
  log.Clear();
  {
    ConsoleCapture console;
    // Capturing the console keeps message 304 off the real output; its arguments are the vector's
    // frame A, then the frame of differentiation B.
    EXPECT_EQ(Differentiate(Build("2 * ax>"), nullptr, &b, 0, false, true), nullptr);
  }
  ASSERT_TRUE(log.Has("304"));
  EXPECT_EQ(log.ArgumentsOf("304")[0], "A");
  EXPECT_EQ(log.ArgumentsOf("304")[1], "B");
  // Once the frames answer, their rate is used.
  UnitVectorRateLinks links;
  // Stands in for the frames' answer: the rate of u is 7 times u.
  links.rateInFrame = [](const Symbol& u, const FrameObject&, const Symbol*) -> ExprNode* {
    ExprNode* w = NewNumberNode(7);
    w->next = NewOperatorNode(kNodeTimes);
    w->next->next = NewSymbolNode(const_cast<Symbol*>(&u));
    return w;
  };
  SetUnitVectorRateLinks(links);
  ExprNode* inB = Differentiate(Build("2 * ax>"), nullptr, &b, 0, false, true);
  ASSERT_NE(inB, nullptr);
  // The result is the measure number 2 times the returned rate 7 * A.
  EXPECT_EQ(DumpExpression(inB), "2 * 7 * A");  // the dump spells a basis vector by its frame
}

}  // namespace
