/*
 * Tests the console services: yes/no questions and pauses over redirected input and over a
 * pseudo-terminal, line reading with every kind of line end, over-long lines and zero bytes,
 * opening output files with overwrite questions and failure reports, finding program files,
 * changing the working directory, wrapped text, and the terminal status line. Every test is a
 * ConsoleServicesTest, so the session is reset before and after it, it runs in a temporary working
 * folder, and console output is captured. ConsoleInput objects supply the typed text for the scope
 * they live in. Tests that swap the stdin or stdout descriptor restore it before they end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/console_state.h"
#include "interpreter/console/file_services.h"
#include "interpreter/console/program_files.h"
#include "interpreter/console/text_scanning.h"
#include "interpreter/console/working_directory.h"
#include "interpreter/platform/console_io.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "support/message_log.h"
#include "support/test_session.h"

namespace {

// A pseudo-terminal pair, closed on every way out of the test.
struct PseudoTerminal {
  // Both descriptors stay -1 until opened, so the destructor knows what to close.
  int master = -1;
  int terminal = -1;
  PseudoTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    // The terminal side is opened only after grantpt and unlockpt succeed. O_NOCTTY keeps either
    // side from becoming the controlling terminal of the test process.
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (terminal >= 0) close(terminal);
    if (master >= 0) close(master);
  }
  // Copying is deleted so two objects can never close the same descriptors.
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  // Only the terminal side is checked, because it is opened only after the master side succeeded.
  bool Opened() const { return terminal >= 0; }
};

class ConsoleServicesTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps settings and console state changed by one test out of the next
  // one.
  void SetUp() override { ResetSessionForTest(); }
  void TearDown() override { ResetSessionForTest(); }
  TemporaryWorkingFolder folder;
  ConsoleCapture console;
};

TEST_F(ConsoleServicesTest, YesNoQuestionsAndPauses) {
  {
    ConsoleInput input("maybe\n\nyes\n");
    EXPECT_TRUE(AskYesNo());
  }
  // Take returns the captured text and clears it, so each later expectation sees only what its own
  // step wrote.
  const std::string asked = console.Take();
  EXPECT_EQ(asked, "\nEnter Y for YES, N for NO. \nEnter Y for YES, N for NO. ");
  {
    ConsoleInput input("n\n");
    EXPECT_FALSE(AskYesNo());
  }
  console.Take();
  {
    ConsoleInput input("go\n\n");
    // Any typed line, here "go", gives true. The empty line and the end of input give false.
    EXPECT_TRUE(PressEnterToContinue(nullptr));
    EXPECT_FALSE(PressEnterToContinue("\\nWaiting\\t: "));
    EXPECT_FALSE(PressEnterToContinue(nullptr));  // end of input
  }
  // The backslash sequences in the prompt are expanded into a line break and blanks, as the
  // expected text shows.
  EXPECT_EQ(console.Text(), "\nPress Enter to continue. \nWaiting      : \nPress Enter to continue. ");
  // The pause the program takes by itself asks no one at redirected input: the next line is
  // a command, not an answer.
  console.Take();
  {
    ConsoleInput input("y = 3\n");
    PauseForReader(nullptr);
    std::string line;
    EXPECT_TRUE(ReadConsoleAnswer(line, kAnswerLineSize));
    EXPECT_EQ(line, "y = 3");
  }
  EXPECT_EQ(console.Text(), "");
}

// Nobody is left to answer at the end of redirected input: a question ends the session
// there (message 309, exit code 3) instead of taking an answer no one gave, while a pause
// simply returns.
TEST_F(ConsoleServicesTest, AQuestionAtTheEndOfRedirectedInputEndsTheSession) {
  const ConsoleInput input("");
  EXPECT_FALSE(PressEnterToContinue(nullptr));
  // EXPECT_EXIT runs the call in a child process, so the exit with code 3 ends only that child.
  EXPECT_EXIT(AskYesNo(), ::testing::ExitedWithCode(3), "");
  std::string answer;
  EXPECT_EXIT(ReadQuestionAnswer(answer, kAnswerLineSize), ::testing::ExitedWithCode(3), "");
}

TEST_F(ConsoleServicesTest, AtATerminalAYesNoQuestionTakesOneKey) {
  const PseudoTerminal pty;
  ASSERT_TRUE(pty.Opened());
  const int master = pty.master, terminal = pty.terminal;
  // The stdin descriptor is saved here and put back at the end of the test, so later reads use the
  // scripted input again.
  const int savedStdin = GetStdinDescriptor();
  SetStdinDescriptor(terminal);
  // Read as lines, "qy" would be no answer and "n" the answer; read as keys, 'q' is no
  // answer and 'y' the answer, without Enter.
  const char typed[] = "qy\nn\n";
  // Writing to the master side makes the text appear as typed at the terminal before AskYesNo
  // reads a key.
  ASSERT_EQ(write(master, typed, sizeof typed - 1), static_cast<ssize_t>(sizeof typed - 1));
  EXPECT_TRUE(AskYesNo());
  // The echo shows 'q' refused, the prompt asked again, then 'y' taken without waiting for Enter.
  EXPECT_NE(console.Text().find("q\n\nEnter Y for YES, N for NO. y\n"), std::string::npos) << console.Text();
  SetStdinDescriptor(savedStdin);
}

TEST_F(ConsoleServicesTest, OverLongConsoleLinesAreReadAgain) {
  ConsoleInput input(std::string(3000, 'q') + "\nshort line\n");
  char buffer[kCommandLineSize];
  // The 3000-character line is refused whole with a message, and the call returns the next line
  // instead.
  ReadConsoleLine(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "short line");
  EXPECT_NE(console.Text().find("longer than 2047 characters"), std::string::npos);
}

TEST_F(ConsoleServicesTest, CommandLinesFromAPipeAreShownRecordedAndNormalised) {
  ConsoleInput input("x  =  1   % remark\r\n   \n");
  char buffer[kCommandLineSize];
  // The line is echoed as read, and only its normalised form reaches the buffer: the blanks are
  // removed and the remark after '%' is dropped.
  EXPECT_TRUE(ReadConsoleCommand(buffer, sizeof buffer, true, true));
  EXPECT_STREQ(buffer, "x=1");
  // The line of blanks that follows gives false.
  EXPECT_FALSE(ReadConsoleCommand(buffer, sizeof buffer, true, true));
  EXPECT_EQ(console.Text(), "x  =  1   % remark\n   \n");
}

// Lines written on any system: '\n', "\r\n" and a lone '\r' each end one line, in typed
// input and in files alike.
TEST_F(ConsoleServicesTest, EveryKindOfLineEndEndsALine) {
  // In "\n\r" the '\n' ends "lf" and the '\r' ends an empty line; the two are not taken as one
  // line end.
  const std::string text = std::string("cr\rcrlf\r\nlf\n\rafter empty\rlast");
  const std::vector<std::string> lines{"cr", "crlf", "lf", "", "after empty", "last"};
  {
    ConsoleInput input(text);
    std::vector<std::string> typed;
    std::string line;
    while (ReadStdinLine(line, 100, nullptr) == InputStatus::kLine) typed.push_back(line);
    EXPECT_EQ(typed, lines);
  }
  folder.Write("ends.txt", text);
  // The file is opened in binary mode, so the library translates no line ends and ReadFileLine
  // handles each kind itself.
  std::FILE* file = std::fopen("ends.txt", "rb");
  ASSERT_NE(file, nullptr);
  std::vector<std::string> read;
  char buffer[100];
  while (ReadFileLine(buffer, sizeof buffer, file, false, false, false) == kLineRead) read.emplace_back(buffer);
  std::fclose(file);
  EXPECT_EQ(read, lines);
}

TEST_F(ConsoleServicesTest, ALineWithAZeroByteIsRefusedWhole) {
  MessageLog log;
  const std::string bad = std::string("z = x + 1") + '\0' + " + 5";
  {
    // From the console, the line holding the zero byte is dropped and the next line is returned.
    ConsoleInput input(bad + "\nnext\n");
    char buffer[kCommandLineSize];
    ReadConsoleLine(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "next");
  }
  folder.Write("nul.txt", bad + "\nnext\n");
  std::FILE* file = std::fopen("nul.txt", "rb");
  ASSERT_NE(file, nullptr);
  char buffer[kCommandLineSize];
  // From a file, the refused line gives nullptr. The buffer is left non-empty, which tells it
  // apart from the end of the file.
  EXPECT_EQ(ReadLineWithLengthCheck(buffer, sizeof buffer, file), nullptr);
  EXPECT_STRNE(buffer, "");  // not the end of the file
  EXPECT_STREQ(ReadLineWithLengthCheck(buffer, sizeof buffer, file), "next");
  std::fclose(file);
  // Message 678 is logged once for each path, with the zero byte shown as a backslash and a zero.
  ASSERT_EQ(log.Count("678"), 2u);
  EXPECT_EQ(log.ArgumentsOf("678"), (std::vector<std::string>{"z = x + 1\\0 + 5"}));
}

TEST_F(ConsoleServicesTest, OutputFilesAskBeforeOverwriting) {
  folder.Write("old.txt", "kept");
  {
    ConsoleInput input("n\n");
    // Answering "n" gives nullptr and leaves "kept" in the file untouched.
    EXPECT_EQ(OpenOutputFile("old.txt", "w", false, true), nullptr);
  }
  EXPECT_EQ(folder.Read("old.txt"), "kept");
  EXPECT_NE(console.Take().find("The file old.txt exists.  Overwrite it?  (Y/N): "), std::string::npos);
  {
    ConsoleInput input("Y\n");
    // Answering "Y" truncates the file. With the third argument true, the working directory is
    // also reported.
    std::FILE* file = OpenOutputFile("old.txt", "w", true, true);
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  const std::string reported = console.Take();
  EXPECT_NE(reported.find("\nThe current working directory is  " + folder.path() + "\n"), std::string::npos);
  EXPECT_EQ(folder.Read("old.txt"), "");
  // With autoOverwrite at kAll the existing file is opened without a question and nothing is
  // written to the console.
  GetSettings().autoOverwrite = kAll;
  std::FILE* file = OpenOutputFile("old.txt", "w", false, true);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(console.Take(), "");
}

TEST_F(ConsoleServicesTest, FailedOpensAreReportedAndStopTheCommandFile) {
  // In command-file mode, a failed open switches input back to the console, which stops the file.
  GetLoopState().inputMode = InputMode::kCommandFile;
  EXPECT_EQ(OpenOutputFile("no/such/folder/out.txt", "w", false, false), nullptr);
  EXPECT_EQ(GetLoopState().inputMode, InputMode::kConsole);
  const std::string shown = console.Take();
  // The file, its folder and the reason.
  EXPECT_NE(shown.find("Error: Unable to write the file\n       no/such/folder/out.txt\n       in the folder  " +
                       folder.path() + "/no/such/folder  (there is no such folder).\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("The current working directory is"), std::string::npos);
  // What stands in the way is named: a file where the folder should be, a folder or a link
  // that leads nowhere where the file should be (nothing is made through it).
  folder.Write("afile", "");
  std::filesystem::create_directory(folder.path() + "/adir");
  std::filesystem::create_symlink("gone/x", folder.path() + "/dangling");
  // Each case pairs a name with the folder the report should name and the reason it gives.
  const struct {
    const char* name;
    std::string folder;
    const char* reason;
  } cases[] = {
      {"afile/run.1", folder.path() + "/afile", "that is a file, not a folder"},
      {"adir", folder.path(), "it is a folder"},
      {"dangling", folder.path(), "it is a link to gone/x, which does not exist"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpenOutputFile(c.name, "w", false, false), nullptr) << c.name;
    const std::string said = console.Take();
    EXPECT_NE(said.find(std::string("       ") + c.name + "\n       in the folder  " + c.folder + "  (" + c.reason +
                        ").\n"),
              std::string::npos)
        << said;
  }
  // The target of the dangling link must not have been created through the link.
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/gone"));
  // For an absolute path the report differs, and it says nothing about the working directory.
  EXPECT_EQ(OpenOutputFile("/no/such/in.txt", "r", false, false), nullptr);
  const std::string absolute = console.Take();
  EXPECT_NE(absolute.find("File may be missing or read-protected.\n"), std::string::npos);
  EXPECT_EQ(absolute.find("working directory"), std::string::npos);
  // A name with a blank is noted when it is written.
  std::FILE* file = OpenOutputFile("with blank.txt", "w", false, false);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_NE(console.Text().find("The file name  with blank.txt  holds a blank."), std::string::npos);
}

TEST_F(ConsoleServicesTest, ProgramFilesComeFromTheWorkingDirectoryFirst) {
  std::string found;
  // With no local copy, the file is found under the test program folder and reported by its full
  // path.
  std::FILE* file = OpenProgramFileForReading("KtUserMessages.txt", false, false, &found);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(found, std::string(TestProgramFolder()) + "/KtToolbox/KtProgramFiles/KtUserMessages.txt");
  folder.Write("KtToolbox/KtProgramFiles/KtUserMessages.txt", "001 local\n");
  // A copy at the same relative path under the working directory is found first, and its path
  // comes back relative.
  file = OpenProgramFileForReading("KtUserMessages.txt", false, false, &found);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(found, "KtToolbox/KtProgramFiles/KtUserMessages.txt");
  // When the file is in no folder, the message lists the folders that were searched.
  EXPECT_EQ(OpenProgramFile("KtProgramFiles", "Absent.txt", "r", true, nullptr), nullptr);
  EXPECT_NE(console.Text().find("must be in one of the following folders (directories):\n(a) Current working"),
            std::string::npos);
}

TEST_F(ConsoleServicesTest, WorkingDirectoryChanges) {
  folder.Write("sub dir/x.txt", "");
  // An empty argument and a missing folder each return 0 with a message.
  EXPECT_EQ(ChangeWorkingDirectory(""), 0);
  EXPECT_NE(console.Take().find("SetWorkingDirectory  needs an argument"), std::string::npos);
  EXPECT_EQ(ChangeWorkingDirectory("no-such-folder"), 0);
  EXPECT_NE(console.Take().find("no-such-folder  is not a valid value for  SetWorkingDirectory"),
            std::string::npos);
  // A quoted name holding a blank is accepted, and the quotes are not part of the resulting
  // directory.
  EXPECT_EQ(ChangeWorkingDirectory("\"sub dir\""), 1);
  EXPECT_STREQ(GetWorkingDirectory(false), (folder.path() + "/sub dir").c_str());
  EXPECT_TRUE(IsExistingFolder(folder.path().c_str()));
  EXPECT_FALSE(IsExistingFolder("x.txt"));
}

TEST_F(ConsoleServicesTest, WrappedConsoleText) {
  // A null text writes nothing, so the next Take holds only the wrapped text.
  WrapText(nullptr, true);
  // The 85 'a's are broken after column 80. The newline in the text is kept, and "bbb" follows it.
  WrapText((std::string(85, 'a') + "\n" + std::string(3, 'b')).c_str(), true);
  EXPECT_EQ(console.Take(), std::string(80, 'a') + "\n" + std::string(5, 'a') + "\nbbb");
  // With false the text is written unbroken.
  WrapText(std::string(100, 'c').c_str(), false);
  EXPECT_EQ(console.Take(), std::string(100, 'c'));
}

TEST_F(ConsoleServicesTest, SilencedConsole) {
  // kNone silences both plain text and the file-created report.
  GetSettings().screenDisplay = kNone;
  PutConsoleText("hidden");
  PrintFileCreatedAndDirectory("x", "x");
  EXPECT_EQ(console.Text(), "");
}

// The status line of a long run on a terminal: written over itself (a shorter one padded),
// erased before other output, and only at the start of a line.
TEST_F(ConsoleServicesTest, StatusLineOnATerminalIsErasedBeforeOtherOutput) {
  GetConsoleState().terminal = 1;
  PutConsoleText("line\n");
  // "t = 1.5  of  10" has 15 characters. The next status, with 13, is padded with two blanks, and
  // erasing before "next" writes 15 blanks between carriage returns.
  ShowConsoleStatus("t = 1.5  of  10");
  ShowConsoleStatus("t = 2  of  10");
  PutConsoleText("next");
  EXPECT_EQ(console.Take(), "line\n\rt = 1.5  of  10\rt = 2  of  10  \r" + std::string(15, ' ') + "\rnext");
  // After "next" the console is mid-line, so this status is not shown and the clear that follows
  // writes nothing.
  ShowConsoleStatus("in the middle of a line");
  ClearConsoleStatus();
  PutConsoleText("\n");
  ShowConsoleStatus("shown");
  ClearConsoleStatus();
  // The second clear writes nothing, since no status line is left on the screen.
  ClearConsoleStatus();
  EXPECT_EQ(console.Take(), "\n\rshown\r     \r");
  // Not a terminal, or a silenced console: never.
  GetConsoleState().terminal = 0;
  ShowConsoleStatus("redirected");
  GetConsoleState().terminal = 1;
  GetSettings().screenDisplay = kNone;
  ShowConsoleStatus("silenced");
  EXPECT_EQ(console.Text(), "");
}

// A text written whole leaves the console as its characters written one by one do: the
// pending prompt and the status line before it, the line-start state after it.
TEST_F(ConsoleServicesTest, ATextWrittenWholeIsItsCharactersWrittenOneByOne) {
  // The texts cover the empty text, line ends at the start, middle and end, a long line, an
  // embedded zero byte, and control and high bytes.
  const std::vector<std::string> texts = {"", "x", "\n", "ab\n", "a\nb", " + ", std::string(300, 'q') + "\n",
                                          std::string("zero\0byte", 9), "\r\t\x01\xff"};
  for (const std::string& text : texts) {
    // In state, bit 4 leaves the earlier line unfinished, bit 1 shows a status line, bit 2 sets a
    // pending prompt, and state 7 also silences the console.
    for (int state = 0; state < 8; ++state) {
      std::string written[2];
      bool lineStart[2];
      for (int way = 0; way < 2; ++way) {
        // Resetting before each way starts both writes from the same console state.
        ResetSessionForTest();
        ConsoleCapture capture;
        ConsoleState& state0 = GetConsoleState();
        state0.terminal = 1;
        PutConsoleText(state & 4 ? "earlier" : "earlier\n");
        if (state & 1) ShowConsoleStatus("t = 1  of  2");
        if (state & 2) SetPendingConsolePrompt("\r-> (3) ");
        if (state == 7) GetSettings().screenDisplay = kNone;
        if (way == 0) {
          PutConsoleText(text);
        } else {
          // The cast to unsigned char passes bytes such as '\xff' as non-negative values.
          for (char c : text) PutConsoleChar(static_cast<unsigned char>(c));
        }
        written[way] = capture.Take();
        lineStart[way] = state0.atLineStart;
      }
      EXPECT_EQ(written[0], written[1]) << "text of " << text.size() << " bytes, state " << state;
      EXPECT_EQ(lineStart[0], lineStart[1]) << "text of " << text.size() << " bytes, state " << state;
    }
  }
}

// Whether standard output is a terminal is the system's answer for descriptor 1.
TEST_F(ConsoleServicesTest, StandardOutputIsATerminalOnlyOnATerminal) {
  const PseudoTerminal pty;
  ASSERT_TRUE(pty.Opened());
  const int terminal = pty.terminal;
  // O_TMPFILE makes an unnamed regular file in the folder, so stdout can point at something that
  // is not a terminal.
  const int file = open(folder.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
  ASSERT_GE(file, 0);
  // Flushing first keeps output already buffered from going to the pseudo-terminal.
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  dup2(terminal, STDOUT_FILENO);
  const bool onTerminal = StdoutIsTerminal();
  std::FILE* captured = GetConsoleState().output;
  // The console output stream is pointed at stdout for the check and put back at 545, so
  // IsConsoleTerminal sees the redirected descriptor.
  GetConsoleState().output = stdout;
  const bool consoleOnTerminal = IsConsoleTerminal();
  dup2(file, STDOUT_FILENO);
  const bool onFile = StdoutIsTerminal();
  const bool consoleOnFile = IsConsoleTerminal();
  GetConsoleState().output = captured;
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(file);
  // The results are checked only after stdout is restored, so the test framework's own output is
  // not redirected.
  EXPECT_TRUE(onTerminal);
  EXPECT_TRUE(consoleOnTerminal);
  EXPECT_FALSE(onFile);
  EXPECT_FALSE(consoleOnFile);
}

TEST_F(ConsoleServicesTest, FileLinesAndTheirLimits) {
  folder.Write("lines.txt", "abc\r\n1234567\n123456789\nlast");
  std::FILE* file = std::fopen("lines.txt", "r");
  ASSERT_NE(file, nullptr);
  // A nine-byte buffer holds eight characters of text plus the terminator.
  char buffer[9];  // eight characters of text
  EXPECT_EQ(ReadFileLine(buffer, sizeof buffer, file, false, false, false), kLineRead);
  EXPECT_STREQ(buffer, "abc");
  // With the fifth argument true, the line end is kept: "1234567\n" fits in eight characters.
  EXPECT_EQ(ReadFileLine(buffer, sizeof buffer, file, false, true, false), kLineRead);
  EXPECT_STREQ(buffer, "1234567\n");
  // "123456789" does not fit, so its first eight characters come back as a piece, with a note, and
  // the next call returns "9".
  EXPECT_EQ(ReadFileLine(buffer, sizeof buffer, file, true, false, true), kLinePiece);
  EXPECT_STREQ(buffer, "12345678");
  EXPECT_NE(console.Take().find("read in pieces"), std::string::npos);
  EXPECT_EQ(ReadFileLine(buffer, sizeof buffer, file, true, false, false), kLineRead);
  EXPECT_STREQ(buffer, "9");
  // "last" has no line end in the file, and one is added because the fifth argument is true.
  EXPECT_EQ(ReadFileLine(buffer, sizeof buffer, file, false, true, false), kLineRead);
  EXPECT_STREQ(buffer, "last\n");
  // At the end of the file, with the last argument true, the end is reported as an error.
  EXPECT_EQ(ReadFileLine(buffer, sizeof buffer, file, false, false, true), kLineEndOfFile);
  EXPECT_EQ(console.Take(), "\nError: End of file encountered.\n");
  std::fclose(file);

  // Blank pieces of a long line are passed over (a blanked-out transcript reads as blanks).
  folder.Write("long.txt", std::string(30, ' ') + "ab\n" + std::string(30, 'y') + "\nnext\n");
  file = std::fopen("long.txt", "r");
  // The 32-character line is read in pieces of eight. The three all-blank pieces are passed over
  // and the last piece, six blanks and "ab", is returned.
  EXPECT_STREQ(ReadLineWithLengthCheck(buffer, sizeof buffer, file), "      ab");
  // 30 'y's that are not blank are refused with a length message, and the next call moves on to
  // "next".
  EXPECT_EQ(ReadLineWithLengthCheck(buffer, sizeof buffer, file), nullptr);
  EXPECT_NE(console.Take().find("longer than 9 characters"), std::string::npos);
  EXPECT_STREQ(ReadLineWithLengthCheck(buffer, sizeof buffer, file), "next");
  std::fclose(file);
}

TEST_F(ConsoleServicesTest, ClosingBrackets) {
  const char* text = "(a[1)]";
  // The ')' at offset 4 is returned, although the '[' before it is not closed.
  EXPECT_EQ(FindClosingBracketOrReport(text), text + 4);
  const char* quoted = "\"ab\"c";
  // For a quote, the matching quote is found at offset 3.
  EXPECT_EQ(FindClosingBracketOrReport(quoted), quoted + 3);
  EXPECT_EQ(console.Text(), "");
  EXPECT_EQ(FindClosingBracketOrReport("[1, 2"), nullptr);
  EXPECT_NE(console.Text().find("No closing bracket matches the  [  in\n       [1, 2\n"), std::string::npos);
  EXPECT_STREQ(SkipIdentifierChars("ab_1+c"), "+c");
}

TEST_F(ConsoleServicesTest, CopyingARangeOfAFileKeepsItsPosition) {
  folder.Write("t.txt", "one\ntwo\nthree\n");
  std::FILE* file = std::fopen("t.txt", "r");
  std::fseek(file, 2, SEEK_SET);
  // Bytes from offset 4 up to offset 8, "two\n", go to the console when no destination is given.
  CopyFileRange(file, 4, 8, nullptr);
  EXPECT_EQ(console.Text(), "two\n");
  // The read position is put back to 2 after the copy.
  EXPECT_EQ(std::ftell(file), 2);
  std::fclose(file);
}

}  // namespace
