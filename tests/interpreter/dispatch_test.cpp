// The statement dispatcher: which handler a statement reaches, the syntax check and its
// messages, Echo, the display of a stored symbol and IF comparisons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/session/condition_comparison.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "workspace_fixture.h"

namespace {

using Arguments = std::vector<std::string>;

class DispatchTest : public WorkspaceTest {};

// Statements whose handler belongs to a later part of the program reach it (its report
// names the command) or the syntax check; others are done here.
TEST_F(DispatchTest, StatementsReachTheirHandlers) {
  struct Case {
    const char* statement;
    uint8_t result;
    const char* numbers;  // every numbered message, in order
    Arguments firstArguments;
  };
  const Case cases[] = {
      {"Help", 0, "965", {"Help"}},
      {"What", 0, "029 965", {"What", "Help"}},
      {"Help SetDigits", 0, "965", {"Help"}},
      {"HELP+", 0, "965", {"Help"}},
      {"Save run.html", 0, "965", {"Save"}},
      {"SaveOverwrite(run.txt)", 0, "965", {"SaveOverwrite"}},
      {"Print out.txt", 0, "965", {"Print"}},
      {"Constants a, b", 1, "", {}},
      {"Points", 0, "965", {"Point"}},
      {"Input x = 1", 0, "082", {"x", "tInitial", "tFinal", "tStep"}},  // x is no quantity
      {"ClearInput x", 0, "082", {"x", "tInitial", "tFinal", "tStep"}},
      {"Code ODE() run.m", 0, "965", {"ODE"}},
      {"ODE()", 0, "965", {"ODE"}},
      {"ODE (x) run.m", 0, "965", {"ODE"}},
      {"Algebraic(x = 1, x) sol.c", 0, "965", {"Algebraic"}},
      {"OutputPlot t, x", 0, "965", {"OutputPlot"}},
      {"Clear Output", 0, "965", {"ClearOutput"}},
      {"ClearOutputs 2:3", 0, "965", {"ClearOutput"}},
      {"Solve(x = 1, x)", 0, "965", {"Solve"}},
      {"B.SetMass(2)", 0, "740", {"B"}},
      {"B.RotateX(N, 30)", 0, "741", {"B", "RotateX"}},  // the rotation handler: no frame B
      {"B.SetAngularVelocityAcceleration()", 0, "187", {"SetAngularVelocityAcceleration"}},
      {"Imaginary", 0, "187", {"Imaginary"}},
      {"GetEnvironment()", 0, "187", {"GetEnvironment"}},
      {"GetMemory", 254, "", {}},
      {"SetDigits 5", 1, "", {}},
      {"SetDigits(6)", 1, "", {}},
      {"Run", 0, "104", {"Run"}},
      {"x = (1 + 2", 0, "145 142", {"x=(1+2"}},
      {"x = 1 + 2)", 0, "130 142", {")", "x=1+2", ""}},
      {"x = a^b^c", 0, "183 142", {"^", "x=a^b", "c"}},
      {"x = 1:", 0, "495 148 142", {}},
      {"if(x == 1)", 0, "148 315 142", {"=", "if(x=", "1)"}},
  };
  for (const Case& c : cases) {
    log->Clear();
    EXPECT_EQ(Statement(c.statement), c.result) << c.statement;
    EXPECT_EQ(Numbers(), c.numbers) << c.statement;
    if (!c.firstArguments.empty() && !log->messages().empty()) {
      EXPECT_EQ(log->messages().front().arguments, c.firstArguments) << c.statement;
    }
  }
  EXPECT_EQ(GetSettings().digits, 6u);
}

TEST_F(DispatchTest, AStatementEndingInAColonIsReportedAtItsEnd) {
  Statement("x = 1:");
  EXPECT_EQ(log->ArgumentsOf("148"), (Arguments{"", "x=1:", ""}));
  EXPECT_EQ(log->ArgumentsOf("142"), (Arguments{"x=1:"}));
}

TEST_F(DispatchTest, SyntaxCheckTable) {
  struct Case {
    const char* text;
    int result;
    const char* message;  // the first message, or "" for none
  };
  const Case cases[] = {
      {"x=1", kSyntaxAssignment, ""},
      {"x+=1", kSyntaxAssignment, ""},
      {"x:=-1", kSyntaxAssignment, ""},
      {"x=-1;", kSyntaxAssignment, ""},
      {"f(x=1)", kSyntaxStatement, ""},
      {"M[2,3]=x", kSyntaxAssignment, ""},
      {"-x+y", kSyntaxStatement, ""},
      {"[1,2;3,4]", kSyntaxStatement, ""},
      {"[]", kSyntaxStatement, ""},
      {"f()", kSyntaxStatement, ""},
      {"q{1:3}'", kSyntaxStatement, ""},
      {"A.GetVelocity(N)", kSyntaxStatement, ""},
      {"System(A,B).GetMass()", kSyntaxStatement, ""},
      {"0>+2*1>>", kSyntaxStatement, ""},
      {"\"a b\"", kSyntaxStatement, ""},
      {"m=2 kg", kSyntaxAssignment, ""},
      {"x=1.5e-5*y^2", kSyntaxAssignment, ""},
      {"(a^b)^c+a^(b^c)", kSyntaxStatement, ""},
      {"x*-1", kSyntaxError, "148"},
      {"x==1", kSyntaxError, "148"},
      {"2x", kSyntaxError, "148"},
      {"()", kSyntaxError, "148"},
      {"a^f(b)^c", kSyntaxError, "183"},
      {"x)", kSyntaxError, "130"},
      {"x]", kSyntaxError, "131"},
      {"x}", kSyntaxError, "134"},
      {"(x", kSyntaxError, "145"},
      {"[x", kSyntaxError, "146"},
      {"{x", kSyntaxError, "147"},
      {"x+", kSyntaxError, "495"},
  };
  for (const Case& c : cases) {
    log->Clear();
    EXPECT_EQ(CheckCommandSyntax(c.text), c.result) << c.text;
    const std::string first = log->messages().empty() ? "" : log->messages().front().number;
    EXPECT_EQ(first, c.message) << c.text;
  }
}

TEST_F(DispatchTest, EchoAtTheConsoleTakesNoNumberAndTheLineGoesOn) {
  EXPECT_EQ(Line("Echo(first\\tline); x = 1"), 1);
  EXPECT_EQ(ValueOf("x"), "1");
  EXPECT_NE(console->Text().find("first      line\n"), std::string::npos);
  EXPECT_EQ(Statement("Echo(alone)"), 254);
  GetLoopState().inputMode = InputMode::kCommandFile;
  EXPECT_EQ(Statement("Echo(in a file)"), 1);
  GetLoopState().inputMode = InputMode::kConsole;
}

TEST_F(DispatchTest, AStoredSymbolIsShownUnderItsOwnNameWithoutANumber) {
  Line("speed = 2");
  console->Take();
  EXPECT_EQ(Statement("SPEED"), 254);
  EXPECT_NE(console->Text().find("speed = 2"), std::string::npos);
  // A name without a value is evaluated (and refused) as an expression.
  EXPECT_EQ(Statement("unknownName"), 0);
}

TEST_F(DispatchTest, AFailingStatementStopsTheLine) {
  EXPECT_EQ(Line("a = 1; b = nothing + 1; c = 3"), 253);
  EXPECT_EQ(log->ArgumentsOf("500"), (Arguments{"c=3"}));
  EXPECT_EQ(ValueOf("a"), "1");
  EXPECT_EQ(Find("c"), nullptr);
  EXPECT_EQ(Line("d = nothing"), 0);
}

TEST_F(DispatchTest, AColonBeforeASemicolonOverwritesWithoutAsking) {
  Line("a = 1");
  ConsoleInput answers("");  // a question would be answered No
  EXPECT_EQ(Line("a = 2:; b = 3"), 1);
  EXPECT_EQ(ValueOf("a"), "2");
  EXPECT_EQ(GetSettings().autoOverwrite, kOff);
}

TEST_F(DispatchTest, ConditionComparisonsEvaluateBothSides) {
  Line("a = 2");
  struct Case {
    const char* left;
    const char* right;
    uint8_t code;
    int answer;
  };
  const Case cases[] = {
      {"a+1", "3", kRelationEqual, kComparisonTrue},
      {"a^2", "5", kRelationGreater, kComparisonFalse},
      {"a*t", "t+t", kRelationGreaterOrEqual, kComparisonTrue},
      {"t", "1", kRelationLess, kComparisonUndecided},
      {"a=1", "1", kRelationEqual, kComparisonFailed},
      {"nothing", "1", kRelationEqual, kComparisonFailed},
  };
  for (const Case& c : cases) {
    std::string left(c.left);
    std::string right(c.right);
    EXPECT_EQ(TestConditionComparison(left.data(), right.data(), c.code), c.answer) << c.left << " " << c.right;
  }
}

}  // namespace
