// The statement dispatcher: which handler a statement reaches, the syntax check and its
// messages, Echo, the display of a stored symbol and IF comparisons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/session/condition_comparison.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_matrix.h"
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
      {"Help NoSuchTopicAnywhere", 0, "196", {"NoSuchTopicAnywhere"}},
      {"What NoSuchTopicAnywhere", 0, "029 196", {"What", "Help"}},
      {"Save run.html, 3:1", 0, "103", {"3:1"}},
      {"SaveOverwrite(run.txt, x)", 0, "103", {"x"}},
      {"Print out.txt, 9", 0, "103", {"9"}},
      {"Constants a, b", 1, "", {}},
      {"Points", 254, "450", {"Point"}},
      {"Input x = 1", 0, "082", {"x", "tInitial", "tFinal", "tStep"}},  // x is no quantity
      {"ClearInput x", 0, "082", {"x", "tInitial", "tFinal", "tStep"}},
      {"Code ODE() run.xyz", 0, "050", {"xyz", "run"}},  // the Code command: no language of that name
      {"ODE()", 0, "092 091 077", {"Output", "OutputPlot", "OutputEncode"}},  // nothing to integrate
      {"ODE (x) run.m", 0, "917 156 181", {"x"}},  // x is no quantity
      {"Algebraic(x = 1, x) sol.c", 0, "285 181", {"x"}},
      {"OutputPlot t, x", 0, "180", {"x", "OutputPlot"}},
      {"Clear Output", 0, "", {}},  // there were none
      {"ClearOutputs 2:3", 0, "610", {"ClearOutput", "2:3", "0", "Output"}},
      {"Solve(x = 1, x)", 0, "285 181", {"x"}},  // x is no symbol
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
      // A command word alone, or with the argument the line normaliser joined to it (a
      // blank before an operator goes): the command's own message, not an unknown name.
      {"SetWorkingDirectory", 0, "187", {"SetWorkingDirectory"}},
      {"cd", 0, "187", {"cd"}},
      {"SetLineSpacing-1", 0, "180", {"-1", "SetLineSpacing"}},
      {"SetLineWidth-3", 0, "180", {"-3", "SetLineWidth"}},
      {"Pause-1", 0, "180", {"-1", "Pause"}},
      {"Clear-1", 0, "100", {"Clear", "-1"}},
      {"Input x", 0, "083", {"x"}},
      {"UNITS x", 0, "180", {"x", "UNITS"}},
      {"SetGeneralizedSpeed x", 0, "687", {"SetGeneralizedSpeed", "SetGeneralizedSpeed(x)"}},
      // A function word of the language alone in an expression is missing its arguments.
      {"Kane+1", 0, "187", {"Kane"}},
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

// A Reset of the generalized speeds or coordinates typed at the console shows what remains
// under the declaration listing; inside a command file it stays quiet.
TEST_F(DispatchTest, AResetAtTheConsoleListsWhatRemains) {
  ASSERT_EQ(Line("Variable u1', u2', u3'"), 1);
  ASSERT_EQ(Line("s = SetGeneralizedSpeed(u1, u2)"), 1);
  GetLoopState().inputMode = InputMode::kCommandFile;
  EXPECT_NE(Statement("ResetGeneralizedCoordinate()"), 0) << Numbers();
  GetLoopState().inputMode = InputMode::kConsole;
  EXPECT_EQ(Numbers(), "");
  console->Take();
  EXPECT_NE(Statement("ResetGeneralizedSpeed(u3)"), 0) << Numbers();
  EXPECT_EQ(log->ArgumentsOf("451"), Arguments{"GeneralizedSpeed"});
  EXPECT_NE(console->Text().find("u3  \n"), std::string::npos) << console->Text();
  EXPECT_EQ(console->Text().find("u1"), std::string::npos) << console->Text();
  log->Clear();
  EXPECT_NE(Statement("ResetGeneralizedCoordinate()"), 0);
  EXPECT_EQ(log->ArgumentsOf("450"), Arguments{"GeneralizedCoordinate"});
  // The list kept after a Reset holds nodes of its own, not those of the command that set it:
  // later commands neither change it nor make a fresh name clash with it.
  EXPECT_EQ(Line("ResetGeneralizedSpeed(u2)"), 1) << Numbers();
  EXPECT_EQ(Line("ResetGeneralizedSpeed(u1, u3)"), 1) << Numbers();
  ASSERT_EQ(Line("y = 2*u2 + 3"), 1);
  const Symbol& speeds = GetDynamicSystem().speeds;
  ASSERT_EQ(speeds.rows, 2u);
  EXPECT_STREQ(GetMatrixCellSymbol(speeds, 0)->name, "u1");
  EXPECT_STREQ(GetMatrixCellSymbol(speeds, 1)->name, "u3");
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
      // A call's list may end in a comma, as a command's list may; nothing else may.
      {"Solve([z+w=3,z-w=1],z,w,)", kSyntaxStatement, ""},
      {"f(a,,b)", kSyntaxError, "148"},
      {"f(a,-)", kSyntaxError, "148"},
      {"f(,)", kSyntaxError, "148"},
      {"(a,)", kSyntaxError, "148"},
      {"[a,]", kSyntaxError, "148"},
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
  Line("rate = 2");
  console->Take();
  EXPECT_EQ(Statement("RATE"), 254);
  EXPECT_NE(console->Text().find("rate = 2"), std::string::npos);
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
