/*
 * Tests the pieces that run when a session starts and ends: the banner box and its centred lines,
 * dropping a leading PORT= argument, telling data files from command files, the catch-all report
 * for exceptions, opening command files by name and extension, and the signal handler's handling
 * of scratch files and buffered output. The fixture resets the session around each test and
 * captures console output inside a temporary working folder. The death tests run their handler in
 * a child process through EXPECT_EXIT, then check the files the child left in the shared folder.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "interpreter/console/console_output.h"
#include "interpreter/console/console_state.h"
#include "interpreter/platform/signals.h"
#include "interpreter/session/banner.h"
#include "interpreter/session/command_files.h"
#include "interpreter/session/end_program.h"
#include "interpreter/session/scratch_files.h"
#include "interpreter/session/start_session.h"
#include "support/test_session.h"

namespace {

class StartSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSessionForTest(); }
  void TearDown() override { ResetSessionForTest(); }
  TemporaryWorkingFolder folder;
  ConsoleCapture console;
};

// Characters, not bytes: the border block takes three bytes in UTF-8.
size_t CountCharacters(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// Only lines ending in '\n' are kept, so any text after the last newline is dropped.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1) {
    lines.push_back(text.substr(start, at - start));
  }
  return lines;
}

TEST_F(StartSessionTest, BannerBoxIsSeventyNineCharactersWide) {
  PrintBanner();
  const std::vector<std::string> lines = Lines(console.Text());
  // The 13 lines are two blank lines, six box rows (rows 2 and 7 full borders), a blank line,
  // three instruction lines and a rule of 79 dashes.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  const std::string block = "\xE2\x96\x88";
  for (int i = 2; i <= 7; ++i) {
    EXPECT_EQ(CountCharacters(lines[i]), 79u) << i;
    // Two blocks take 6 bytes, so the first and last 6 bytes of each box row are the double
    // border.
    EXPECT_EQ(lines[i].substr(0, 6), block + block) << i;
    EXPECT_EQ(lines[i].substr(lines[i].size() - 6), block + block) << i;
  }
  std::string fullBorder;
  for (int i = 0; i < 79; ++i) fullBorder += block;
  EXPECT_EQ(lines[2], fullBorder);
  EXPECT_EQ(lines[7], fullBorder);
  EXPECT_NE(lines[4].find(" Kinetra Dynamics 6.5: Symbolic solutions for forces and motion. "), std::string::npos);
  // After the date the row holds one blank, then 16 more blanks, then the closing double border.
  EXPECT_EQ(lines[5].substr(lines[5].find("June 9, 2025") + 12), " " + std::string(16, ' ') + block + block);
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "  Type QUIT to end this session.");
  EXPECT_EQ(lines[10], "  Type HELP for a list of commands.");
  EXPECT_EQ(lines[11], "  Type PLOT (or drag-and-drop data file onto Kinetra icon).");
  EXPECT_EQ(lines[12], std::string(79, '-'));
}

TEST_F(StartSessionTest, BannerLinesCentreTheirText) {
  const struct {
    std::string text;
    size_t characters;
  } cases[] = {{"", 79}, {"a", 79}, {"ab", 79}, {std::string(73, 'x'), 79}, {std::string(74, 'x'), 80}};
  for (const auto& c : cases) {
    console.Take();
    PrintBannerLine(c.text.c_str());
    const std::string line = console.Text();
    // The 1 taken off is the newline at the end of the line.
    EXPECT_EQ(CountCharacters(line) - 1, c.characters) << c.text.size();
  }
  console.Take();
  PrintBannerLine("ab");
  const std::string block = "\xE2\x96\x88";
  // For "ab": 4 border blocks + 37 blanks + "ab " + 35 blanks = 79 characters, with the text one
  // place left of centre.
  EXPECT_EQ(console.Text(), block + block + std::string(37, ' ') + "ab " + std::string(35, ' ') + block + block + "\n");
}

// Only a PORT= argument directly after the program name, with a positive number of digits only and
// in either letter case, is removed and noted with "Cannot open Port". PORT=0, an empty number,
// trailing letters or a later position leave the arguments as they were.
TEST_F(StartSessionTest, PortArgumentIsDropped) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> kept;
    bool noted;
  } cases[] = {
      {{"kinetra", "PORT=5", "model.txt"}, {"kinetra", "model.txt"}, true},
      {{"kinetra", "port=12"}, {"kinetra"}, true},
      {{"kinetra", "PORT=0", "model.txt"}, {"kinetra", "PORT=0", "model.txt"}, false},
      {{"kinetra", "PORT=", "x"}, {"kinetra", "PORT=", "x"}, false},
      {{"kinetra", "PORT=5x"}, {"kinetra", "PORT=5x"}, false},
      {{"kinetra", "model.txt", "PORT=5"}, {"kinetra", "model.txt", "PORT=5"}, false},
      {{"kinetra"}, {"kinetra"}, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> storage = c.arguments;
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    console.Take();
    // The array is changed in place, and the null terminator must follow the kept arguments at the
    // new count.
    const int argc = DropPortArgument(static_cast<int>(c.arguments.size()), argv.data());
    ASSERT_EQ(argc, static_cast<int>(c.kept.size()));
    for (int i = 0; i < argc; ++i) EXPECT_STREQ(argv[i], c.kept[i].c_str());
    EXPECT_EQ(argv[argc], nullptr);
    // 1 % size picks the first argument after the program name, or the program name itself when it
    // stands alone.
    EXPECT_EQ(console.Text() == "\nCannot open Port\n\n", c.noted) << c.arguments[1 % c.arguments.size()];
  }
}

// A data file holds only lines of blank-separated numbers, blank lines and % comments, and at
// least one number line. Commas, statements and missing files are refused, and CRLF endings are
// accepted.
TEST_F(StartSessionTest, DataFilesAreNumbersAndComments) {
  const struct {
    const char* contents;
    bool data;
  } cases[] = {
      {"% t x\n0 1\n1 2.5e-3\n", true},
      {"\n\n1\n", true},
      {"% only comments\n", false},
      {"", false},
      {"0 1\nx = 2\n", false},
      {"1, 2\n", false},
      {"Quit\n", false},
      {"1 2\r\n3 4\r\n", true},
  };
  for (const auto& c : cases) {
    folder.Write("f.dat", c.contents);
    EXPECT_EQ(IsDataFile("f.dat"), c.data) << c.contents;
  }
  EXPECT_FALSE(IsDataFile("absent.dat"));
  // Only the first 200 number lines are looked at.
  std::string many;
  // After 200 number lines the rest of the file is not looked at, so the text line that follows
  // does not matter.
  for (int i = 0; i < 200; ++i) many += "1 2\n";
  folder.Write("f.dat", many + "not a number\n");
  EXPECT_TRUE(IsDataFile("f.dat"));
}

// The report waits for Enter only for a reader at a terminal; redirected input is not read.
TEST_F(StartSessionTest, ExceptionsEndInTheCatchAll) {
  // Supplying "\n" as input ensures a report that waits for Enter does not block the test.
  ConsoleInput input("\n");
  // A std::exception's message is printed; any other thrown value gets the general text. Both
  // return 1, and a normal return gives 0.
  EXPECT_EQ(RunGuarded([] { throw std::runtime_error("bad index"); }), 1);
  EXPECT_EQ(console.Take(),
            "\n\n Error: Programming error encountered.\n The exception thrown is: bad index"
            "\n\n Program failed.\n");
  EXPECT_EQ(RunGuarded([] { throw 42; }), 1);
  EXPECT_EQ(console.Take(),
            "\n\n Error: Programming error encountered.\n An unhandled exception was thrown."
            "\n\n Program failed.\n");
  EXPECT_EQ(RunGuarded([] {}), 0);
}

TEST_F(StartSessionTest, CommandFilesAreTriedWithTheirExtensions) {
  folder.Write("a.txt", "x\n");
  folder.Write("a.vx", "x\n");
  folder.Write("b.txt", "x\n");
  folder.Write("c.dat", "x\n");
  folder.Write("_ktTmp.03", "x\n");
  const struct {
    const char* name;
    bool opens;
    bool notice221;
  } cases[] = {{"a", true, false},       {"b", true, false},   {"\"b.txt\"", true, false},
               {"c.dat", true, true},    {"_ktTmp.03", true, false}, {"d", false, false},
               {"-x", false, false}};
  for (const auto& c : cases) {
    console.Take();
    std::FILE* file = OpenRunFile(c.name);
    EXPECT_EQ(file != nullptr, c.opens) << c.name;
    if (file) std::fclose(file);
    EXPECT_EQ(console.Text().find("does not have the extension .txt or .vx") != std::string::npos, c.notice221)
        << c.name;
  }
}

// The handler, in the child, exits with 3, keeps the first two scratch files as transcripts and
// removes the third. The files are checked afterwards in the parent.
TEST(SignalDeathTest, TheHandlerKeepsTheTranscriptsAndRemovesTheRest) {
  GTEST_FLAG_SET(death_test_style, "fast");
  ResetSessionForTest();
  TemporaryWorkingFolder folder;
  ASSERT_NE(OpenScratchFile(nullptr), nullptr);
  ASSERT_NE(OpenScratchFile(nullptr), nullptr);
  ASSERT_NE(OpenScratchFile(nullptr), nullptr);
  EXPECT_EXIT(OnSignalInHandler(SIGSEGV), ::testing::ExitedWithCode(3), "");
  EXPECT_TRUE(folder.Exists("_ktTmp.00"));
  EXPECT_TRUE(folder.Exists("_ktTmp.01"));
  EXPECT_FALSE(folder.Exists("_ktTmp.02"));
  EXPECT_STREQ(SignalText(SIGABRT), "\nError: Signal caught will terminate program.\n");
  EXPECT_STREQ(SignalText(SIGFPE), "\nError: Floating point error.\n");
  EXPECT_STREQ(SignalText(SIGILL), "\nError: Illegal hardware instruction.\n");
  EXPECT_STREQ(SignalText(SIGSEGV), "\nError: Segmentation fault.\n");
  ResetSessionForTest();
}

// A fault ends the session, but what was written before it is not lost in the buffers: the
// console shows the answers computed so far, and so do the transcripts that are kept.
TEST(SignalDeathTest, AFaultWritesOutWhatTheSessionHadWritten) {
  // Console text and the transcript line are written to buffered streams just before the fault, so
  // finding them in the files shows that the handler wrote out the buffers before ending the
  // child.
  GTEST_FLAG_SET(death_test_style, "fast");
  ResetSessionForTest();
  TemporaryWorkingFolder folder;
  std::FILE* transcript = OpenScratchFile(nullptr);
  ASSERT_NE(transcript, nullptr);
  ASSERT_NE(OpenScratchFile(nullptr), nullptr);
  std::FILE* console = std::fopen((folder.path() + "/console.txt").c_str(), "w");
  ASSERT_NE(console, nullptr);
  ConsoleState& state = GetConsoleState();
  std::FILE* saved = state.output;
  EXPECT_EXIT(
      {
        state.output = console;
        InstallSignalHandlers(OnSignal, OnSignalInHandler);
        PutConsoleText("-> (5) b = 2*x\n");
        std::fputs("b = D(a, x)\n", transcript);
        std::raise(SIGSEGV);
      },
      ::testing::ExitedWithCode(3), "");
  state.output = saved;
  std::fclose(console);
  // The handler's own texts go straight to the standard output, after these.
  EXPECT_EQ(folder.Read("console.txt"), "-> (5) b = 2*x\n");
  EXPECT_EQ(folder.Read("_ktTmp.00"), "b = D(a, x)\n");
  std::signal(SIGSEGV, SIG_DFL);
  ResetSessionForTest();
}

}  // namespace
