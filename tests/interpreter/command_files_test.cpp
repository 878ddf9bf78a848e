#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "interpreter/commands/nesting_depth.h"
#include "interpreter/console/console_input.h"
#include "interpreter/dispatch/execute_statement.h"
#include "interpreter/session/command_file_state.h"
#include "interpreter/session/command_files.h"
#include "interpreter/session/command_loop.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/run_file_arguments.h"
#include "interpreter/session/run_file_conditions.h"
#include "support/message_log.h"
#include "support/test_session.h"

namespace {

TEST(RunFileCondition, Grammar) {
  const struct {
    const char* condition;
    int value;
  } cases[] = {
      {"1==1", 1},
      {"1==2", 0},
      {"1!=2", 1},
      {"2<3", 1},
      {"3<=3", 1},
      {"3 >=4", 0},
      {"4 >3", 1},
      {" 1 == 1 ", 1},
      // "&&" binds tighter than "||"; a false comparison ends only its own "&&" run.
      {"0==1&&1==1||1==1", 1},
      {"1==1||0==1&&1==1", 1},
      {"1==1&&0==1||0==1", 0},
      {"0==1&&1==1", 0},
      {"(0==1||1==1)&&1==1", 1},
      {"0==1||(1==1&&2==2)", 1},
      {"((2==2))", 1},
      // Comparisons that cannot change the answer are not evaluated (x would fail) ...
      {"0==1&&x==1", 0},
      {"1==1||x==1", 1},
      // ... but every part must still be a comparison.
      {"0==1&&x", -1},
      {"1==1||", -1},
      {"x==1", -1},
      {"1", -1},
      {"(1)", -1},
      // Without a blank before it, '>' marks a vector and is no operator.
      {"4>3", -1},
      {"4>=3", -1},
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(EvaluateRunFileCondition(c.condition), c.value) << c.condition;
}

class RunFileArgumentsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSessionForTest(); }
  void TearDown() override { ResetSessionForTest(); }
  ConsoleCapture console;
};

TEST_F(RunFileArgumentsTest, Substitution) {
  static constexpr char kArguments[] = "a\0bb";
  const struct {
    const char* line;
    const char* result;   // null: the line fails
    const char* message;  // what the failure says
  } cases[] = {
      {"x=#1#+#2#", "x=a+bb", nullptr},
      {"n=#NUM_ARGS#;m=#num_args#", "n=2;m=2", nullptr},
      {"plain", "plain", nullptr},
      {"y=#3#+1", nullptr, "does not give:\n       #3#+1\n"},
      {"z=#foo#", nullptr, "holds  #foo#, which is no argument reference"},
      {"z=#0#", nullptr, "holds  #0#, which is no argument reference"},
      {"w=#1", nullptr, "without the closing  #  of an argument"},
      {"f=#NEWTONIAN#", nullptr, "NewtonianFrame  is missing"},
  };
  for (const auto& c : cases) {
    char line[kCommandLineSize];
    std::strcpy(line, c.line);
    const bool ok = SubstituteRunFileArguments(line, sizeof line, 2, kArguments);
    const std::string said = console.Take();
    EXPECT_EQ(ok, c.result != nullptr) << c.line;
    if (c.result) {
      EXPECT_STREQ(line, c.result);
    }
    if (c.message) {
      EXPECT_NE(said.find(c.message), std::string::npos) << c.line << "\n" << said;
    }
  }
  // The substituted line must fit the line buffer.
  const std::string longArgument(1500, 'q');
  char line[kCommandLineSize];
  std::strcpy(line, "#1#+#1#");
  EXPECT_FALSE(SubstituteRunFileArguments(line, sizeof line, 1, longArgument.c_str()));
  EXPECT_NE(console.Take().find("longer than 2047 characters"), std::string::npos);
}

// Statements reach a script that records them; "Run name" and a bare "Run" go to the
// command-file functions.
std::vector<std::string> gStatements;
uint8_t RecordStatement(char* statement) {
  gStatements.emplace_back(statement);
  if (std::strcmp(statement, "Run") == 0) return ResumeRunFile();
  if (std::strncmp(statement, "Run ", 4) == 0) return RunCommandFile(statement + 4, false);
  return 1;
}

class CommandFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSessionForTest();
    gStatements.clear();
    GetLoopState().executeStatement = RecordStatement;
  }
  void TearDown() override { ResetSessionForTest(); }

  void StartFile(const std::string& contents) {
    folder.Write("commands.txt", contents);
    GetLoopState().currentRunFile = OpenRunFile("commands.txt");
    ASSERT_NE(GetLoopState().currentRunFile, nullptr);
    GetLoopState().inputMode = InputMode::kCommandFile;
  }
  std::vector<std::string> RunFile(const std::string& contents) {
    gStatements.clear();
    StartFile(contents);
    ReadAndExecute(buffer, 0, nullptr, 0);
    return gStatements;
  }

  char buffer[kCommandLineSize];
  TemporaryWorkingFolder folder;
  ConsoleCapture console;
};

using Statements = std::vector<std::string>;

TEST_F(CommandFileTest, LogicalCommandsAndBlocks) {
  const struct {
    const char* contents;
    Statements statements;
  } cases[] = {
      {"a = 1 + &\n   2\nb\n", {"a=1+2", "b"}},
      {"M = [1, 2] &\n  meter\nN = [1, 2] &\n  + [3]\n", {"M=[1,2] meter", "N=[1,2]+[3]"}},
      {"c = 1 + &\n% left out\n  2\n", {"c=1+2"}},
      // The blank written before the '&' separates the words that meet across the line end;
      // before an operator it goes, as normalising drops it anywhere.
      {"Variable &\n  qq\nHelp &\nQuit\nf(x) &\n  + 1\nx = a + &\n b\n", {"Variable qq", "Help Quit", "f(x)+1", "x=a+b"}},
      {"Variable&\nqq\n", {"Variableqq"}},
      {"last = 1 + &\n", {"last=1+"}},  // the file ends in a continuation
      // CRLF line ends, in plain lines, continuations and blocks.
      {"a = 1 + &\r\n2\r\nIF(1 == 1) {\r\n  b\r\n}\r\nELSE {\r\n  c\r\n}\r\nd\r\n", {"a=1+2", "b", "d"}},
      // Lone CR line ends, with comments and strings that end with their line.
      {"a = 1 + &\r2\rIF(1 == 1) { % {\r  b\r}\rELSE {\r  c = \"}\r}\rd\r", {"a=1+2", "b", "d"}},
      {"IF(1==2) {\n a\n}\nELSEIF(2==2) {\n b\n}\nELSE {\n c\n}\nd\n", {"b", "d"}},
      {"IF(1==2) {\n a\n}\nELSEIF(2==3) {\n b\n}\n\n% note\nELSE\n{\n c\n}\nd\n", {"c", "d"}},
      {"IF(1==2) {\n a\n}\nb\nELSE {\n c\n}\n", {"b", "ELSE{", "c", "}"}},
      {"IF(1==1) {\n IF(2==3) {\n  a\n  IF(1==1) {\n   b\n  }\n }\n c\n}\nd\n", {"c", "d"}},
      {"IF(1==2) {a=1}\nELSE {b=1}\nIF(1==1) {c=1}\nd\n", {"b=1", "c=1", "d"}},
      // A '}' matched on its own line does not close the block.
      {"IF(1==1) {\n Variable q{1:3}\n x = 1 }\ny\n", {"Variable q{1:3}", "x=1", "y"}},
      // A line in braces of its own closes the block, both braces removed.
      {"IF(1==1) {\n {p;q}\n r\n}\n", {"p", "q"}},
      {"IF(1==1) { % opens {\n a\n}\nb\n", {"a", "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(RunFile(c.contents), c.statements) << c.contents;
}

// Every way a user may lay out a chain of one, two or three branches (braces on lines of
// their own, "} ELSE {" on the line of the '}', one line, no blanks at all), at the top of
// the file and inside a running block, each with every choice of the true condition: the
// first true branch runs, or the ELSE when none is, and nothing else of the chain.
TEST_F(CommandFileTest, EveryLayoutOfAChainRunsOneBranch) {
  using Layout = std::string (*)(const std::vector<std::string>& conditions, bool withElse);
  auto head = [](size_t i, const std::vector<std::string>& conditions) {
    return i < conditions.size() ? (i == 0 ? "IF(" : "ELSEIF(") + conditions[i] + ")" : std::string("ELSE");
  };
  static decltype(head) sHead = head;
  const Layout layouts[] = {
      [](const std::vector<std::string>& c, bool e) {
        std::string text;
        for (size_t i = 0; i < c.size() + e; ++i) text += sHead(i, c) + " {\n  b" + std::to_string(i + 1) + "\n}\n";
        return text;
      },
      [](const std::vector<std::string>& c, bool e) {
        std::string text;
        for (size_t i = 0; i < c.size() + e; ++i) {
          text += (i == 0 ? "" : "} ") + sHead(i, c) + " {\n  b" + std::to_string(i + 1) + "\n";
        }
        return text + "}\n";
      },
      [](const std::vector<std::string>& c, bool e) {
        std::string text;
        for (size_t i = 0; i < c.size() + e; ++i) {
          text += (i == 0 ? "" : " ") + sHead(i, c) + " {b" + std::to_string(i + 1) + "}";
        }
        return text + "\n";
      },
      [](const std::vector<std::string>& c, bool e) {
        std::string text;
        for (size_t i = 0; i < c.size() + e; ++i) text += sHead(i, c) + "{b" + std::to_string(i + 1) + "}";
        return text + "\n";
      },
      [](const std::vector<std::string>& c, bool e) {  // the '{' on a line of its own
        std::string text;
        for (size_t i = 0; i < c.size() + e; ++i) {
          text += (i == 0 ? "" : "} ") + sHead(i, c) + "\n{\n  b" + std::to_string(i + 1) + "\n";
        }
        return text + "}\n";
      },
  };
  for (size_t layout = 0; layout < std::size(layouts); ++layout) {
    for (size_t conditions = 1; conditions <= 3; ++conditions) {
      for (const bool withElse : {false, true}) {
        for (size_t trueOne = 0; trueOne <= conditions; ++trueOne) {  // `conditions`: none is true
          std::vector<std::string> texts;
          for (size_t i = 0; i < conditions; ++i) texts.push_back(i == trueOne ? "1 == 1" : "1 == 2");
          const std::string chain = layouts[layout](texts, withElse);
          Statements expected;
          if (trueOne < conditions || withElse) expected.push_back("b" + std::to_string(trueOne + 1));
          for (const bool nested : {false, true}) {
            const std::string contents = nested ? "IF(2 == 2) {\n" + chain + "  n\n}\nELSE {\n  never\n}\nd\n"
                                                : chain + "d\n";
            Statements want = expected;
            if (nested) want.push_back("n");
            want.push_back("d");
            EXPECT_EQ(RunFile(contents), want) << contents;
          }
        }
      }
    }
  }
}

// A line that closes a block and goes on with anything but the next branch of its chain
// ("} ELSE IF(...)", "} b") gives the chain no end the reader could keep to: the file stops
// there, no block of the chain runs, and a later Run goes on after the whole construct.
TEST_F(CommandFileTest, AClosingLineThatGoesOnWithOtherTextStopsTheFile) {
  const char* const contents[] = {
      "IF(1 == 2) {\n a\n} ELSE IF(1 == 1) {\n b\n}\nd\n",
      "IF(1 == 1) {\n a\n} ELSE IF(1 == 1) {\n b\n}\nd\n",
      "IF(1 == 2) {a} b\nd\n",
      "IF(1 == 2) {\n a\n}\nELSE {\n b\n} c\nd\n",
  };
  for (const char* text : contents) {
    console.Take();
    ConsoleInput input("Run\n");
    EXPECT_EQ(RunFile(text), (Statements{"Run", "d"})) << text;
    const std::string said = console.Text();
    EXPECT_NE(said.find("block do not match"), std::string::npos) << text << said;
    EXPECT_NE(said.find("The command file has stopped."), std::string::npos) << text << said;
  }
}

TEST_F(CommandFileTest, LongJoinedCommandsStayWhole) {
  const std::string piece(1500, 'x');
  const Statements ran = RunFile("a=" + piece + "+&\n" + piece + "+&\n" + piece + ";b=1\n");
  EXPECT_EQ(ran, (Statements{"a=" + piece + "+" + piece + "+" + piece, "b=1"}));
}

TEST_F(CommandFileTest, AnInvalidConditionStopsTheFileAfterItsChain) {
  ConsoleInput input("Run\n");
  const Statements ran = RunFile("IF(x==1) {\n a\n}\nELSE {\n b\n}\nc\n");
  EXPECT_EQ(ran, (Statements{"Run", "c"}));
  const std::string said = console.Text();
  EXPECT_NE(said.find("The condition  x==1  cannot be evaluated."), std::string::npos) << said;
  EXPECT_NE(said.find("The command file has stopped."), std::string::npos);
}

// A relation that holds no decidable value (a constant whose number is only an Input value,
// a variable) answers nothing: the file stops there as for a condition that cannot be
// evaluated, and neither branch runs.
TEST_F(CommandFileTest, AnUndecidableConditionStopsTheFile) {
  for (const char* declaration : {"Constant L = 2 m", "Variable q"}) {
    std::string statement = declaration;
    ExecuteStatement(statement.data());
  }
  const struct {
    const char* contents;
    const char* reported;
  } cases[] = {
      {"IF(L > 1) {\n a\n}\nELSE {\n b\n}\nc\n", "L >1"},
      {"IF(q == 0) {\n a\n}\nELSE {\n b\n}\nc\n", "q==0"},
      {"IF(1 == 2) {\n a\n} ELSEIF(q != 0) {\n b\n} ELSE {\n e\n}\nc\n", "q!=0"},
      // Short-circuited parts are not evaluated, so they decide nothing either way.
      {"IF(1 == 2 && q == 0) {\n a\n}\nELSE {\n b\n}\nc\n", nullptr},
  };
  for (const auto& c : cases) {
    console.Take();
    ConsoleInput input("Run\n");
    const Statements ran = RunFile(c.contents);
    if (!c.reported) {
      EXPECT_EQ(ran, (Statements{"b", "c"})) << c.contents;
      continue;
    }
    EXPECT_EQ(ran, (Statements{"Run", "c"})) << c.contents;
    const std::string said = console.Text();
    EXPECT_NE(said.find(std::string("The condition  ") + c.reported + "  cannot be evaluated."), std::string::npos)
        << said;
  }
}

// A branch line that the reader refuses for a character (é, a control byte) is a condition
// that cannot be evaluated: the file stops after the chain, and no block of it runs as plain
// commands.
TEST_F(CommandFileTest, ABranchLineRefusedForItsCharactersStopsTheFileAfterItsChain) {
  const struct {
    const char* contents;
    const char* reported;
  } cases[] = {
      {"IF(1==2) {\n a\n}\nELSEIF(1 == \xC3\xA9) {\n b\n}\nELSE {\n c\n}\nd\n", "1 == \xC3\xA9"},
      {"IF(1 == 1\x01) {\n a\n}\nELSE {\n c\n}\nd\n", "1 == 1\\x01"},
      {"IF(1==2) {\n a\n}\nELSE \xC3\xA9 {\n c\n}\nd\n", "ELSE \xC3\xA9 {"},  // no condition: the line
  };
  for (const auto& c : cases) {
    console.Take();
    ConsoleInput input("Run\n");
    EXPECT_EQ(RunFile(c.contents), (Statements{"Run", "d"})) << c.contents;
    const std::string said = console.Text();
    EXPECT_NE(said.find(std::string("The condition  ") + c.reported + "  cannot be evaluated."), std::string::npos)
        << said;
    EXPECT_NE(said.find("The command file has stopped."), std::string::npos) << said;
  }
}

TEST_F(CommandFileTest, ALineWithAZeroByteStopsTheFileBeforeIt) {
  MessageLog log;
  ConsoleInput input("Run\n");
  EXPECT_EQ(RunFile(std::string("a\nb = 1") + '\0' + "+ 2\nc\n"), (Statements{"a", "Run", "c"}));
  EXPECT_EQ(log.Count("678"), 1u);
}

TEST_F(CommandFileTest, UnmatchedBracesAreReported) {
  ConsoleInput input("Run\n");
  RunFile("IF(1==1) {\n a\n");
  EXPECT_NE(console.Text().find("block do not match"), std::string::npos);
  console.Take();
  ConsoleInput another("Run\n");
  RunFile("IF(1==1) a=1\nb\n");  // no block after the condition
  EXPECT_NE(console.Text().find("block do not match"), std::string::npos);
  EXPECT_EQ(gStatements, (Statements{"Run", "b"}));
}

TEST_F(CommandFileTest, RunAfterReturnGoesOnInsideTheBlocks) {
  StartFile("IF(1==1) {\n IF(2==2) {\n  RETURN\n  a\n }\n b\n}\nELSE {\n never\n}\nc\n");
  EXPECT_EQ(ReadAndExecute(buffer, 0, nullptr, 0), kResultReturn);
  EXPECT_TRUE(gStatements.empty());
  EXPECT_EQ(ResumeRunFile(), kResultDoneNoNumber);
  ReadAndExecute(buffer, 0, nullptr, 0);
  EXPECT_EQ(gStatements, (Statements{"a", "b", "c"}));
}

TEST_F(CommandFileTest, NestedRunKeepsTheRestOfTheLine) {
  folder.Write("inner.txt", "i1\nRETURN\nnever\n");
  EXPECT_EQ(RunFile("Run inner.txt;after\nnext\n"), (Statements{"Run inner.txt", "i1", "after", "next"}));
  // A nested file that returns is closed, and no resumable file is announced.
  EXPECT_EQ(console.Text().find("stopped at RETURN"), std::string::npos);
}

// Counts the open file descriptors of this process.
size_t OpenFileDescriptors() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST_F(CommandFileTest, AFileThatRunsItselfStopsAtTheNestingLimit) {
  MessageLog log;
  folder.Write("rec.txt", "step\nRun rec.txt\nback\n");
  const size_t descriptorsBefore = OpenFileDescriptors();
  const Statements ran = RunFile("Run rec.txt\nafter\n");
  // The files run inside the outer one stop at the limit: the innermost Run is refused
  // with one message, and every level then finishes its own remaining line.
  const size_t levels = kMostNestedFiles;
  Statements expected{"Run rec.txt"};
  for (size_t i = 0; i < levels; ++i) {
    expected.push_back("step");
    expected.push_back("Run rec.txt");
  }
  for (size_t i = 0; i < levels; ++i) expected.push_back("back");
  expected.push_back("after");
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(log.Count("970"), 1u);
  EXPECT_EQ(log.ArgumentsOf("970"), (std::vector<std::string>{"100", "rec.txt"}));
  EXPECT_EQ(CurrentNestingDepth(), 0u);
  EXPECT_EQ(GetLoopState().currentRunFile, nullptr);  // the outer file ended and was closed
  EXPECT_EQ(OpenFileDescriptors(), descriptorsBefore);
}

TEST_F(CommandFileTest, BlocksNestDownToTheLimitAndNoFurther) {
  const struct {
    uint32_t levels;
    Statements statements;
  } cases[] = {
      {kMostNestedBlocks, {"inner", "after"}},
      // One level more: the innermost chain is refused whole and the file stops after it;
      // Run goes on from there.
      {kMostNestedBlocks + 1, {"Run", "after"}},
  };
  for (const auto& c : cases) {
    MessageLog log;
    ConsoleInput input("Run\n");
    std::string contents;
    for (uint32_t k = 0; k < c.levels; ++k) contents += "IF(1==1) {\n";
    contents += "inner\n";
    for (uint32_t k = 0; k < c.levels; ++k) contents += "}\n";
    EXPECT_EQ(RunFile(contents + "after\n"), c.statements) << c.levels;
    const bool refused = c.levels > kMostNestedBlocks;
    EXPECT_EQ(log.Count("677"), refused ? 1u : 0u) << c.levels;
    if (refused) {
      EXPECT_EQ(log.ArgumentsOf("677"), (std::vector<std::string>{std::to_string(kMostNestedBlocks)}));
    }
    EXPECT_EQ(GetLoopState().blockNestingDepth, 0u);
  }
}

TEST_F(CommandFileTest, MacroFilesSubstituteTheirArguments) {
  folder.Write("macro.a", "% skipped\nv = #1# + #2#\nIF(#NUM_ARGS# == 2) {\n  ok = #2#\n}\n");
  GetLoopState().currentRunFile = std::fopen("macro.a", "rb");
  GetLoopState().inputMode = InputMode::kMacroFile;
  static constexpr char kArguments[] = "x\0y";
  EXPECT_EQ(ReadCommand(buffer, 2, kArguments, 0), kResultDone);
  EXPECT_EQ(gStatements, (Statements{"v=x+y", "ok=y"}));
  std::fclose(GetLoopState().currentRunFile);

  gStatements.clear();
  folder.Write("bad.a", "a = #3#\nnever\n");
  GetLoopState().currentRunFile = std::fopen("bad.a", "rb");
  EXPECT_EQ(ReadCommand(buffer, 2, kArguments, 0), kResultFailed);
  EXPECT_TRUE(gStatements.empty());
  EXPECT_EQ(GetLoopState().inputMode, InputMode::kMacroFile);  // a macro's failure is its caller's to handle
}

TEST_F(CommandFileTest, FileNames) {
  folder.Write("sub/cmds.vx", "vx\n");
  folder.Write("sub/cmds.txt", "txt\n");
  folder.Write("d.txt", "d\n");
  std::filesystem::create_directory(folder.path() + "/d");
  const std::string absolute = folder.path() + "/sub/cmds";
  const struct {
    std::string name;
    const char* firstLine;  // null: does not open
  } cases[] = {
      {absolute, "vx"},                         // an absolute path, found with ".vx" first
      {"\"" + absolute + ".txt\"", "txt"},
      {"d", "d"},                               // a folder is no command file
      {"/no/such/file", nullptr},
  };
  for (const auto& c : cases) {
    std::FILE* file = OpenRunFile(c.name.c_str());
    ASSERT_EQ(file != nullptr, c.firstLine != nullptr) << c.name;
    if (!file) continue;
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
    EXPECT_EQ(std::string(line), std::string(c.firstLine) + "\n") << c.name;
    std::fclose(file);
  }
  // Asked for command-file names only, another name is not tried (and not reported).
  console.Take();
  bool namesOnly = true;
  EXPECT_EQ(OpenRunFile("d", &namesOnly), nullptr);
  EXPECT_FALSE(namesOnly);
  EXPECT_EQ(RunCommandFile("x=1", true), kResultNotHandled);
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(RunCommandFile("-x", false), kResultFailed);
  EXPECT_NE(console.Take().find("Unable to open the file -x"), std::string::npos);
}

// A folder named as a command file (with no command file of that name and an extension
// beside it) is said to be a folder, and the file that ran it stops there.
TEST_F(CommandFileTest, RunOfAFolderSaysItIsAFolderAndStops) {
  std::filesystem::create_directory(folder.path() + "/adir");
  StartFile("Run adir\nnever\n");
  EXPECT_EQ(RunCommandFile("adir", false), kResultFailed);
  EXPECT_EQ(GetLoopState().inputMode, InputMode::kConsole);
  const std::string shown = console.Take();
  EXPECT_NE(shown.find("Error: adir  is a folder, not a command file."), std::string::npos) << shown;
  EXPECT_EQ(shown.find("missing or read-protected"), std::string::npos) << shown;
}

}  // namespace
