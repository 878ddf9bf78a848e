#include <gtest/gtest.h>

#include <string>

#include "interpreter/console/console_input.h"
#include "interpreter/console/console_state.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "support/test_session.h"

namespace {

// A small message file of its own in a temporary program folder, found first because
// the working directory is searched before the program folder.
const std::string kTestMessages =
    "% test messages\n"
    "001 Plain #1# and #2#.\\n\n"
    "002 Three: #1#, #2#, #3#.\\n\n"
    "003 Tab\\there, hash \\# quote \\\" dropped\" back\\\\slash \\x #x #12x.\\n\n"
    "004 Cut\\0 not shown\n"
    "005 Joined\\&\n"
    "next line\\n\n"
    "006 Error: first\\e\n"
    "second\\n\n"
    "007 Warning: first\\w\n"
    "second\\n\n"
    "008 Note\\i\n"
    "second\\n\n"
    "009 cm is #CMSYMBOL#.\\n\n"
    "010 Beep\\a.\\n\n"
    "011 Stop\\k here.\\n\n"
    "012 Pending\\p+300 and\\p+200 more.\\n\n"
    "013 \n"
    "014 Wait\\p=0 done.\\N\n"
    "015 Sleep\\p=9000 done.\\n\n"
    "017 Pause\\P done.\\n\n"
    "018 Upper \\N\\Tx\\n\n"
    "168 Stopped, type #1#.\\n\n"
    "200 " + std::string(200, 'x') + "\n" +
    "201 After the long line.\\n\n";

class PrintMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSessionForTest();
    folder.Write("KtToolbox/KtProgramFiles/KtUserMessages.txt", kTestMessages);
  }
  void TearDown() override { ResetSessionForTest(); }
  TemporaryWorkingFolder folder;
  ConsoleCapture console;
  ConsoleInput input{""};

  std::string Print(const char* number, std::initializer_list<const char*> arguments = {}) {
    console.Take();
    EXPECT_EQ(PrintMessage(number, arguments), 0);
    return console.Take();
  }
};

TEST_F(PrintMessageTest, ArgumentsAndEscapes) {
  const struct {
    const char* number;
    std::initializer_list<const char*> arguments;
    const char* shown;
  } cases[] = {
      {"001", {"x", "y"}, "Plain x and y.\n"},
      // The list ends at a null entry; references beyond it print the missing text.
      {"001", {"x", nullptr, "z"}, "Plain x and \n__Missing_KtUserMessages.txt_Message_001_Arg_2__\n.\n"},
      {"002", {"a", "b"}, "Three: a, b, \n__Missing_KtUserMessages.txt_Message_002_Arg_3__\n.\n"},
      // Arguments are printed as they are: no escapes inside them.
      {"001", {"\\n", "#1#"}, "Plain \\n and #1#.\n"},
      {"003", {}, "Tab      here, hash # quote \" dropped back\\slash \\x #x #12x.\n"},
      {"004", {}, "Cut"},
      {"005", {}, "Joinednext line\n"},
      {"006", {}, "Error: first\n       second\n"},
      {"007", {}, "Warning: first\n         second\n"},
      {"008", {}, "Note\n      second\n"},
      {"009", {}, "cm is cm.\n"},
      {"018", {}, "Upper \n      x\n"},
      // Numbers are compared by their first three characters.
      {"0012", {"p", "q"}, "Plain p and q.\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Print(c.number, c.arguments), c.shown) << c.number;
}

// A character message shows the character and the text as typed, but a control byte (ESC
// would start a terminal sequence) or a byte that is no printable UTF-8 character as \xNN.
TEST_F(PrintMessageTest, CharacterMessagesShowControlBytesEscaped) {
  console.Take();
  PrintCharacterMessage("001", '\x1b', "a\x1b[2Jb \xC2\xB5 \xC2\x9B \xFF\x7F");
  EXPECT_EQ(console.Take(), "Plain \\x1B and a\\x1B[2Jb \xC2\xB5 \\xC2\\x9B \\xFF\\x7F.\n");
  PrintCharacterMessage("001", '#', "x#");
  EXPECT_EQ(console.Take(), "Plain # and x#.\n");
}

TEST_F(PrintMessageTest, InternalWrappersAreReducedToTheirFirstArgument) {
  const struct {
    const char* argument;
    const char* shown;
  } cases[] = {
      {"AUTOZ(x+y,z1)", "x+y"},
      {"2*AUTOZ(x+y,z1)", "2*(x+y)"},
      {"f(autoz(a+b, z2))", "f(a+b)"},
      {"AutoExpress(AutoZeeV(u+v,w),N)", "u+v"},
      {"AutoZeeA(a,b)*c", "(a)*c"},
      {"g(AutoZeeV(p(1,2),q),r)", "g(p(1,2),r)"},
      {"AUTOZ(x+y", "AUTOZ(x+y"},
      {"AUTOZ()", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Print("001", {c.argument, "."}), std::string("Plain ") + c.shown + " and ..\n") << c.argument;
  }
}

TEST_F(PrintMessageTest, LiteralTextsHonourEscapesButNotArguments) {
  console.Take();
  PrintLiteralMessage("a\\tb #1# #CMSYMBOL# \"q\" \\n");
  EXPECT_EQ(console.Take(), "a      b #1# #CMSYMBOL# q \n");
  PrintLiteralMessage("x\\iy\\&z\\0w");
  EXPECT_EQ(console.Take(), "x\n      yz");
}

TEST_F(PrintMessageTest, QuietFlagSilencesEverything) {
  {
    QuietMessagesScope quiet;
    EXPECT_EQ(Print("001", {"x", "y"}), "");
    EXPECT_EQ(Print("999"), "");
  }
  EXPECT_EQ(Print("001", {"x", "y"}), "Plain x and y.\n");
}

TEST_F(PrintMessageTest, DefectiveFileTexts) {
  EXPECT_EQ(Print("999"), "\nFile  KtUserMessages.txt  is defective.\nUnable to find message number 999.\n\n");
  EXPECT_EQ(Print("013"), "\nFile  KtUserMessages.txt  is defective.\nMissing the contents of message number 013.\n\n");
  // A line that is too long ends the search: what follows it is not found.
  EXPECT_NE(Print("201").find("Unable to find message number 201"), std::string::npos);
}

TEST_F(PrintMessageTest, MissingFileStopsTheCommandFileQuietlyAndReportsFoldersOnce) {
  TemporaryWorkingFolder empty;
  GetLoopState().homeFolder = "";
  GetLoopState().inputMode = InputMode::kCommandFile;
  const std::string first = Print("001", {"x", "y"});
  EXPECT_NE(first.find("must be in one of the following folders"), std::string::npos);
  EXPECT_NE(first.find("File  KtUserMessages.txt  is missing.\nUnable to find message number 001.\n\n"),
            std::string::npos);
  EXPECT_EQ(first.find("Stopped"), std::string::npos);
  EXPECT_EQ(GetLoopState().inputMode, InputMode::kConsole);
  const std::string second = Print("002");
  EXPECT_EQ(second, "\nFile  KtUserMessages.txt  is missing.\nUnable to find message number 002.\n\n");
}

// SetBeepSoundOnError ON sounds the bell with the first error of a command (and at the \a
// escape), at a terminal only: a file the output goes to gets no BEL.
TEST_F(PrintMessageTest, BeepsOncePerCommand) {
  GetConsoleState().terminal = 1;
  GetSettings().beepSoundOnError = kOn;
  GetLoopState().commandNumber = 4;
  EXPECT_EQ(Print("010"), "Beep\a.\n");
  EXPECT_EQ(Print("010"), "Beep.\n");
  GetLoopState().commandNumber = 5;
  EXPECT_EQ(Print("010"), "Beep\a.\n");
  GetLoopState().commandNumber = 7;
  EXPECT_EQ(Print("006"), "\aError: first\n       second\n");
  EXPECT_EQ(Print("006"), "Error: first\n       second\n");
  EXPECT_EQ(Print("007"), "Warning: first\n         second\n");
  GetLoopState().commandNumber = 8;
  EXPECT_EQ(Print("007"), "Warning: first\n         second\n");  // no error, no bell
  console.Take();
  PrintLiteralMessage("\\k\\nError: literal.\\n");
  EXPECT_EQ(console.Take(), "\a\nError: literal.\n");
  GetSettings().beepSoundOnError = kOff;
  GetLoopState().commandNumber = 9;
  EXPECT_EQ(Print("006"), "Error: first\n       second\n");
  GetSettings().beepSoundOnError = kOn;
  GetConsoleState().terminal = 0;
  GetLoopState().commandNumber = 10;
  EXPECT_EQ(Print("006"), "Error: first\n       second\n");
  EXPECT_EQ(Print("010"), "Beep.\n");
}

TEST_F(PrintMessageTest, StopEscapeEndsTheCommandFileOncePerCommand) {
  EXPECT_EQ(Print("011"), "Stop here.\n");  // at the console nothing stops
  LoopState& loop = GetLoopState();
  loop.commandNumber = 3;
  loop.inputMode = InputMode::kCommandFile;
  EXPECT_EQ(Print("011"), "StopStopped, type Run.\n here.\n");
  EXPECT_EQ(loop.inputMode, InputMode::kConsole);
  loop.inputMode = InputMode::kCommandFile;
  EXPECT_EQ(Print("011"), "Stop here.\n");  // the notice was given for this command already
  EXPECT_EQ(loop.inputMode, InputMode::kConsole);
}

TEST_F(PrintMessageTest, PausesAndPendingPause) {
  EXPECT_EQ(Print("012"), "Pending and more.\n");
  EXPECT_EQ(GetMessageState().pendingPause, 500u);
  // \p=0 is the Enter pause, and \p under SetPauseOnWarning Wait the same pause: both for a
  // reader at a terminal only. This input is redirected, and its next line stays unread.
  ConsoleInput next("x = 1\n");
  EXPECT_EQ(Print("014"), "Wait done.\n");
  std::string line;
  EXPECT_TRUE(ReadConsoleAnswer(line, kAnswerLineSize));
  EXPECT_EQ(line, "x = 1");
  EXPECT_EQ(Print("017"), "Pause done.\n");
  GetSettings().pauseOnWarning = 0;
  EXPECT_EQ(Print("017"), "Pause done.\n");
  EXPECT_EQ(Print("015"), "Sleep done.\n");
}

}  // namespace
