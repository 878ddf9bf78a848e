#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/session/command_files.h"
#include "interpreter/session/command_loop.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "support/test_session.h"

namespace {

// A scripted statement executor: each statement's result comes from a table (1 when not
// listed); what it was given, and what it saw, is recorded.
struct Script {
  std::map<std::string, uint8_t> results;
  std::vector<std::string> statements;
  std::vector<const char*> overwrite;  // SetAutoOverwrite while each statement ran
  std::vector<uint64_t> scratchAtStart;  // temporary bytes and nodes in use when it began
  std::string bumpsCounter;           // this statement raises the workspace-change counter
} gScript;

uint8_t ScriptedStatement(char* statement) {
  gScript.statements.emplace_back(statement);
  gScript.overwrite.push_back(GetSettings().autoOverwrite);
  MemoryPools& pools = GetMemoryPools();
  gScript.scratchAtStart.push_back(pools.temporaryByteArena.count + pools.exprNodeArena.count +
                                   pools.bigBlockList.blockCount);
  // Use the per-command memory heavily: more than one block of each, and big blocks.
  for (int i = 0; i < 3000; ++i) AppendSegmentedArrayElement(pools.exprNodeArena);
  for (int i = 0; i < 50; ++i) AllocateTemporaryBytes(250);
  AllocateTemporaryBytes(20000);
  if (gScript.bumpsCounter == statement) ++GetLoopState().workspaceChangeCounter;
  const auto it = gScript.results.find(statement);
  return it == gScript.results.end() ? 1 : it->second;
}

class CommandLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSessionForTest();
    gScript = Script{};
    GetLoopState().executeStatement = ScriptedStatement;
  }
  void TearDown() override { ResetSessionForTest(); }

  uint8_t Line(const char* text) {
    std::strcpy(buffer, text);
    return ExecuteInputLine(buffer);
  }

  // Makes a command file current, as the command line does.
  void StartFile(const std::string& contents) {
    folder.Write("commands.txt", contents);
    GetLoopState().currentRunFile = OpenRunFile("commands.txt");
    ASSERT_NE(GetLoopState().currentRunFile, nullptr);
    GetLoopState().inputMode = InputMode::kCommandFile;
  }

  char buffer[kCommandLineSize];
  TemporaryWorkingFolder folder;
  ConsoleCapture console;
  ConsoleInput input{""};
};

TEST(CombineResultCodes, Table) {
  const struct {
    uint8_t soFar, statement, combined;
  } cases[] = {
      {0, 1, 1},     {1, 1, 1},     {254, 1, 1},   {0, 0, 0},     {1, 0, 253},   {254, 0, 0},
      {0, 253, 253}, {1, 253, 253}, {0, 254, 254}, {1, 254, 1},   {254, 254, 254}, {0, 2, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CombineResultCodes(c.soFar, c.statement), c.combined)
        << int(c.soFar) << " then " << int(c.statement);
  }
}

// Quoted text is one name: a ';' in it splits nothing (a quote after a backslash is a
// plain character and opens no quoted text).
TEST_F(CommandLoopTest, SplitsAtTopLevelSemicolons) {
  EXPECT_EQ(Line("a=1;f(x;y)=[1;2];{p;q};s=\"u;v\";ODE() \"a;b\";t=\\\";w"), 1);
  EXPECT_EQ(gScript.statements, (std::vector<std::string>{"a=1", "f(x;y)=[1;2]", "{p;q}", "s=\"u;v\"",
                                                          "ODE() \"a;b\"", "t=\\\"", "w"}));
}

TEST_F(CommandLoopTest, CombinesResultsAndStopsAfterAFailure) {
  gScript.results = {{"bad", 0}, {"show", 254}, {"partly", 253}};
  EXPECT_EQ(Line("show;show"), 254);
  EXPECT_EQ(Line("show;ok"), 1);
  EXPECT_EQ(Line("ok;show"), 1);
  EXPECT_EQ(Line("ok;bad"), 253);
  gScript.statements.clear();
  console.Take();
  EXPECT_EQ(Line("bad;never;run"), 0);
  EXPECT_EQ(gScript.statements, std::vector<std::string>{"bad"});
  EXPECT_NE(console.Take().find("The rest of the line was not run:\n      never;run\n"), std::string::npos);
  EXPECT_EQ(Line("partly;never"), 253);
  EXPECT_NE(console.Take().find("never"), std::string::npos);
  // A trailing ';' leaves nothing unrun.
  EXPECT_EQ(Line("bad;"), 0);
  EXPECT_EQ(console.Take().find("not run"), std::string::npos);
}

TEST_F(CommandLoopTest, FailureAfterAWorkspaceChangeKeepsTheNumber) {
  gScript.results = {{"store", 0}};
  gScript.bumpsCounter = "store";
  EXPECT_EQ(Line("store"), 253);
}

TEST_F(CommandLoopTest, ColonBeforeSemicolonForcesOverwriteForThatPiece) {
  GetSettings().autoOverwrite = kOff;
  EXPECT_EQ(Line("a=1:;b=2:"), 1);
  EXPECT_EQ(gScript.statements, (std::vector<std::string>{"a=1", "b=2:"}));
  EXPECT_EQ(gScript.overwrite, (std::vector<const char*>{kOn, kOff}));
  EXPECT_EQ(GetSettings().autoOverwrite, kOff);
}

TEST_F(CommandLoopTest, CommentsAndSystemCommands) {
  EXPECT_EQ(Line("% a;b"), 1);
  // The confirmation is not given (an empty answer): nothing runs and no number is used.
  const ConsoleInput input("\n");
  EXPECT_EQ(Line("!echo   hi"), 254);
  EXPECT_TRUE(gScript.statements.empty());
  EXPECT_NE(console.Text().find("To confirm you want a system command, enter  "), std::string::npos);
}

TEST_F(CommandLoopTest, CommandNumbersAreGivenBackForFailuresAndDisplays) {
  gScript.results = {{"bad", 0}, {"show", 254}, {"partly", 253}};
  StartFile("ok\nbad\nshow\npartly\n\n% note\nlast\n");
  EXPECT_EQ(ReadAndExecute(buffer, 0, nullptr, 0), 0);  // the end of the file
  // The prompt of the end of the file waits for what comes next.
  EXPECT_EQ(console.Text().find("(4)"), std::string::npos);
  FlushConsole();
  const std::string shown = console.Text();
  for (const char* prompt : {"\r   (1) ok\n", "\r   (2) bad\n", "\r   (2) show\n",
                             // Neither an empty line nor a comment takes a number, and the
                             // empty line's prompt gives way to the next one.
                             "\r   (2) partly\n\r   (3) % note\n\r   (3) last\n\r   (4) "}) {
    EXPECT_NE(shown.find(prompt), std::string::npos) << prompt << "\nin:\n" << shown;
  }
  EXPECT_EQ(GetLoopState().currentRunFile, nullptr);  // closed at its end
}

TEST_F(CommandLoopTest, PerCommandMemoryIsResetBeforeEveryCommand) {
  StartFile("a\nb\nc;d\n");
  ReadAndExecute(buffer, 0, nullptr, 0);
  ASSERT_EQ(gScript.scratchAtStart.size(), 4u);
  EXPECT_EQ(gScript.scratchAtStart[0], 0u);
  EXPECT_EQ(gScript.scratchAtStart[1], 0u);
  EXPECT_EQ(gScript.scratchAtStart[2], 0u);
  EXPECT_GT(gScript.scratchAtStart[3], 0u);  // the second statement of one line shares its command
  MemoryPools& pools = GetMemoryPools();
  EXPECT_LE(pools.exprNodeArena.blockCount, 1u);
  EXPECT_LE(pools.temporaryByteArena.blockCount, 1u);
  EXPECT_EQ(pools.bigBlockList.blockCount, 0u);
}

TEST_F(CommandLoopTest, ReturnLeavesTheFileOpenAndNotesItOnce) {
  StartFile("a\nRETURN\nb\nreturn\nc\n");
  EXPECT_EQ(ReadAndExecute(buffer, 0, nullptr, 0), 2);
  EXPECT_NE(console.Take().find("stopped at RETURN and stays open.  Type  Run  to continue it."), std::string::npos);
  ASSERT_NE(GetLoopState().currentRunFile, nullptr);
  EXPECT_EQ(ReadAndExecute(buffer, 0, nullptr, 0), 2);
  EXPECT_EQ(console.Take().find("stopped at RETURN"), std::string::npos);
  EXPECT_EQ(gScript.statements, (std::vector<std::string>{"a", "b"}));
}

TEST_F(CommandLoopTest, MacroReadingEndsOnAFailure) {
  gScript.results = {{"bad", 0}};
  StartFile("% skipped\none\nbad\nnever\n");
  GetLoopState().inputMode = InputMode::kMacroFile;
  EXPECT_EQ(ReadCommand(buffer, 0, "", 0), 0);
  EXPECT_EQ(gScript.statements, (std::vector<std::string>{"one", "bad"}));
}

}  // namespace
