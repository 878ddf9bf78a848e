// Assignment: the compound operators and their kinds, the refusals, the question before a
// value is overwritten, the persistent copy, and the checks on the integration constants.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "interpreter/assignment/assign.h"
#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/assignment/assignment_state.h"
#include "interpreter/assignment/message_arguments.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/calculus/partial_derivative_store.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "workspace_fixture.h"

namespace {

using Arguments = std::vector<std::string>;

class AssignmentTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    GetSettings().autoOverwrite = kOn;
  }
};

// Each row runs after the setup lines; the stored value (or "(none)") and the messages.
TEST_F(AssignmentTest, CompoundAssignmentGrid) {
  struct Case {
    const char* statement;
    const char* target;
    const char* value;
    const char* numbers;
  };
  const Case cases[] = {
      // No Symbol yet.
      {"n1 += 3", "n1", "3", ""},
      {"n2 -= 3", "n2", "-3", ""},
      {"n3 *= 3", "n3", "(none)", "499"},
      {"n4 /= 3", "n4", "(none)", "499"},
      {"n5 ^= 2", "n5", "(none)", "499"},
      // A scalar with a value.
      {"s += 1", "s", "3", ""},
      {"s -= 1", "s", "1", ""},
      {"s *= t", "s", "2*t", ""},
      {"s /= 4", "s", "0.5", ""},
      {"s ^= 3", "s", "8", ""},
      {"s += v>", "s", "2", "513"},
      {"s /= v>", "s", "2", "837"},
      {"s /= [1, 2]", "s", "2", "840"},
      {"s ^= [1, 2]", "s", "2", "844"},
      {"s ^= v>", "s", "2", "841"},
      // An operation that fails says why; the old value stays, and is no missing one.
      {"s /= 0", "s", "2", "169 683"},
      {"s ^= 1/0", "s", "2", "169"},
      // A vector with a value.
      {"v> += Ny>", "v>", "Nx> + Ny>", ""},
      {"v> *= 3", "v>", "3*Nx>", ""},
      {"v> /= 2", "v>", "0.5*Nx>", ""},
      {"v> += 1", "v>", "Nx>", "516"},
      {"v> ^= 2", "v>", "Nx>", "522"},
      // A matrix with a value.
      {"M *= 2", "M", "[2, 4]", ""},
      {"M += 1", "M", "[1, 2]", "522"},
      {"M ^= 2", "M", "[1, 2]", "522"},
  };
  for (const Case& c : cases) {
    Line("s = 2");
    Line("v> = Nx>");
    Line("M = [1, 2]");
    log->Clear();
    Line(c.statement);
    EXPECT_EQ(ValueOf(c.target), c.value) << c.statement;
    EXPECT_EQ(Numbers(), c.numbers) << c.statement;
  }
}

TEST_F(AssignmentTest, RefusedNamesAndKinds) {
  struct Case {
    const char* statement;
    const char* number;
    Arguments arguments;
  };
  const Case cases[] = {
      {"pi = 3", "341", {"pi"}},
      {"TRUE = 1", "340", {"TRUE"}},
      {"imaginary = 2", "344", {"imaginary"}},
      // The time takes no value, however typed or combined; T is the same name.
      {"t = 3", "345", {"t"}},
      {"t := 1 + t", "345", {"t"}},
      {"t += 1", "345", {"t"}},
      {"T = 2*t", "345", {"t"}},
      {"w' = 1", "140", {"w'"}},
      {"u> = 1", "516", {"u"}},
      {"d>> = Nx>", "518", {"d"}},
      {"x = Nx>", "513", {"x"}},
      // The message says what the name is and what it was given.
      {"x = 1; x = [1, 2]", "964", {"x", "Scalar", "Matrix"}},
      {"M = [1]; M = 2", "227", {"M"}},
      {"9x = 1", "148", {"x", "9", "=1"}},
      // A word of the language is no name for a new quantity, scalar or matrix: the message
      // proposes a free name.
      {"sqrt = 3", "129", {"sqrt", "sqrt1"}},
      {"atan2 = 2", "129", {"atan2", "atan21"}},
      {"if = [1, 2]", "129", {"if", "if1"}},
  };
  for (const Case& c : cases) {
    log->Clear();
    console->Take();
    Line(c.statement);
    EXPECT_EQ(log->ArgumentsOf(c.number), c.arguments) << c.statement << ": " << Numbers();
    // A refused value is not shown as assigned (of two statements the first is).
    const std::string shown = console->Text();
    if (!std::strchr(c.statement, ';')) EXPECT_EQ(shown.find(" = "), std::string::npos) << c.statement << "\n" << shown;
  }
  EXPECT_EQ(FindSymbol("sqrt"), nullptr);
  EXPECT_EQ(FindSymbol("if"), nullptr);
  EXPECT_EQ(GetSymbolValue(*GetBuiltinSymbols().independent), nullptr);
  log->Clear();
  Line("T = 2*t");
  EXPECT_EQ(log->ArgumentsOf("626"), (Arguments{"T", "t"}));
  // The built-in integration constants are words too, but they are assigned, not created.
  log->Clear();
  Line("absError = 1.0E-6");
  EXPECT_FALSE(log->Has("129")) << Numbers();
}

// The answer to an expression that is one number is that number, pi as well as 2*pi; inside
// an expression, and as an assigned value, pi keeps its name.
TEST_F(AssignmentTest, AnAnswerThatIsOneNumberIsShownAsTheNumber) {
  const struct {
    const char* line;
    const char* shown;
  } cases[] = {
      {"EvaluateAtInput(pi)", "Result = 3.141593"},
      {"EvaluateToNumber(pi)", "Result = 3.141593"},
      {"EvaluateAtInput(2*pi)", "Result = 6.283185"},
      {"pi", "Result = 3.141593"},
      {"Variable x", nullptr},
      {"pi*x", "Result = pi*x"},
      {"a = pi", "a = pi"},
  };
  for (const auto& c : cases) {
    console->Take();
    ASSERT_NE(Line(c.line), 0) << c.line;
    if (c.shown) {
      EXPECT_NE(console->Text().find(c.shown), std::string::npos) << c.line << "\n" << console->Text();
    }
  }
}

TEST_F(AssignmentTest, AValueOfAnotherKindLeavesNoSymbolBehind) {
  Line("x = Nx>");
  EXPECT_EQ(Find("x"), nullptr);
  // A new name is made unassigned and takes the class of its value only when it is stored.
  Line("y = t");
  ASSERT_NE(Find("y"), nullptr);
  EXPECT_EQ(Find("y")->kind, kKindAssignedTime);
  Line("y = 3");
  EXPECT_EQ(Find("y")->kind, kKindAssignedNumeric);
}

TEST_F(AssignmentTest, OverwritingAsksAndNoKeepsTheOldValue) {
  GetSettings().autoOverwrite = kOff;
  Line("x = 1");
  {
    ConsoleInput answers("N\n");
    EXPECT_EQ(Line("x = 2"), 0);
  }
  EXPECT_EQ(ValueOf("x"), "1");
  EXPECT_NE(console->Text().find("x has already been defined.  Overwrite it?  (Y/N): "), std::string::npos);
  {
    ConsoleInput answers("Y\nY\n");
    EXPECT_EQ(Line("x = 2"), 1);
    EXPECT_EQ(Line("x = 3"), 1);
  }
  EXPECT_EQ(ValueOf("x"), "3");
  EXPECT_EQ(log->Count("704"), 1u);  // once per session
  EXPECT_NE(console->Text().find("\n x is being redefined as follows:\n"), std::string::npos);
  // The same value again, and :=, ask nothing (no answer is left to read).
  const std::string before = console->Take();
  EXPECT_EQ(Line("x = 3"), 1);
  EXPECT_EQ(Line("x := 4"), 1);
  EXPECT_EQ(ValueOf("x"), "4");
  EXPECT_EQ(console->Text().find("Overwrite it?"), std::string::npos);
  EXPECT_EQ(GetSettings().autoOverwrite, kOff);
}

TEST_F(AssignmentTest, TheNewValueIsCopiedBeforeTheOldOneIsFreed) {
  Line("x = t");
  Symbol* x = Find("x");
  ASSERT_NE(x, nullptr);
  // 2 + (the stored list itself): the new value shares the old block's nodes.
  ExprNode* two = MakeNumberNode(2);
  ExprNode* plus = NewOperatorNode(kNodePlus);
  two->next = plus;
  plus->next = x->value.expr;
  ReportRedefinition(*x, two, nullptr);
  EXPECT_EQ(ValueOf("x"), "2 + t");
}

TEST_F(AssignmentTest, StoresEmptyTheDerivativeCachesThatMayBeStale) {
  Symbol* other = FindOrCreateSymbol(kKindConstant, "k");
  auto dirty = [other] {
    other->derivativeCacheValid = 1;
    other->partials = reinterpret_cast<PartialDerivativeRecord*>(other);
  };
  // A first value of a name that is no input quantity (an intermediate variable) changes
  // no derivative taken so far.
  dirty();
  Line("fresh = 2");
  EXPECT_EQ(other->derivativeCacheValid, 1);
  EXPECT_NE(other->partials, nullptr);
  // A new value of a name that had one drops everything.
  Line("fresh = 3");
  EXPECT_EQ(other->derivativeCacheValid, 0);
  EXPECT_EQ(other->partials, nullptr);
  // A first value of an input quantity drops the stored partials only.
  dirty();
  Symbol* c = FindOrCreateSymbol(kKindConstant, "c");
  AssignSymbolValueQuietly(*c, MakeNumberNode(3));
  EXPECT_EQ(other->derivativeCacheValid, 1);
  EXPECT_EQ(other->partials, nullptr);
  other->derivativeCacheValid = 0;
}

// Runs and generated programs take the integration constants from Input only: an assignment
// to one is refused with the Input form of the value, in every spelling of the assignment,
// and leaves both its value and its Input value as they were.
TEST_F(AssignmentTest, IntegrationConstantsTakeTheirValuesFromInputOnly) {
  ASSERT_EQ(Line("Input tFinal = 5"), 1);
  const struct {
    const char* statement;
    Arguments arguments;  // of message 346
  } cases[] = {
      {"tFinal = 0.3", {"tFinal", "10.0", "second", "0.3"}},
      {"tStep := 2*pi", {"tStep", "0.025", "second", "2*pi"}},  // half a percent of the span
      {"tInitial += 1", {"tInitial", "0.0", "second", "1"}},
      {"absError = 1e-9", {"absError", "1.0E-05", "NoUnits", "1e-9"}},
      {"relError = 0", {"relError", "1.0E-08", "NoUnits", "0"}},
      {"TFINAL = 2", {"tFinal", "10.0", "second", "2"}},
  };
  for (const auto& c : cases) {
    log->Clear();
    EXPECT_EQ(Line(c.statement), 0) << c.statement;
    EXPECT_EQ(log->ArgumentsOf("346"), c.arguments) << c.statement << ": " << Numbers();
  }
  for (const char* name : {"tInitial", "tFinal", "tStep", "absError", "relError"}) {
    EXPECT_EQ(ValueOf(name), "(none)") << name;
  }
  EXPECT_STREQ(Find("tFinal")->inputValueText, "A5");
}

TEST_F(AssignmentTest, ASignedConstantWarnsButStores) {
  Symbol* positive = CreateDeclaredSymbol(kKindConstant, "m", 1, false);
  ASSERT_NE(positive, nullptr);
  Line("m = -2");
  EXPECT_EQ(log->ArgumentsOf("276"), (Arguments{"-2", "m"}));
  EXPECT_EQ(ValueOf("m"), "-2");
}

TEST_F(AssignmentTest, AutoDifferentiateGateWarnsWhenADerivativeExists) {
  FindOrCreateSymbol(kKindVariable, "q");
  FindOrCreateSymbol(kKindVariableDt, "q'");
  Line("q = 2*t");
  EXPECT_EQ(log->ArgumentsOf("298"), (Arguments{"SetDt", "q"}));
  EXPECT_EQ(GetSettings().autoDifferentiate, kOff);
  EXPECT_EQ(ValueOf("q'"), "(none)");
}

}  // namespace

namespace {

TEST_F(AssignmentTest, WarnOncePerLineNamesEachNameOncePerCommand) {
  GetLoopState().commandNumber = 7;
  WarnOncePerLine("Check", "q", true);
  WarnOncePerLine("Check", "Q", true);  // the same name in another case
  WarnOncePerLine("Check", "r", true);
  EXPECT_EQ(Numbers(), "464 465 464");
  GetLoopState().commandNumber = 8;
  WarnOncePerLine("Check", "q", true);
  EXPECT_EQ(Numbers(), "464 465 464 464");  // a new command; the explanation only once
  EXPECT_EQ(GetAssignmentState().warnOncePauseMs, 512u);
}

TEST_F(AssignmentTest, NumberArgumentsCountFromTheDisplayOrigin) {
  ReportThreeNumberMessage("M", 0, 1, 2);
  EXPECT_EQ(log->ArgumentsOf("502"), (Arguments{"M", "1", "3", "2"}));
}

}  // namespace

namespace {

TEST_F(AssignmentTest, DeclarationValuesAreScalarExpressions) {
  Symbol* k = CreateDeclaredSymbol(kKindConstant, "k", 0, false);
  std::string good = "2*3";
  EXPECT_TRUE(AssignDeclarationValue(*k, "Constant", good.data()));
  EXPECT_EQ(ValueOf("k"), "6");
  for (const char* text : {"a=1", "[1, 2]", "(1"}) {
    std::string bad = text;
    log->Clear();
    EXPECT_FALSE(AssignDeclarationValue(*k, "Constant", bad.data())) << text;
    EXPECT_EQ(log->ArgumentsOf("180").size(), 2u) << text;
  }
  EXPECT_EQ(ValueOf("k"), "6");
}

}  // namespace

namespace {

// While equations are formed, an assignment only notes the derivatives it makes stale; they
// are dropped once, when the flag's scope ends. Otherwise every assignment drops them.
TEST_F(AssignmentTest, FormingEquationsDropsStaleDerivativesOnce) {
  ASSERT_EQ(Line("Variable a, b"), 1);
  ASSERT_EQ(Line("a = 1"), 1);
  Symbol* b = Find("b");
  ASSERT_NE(b, nullptr);
  auto cacheDerivative = [&] {
    ExprNode one;
    one.kind = kNodeNumber;
    one.value.number = 1.0;
    one.next = nullptr;
    ASSERT_TRUE(StoreInlineDerivative(*b, &one));
  };
  cacheDerivative();
  {
    const EquationFormingScope forming;
    ASSERT_EQ(Line("a = 2"), 1);
    ASSERT_EQ(Line("a = 3"), 1);
    EXPECT_TRUE(b->derivativeCacheValid);
    EXPECT_EQ(GetAssignmentState().pendingDerivativeReset, 2);
  }
  EXPECT_FALSE(b->derivativeCacheValid);
  EXPECT_EQ(GetAssignmentState().pendingDerivativeReset, 0);
  cacheDerivative();
  ASSERT_EQ(Line("a = 4"), 1);
  EXPECT_FALSE(b->derivativeCacheValid);
}

}  // namespace
