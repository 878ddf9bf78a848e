/*
 * Tests the console prompts and the two transcript files the session keeps: prompts and responses
 * go to the console, each line starting with "\r", and to the response transcript without it,
 * while typed lines also go, bare, to the input transcript. Each test starts from a reset session
 * with freshly opened transcripts and reads a transcript only after flushing its FILE. Covered are
 * blank lines set by response length and by lineSpacing, prompt numbering, a given-back number
 * overwriting its input, per-command offsets, continued long lines, line stepping, truncation that
 * restarts the program, and a failing transcript write.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "interpreter/session/loop_state.h"
#include "interpreter/session/scratch_files.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "support/message_log.h"
#include "support/test_session.h"
#include "symbolic/display/console_transcripts.h"

namespace {

class ConsoleTranscriptsTest : public ::testing::Test {
 protected:
  // Resetting before opening the transcripts means numbering starts again, so each test's first
  // prompt is (1).
  void SetUp() override {
    ResetSessionForTest();
    OpenTranscriptFiles();
  }
  void TearDown() override { ResetSessionForTest(); }

  // The transcript FILE buffers its writes, so without the flush the file read back would lack the
  // latest text.
  std::string InputTranscript() {
    std::fflush(GetTranscriptState().inputTranscript);
    return folder.Read("_ktTmp.00");
  }
  std::string ResponseTranscript() {
    std::fflush(GetTranscriptState().responseTranscript);
    return folder.Read("_ktTmp.01");
  }
  // Mirrors a typed command: the input prompt, then the line recorded to both transcripts.
  void Input(const char* line) {
    PrintPrompt(PromptKind::kInput, true);
    RecordInputLine(line, true);
  }
  void Response(const std::string& text) {
    PrintPrompt(PromptKind::kResponse, true);
    WriteResponseText(text);
  }

  TemporaryWorkingFolder folder;
  ConsoleCapture console;
};

TEST_F(ConsoleTranscriptsTest, PromptsAndTheirLineEnds) {
  Input("x=1");
  Response("x = 1\n");
  Response("y = 2\n");  // a short response is not set off by a blank line
  // At 130 characters this response is wider than the 80-column console, so the next prompt is
  // preceded by a blank line.
  Response(std::string(130, 'z') + "\n");
  Response("w\n");      // after a long one a blank line comes first
  Input("next");
  // Input prompts are indented three spaces where responses show "->", so their numbers line up.
  EXPECT_EQ(console.Text(),
            "\n\r   (1) x=1\n\r-> (2) x = 1\n\r-> (3) y = 2\n\r-> (4) " + std::string(130, 'z') +
                "\n\n\r-> (5) w\n\n\r   (6) next\n");
  EXPECT_EQ(ResponseTranscript(), "\n   (1) x=1\n-> (2) x = 1\n-> (3) y = 2\n-> (4) " + std::string(130, 'z') +
                                      "\n\n-> (5) w\n\n   (6) next\n");
  // The input transcript keeps only the typed text, one line per command, with no prompts or
  // responses.
  EXPECT_EQ(InputTranscript(), "x=1\nnext\n");
  EXPECT_EQ(GetTranscriptState().displayColumn, 0u);
  PrintPrompt(PromptKind::kInput, true);
  // The prompt "   (7) " is seven characters wide, so the column ends at 7.
  EXPECT_EQ(GetTranscriptState().displayColumn, 7u);
}

TEST_F(ConsoleTranscriptsTest, PromptNumbersAreSpelledInFull) {
  // Each prompt as the format "%s (%lu) " spells it, across the counts of digits (numbers
  // rising, so that none is taken for a number given back).
  for (const uint32_t number : {0u, 7u, 98u, 998u, 12345u, 99997u}) {
    for (const PromptKind kind : {PromptKind::kInput, PromptKind::kResponse}) {
      const uint32_t shown = number + (kind == PromptKind::kInput ? 1 : 2);
      // A prompt shows commandNumber + 1, so this sets it to shown. Input shows number + 1 and
      // response number + 2, so numbers keep rising; from 98 they cross from two digits (99) to
      // three (100).
      GetLoopState().commandNumber = shown - 1;
      const std::string before = ResponseTranscript();
      PrintPrompt(kind, true);
      char expected[40];
      std::snprintf(expected, sizeof expected, "%s (%lu) ", kind == PromptKind::kInput ? "  " : "->",
                    static_cast<unsigned long>(shown));
      // Compares only what this prompt wrote, after any blank lines put before it.
      const std::string written = ResponseTranscript().substr(before.size());
      EXPECT_EQ(written.substr(written.find_first_not_of('\n')), expected) << number;
      // The column is the prompt's printed width; "-> (100) " puts it at 9.
      EXPECT_EQ(GetTranscriptState().displayColumn, std::strlen(expected)) << number;
    }
  }
}

TEST_F(ConsoleTranscriptsTest, LineSpacingSetsTheLineEnds) {
  // With spacing 1 no blank line comes before a prompt, even after a 200-character response.
  GetSettings().lineSpacing = 1;
  Input("a");
  Response(std::string(200, 'r') + "\n");
  Input("b");
  EXPECT_EQ(console.Text(), "\r   (1) a\n\r-> (2) " + std::string(200, 'r') + "\n\r   (3) b\n");
  // Spacing 3 puts two blank lines before the next prompt, as the ending checked below shows.
  GetSettings().lineSpacing = 3;
  Input("c");
  const std::string shown = console.Text();
  const std::string ending = "b\n\n\n\r   (4) c\n";
  EXPECT_EQ(shown.substr(shown.size() - ending.size()), ending);
}

TEST_F(ConsoleTranscriptsTest, AGivenBackNumberOverwritesItsText) {
  Input("first");
  Input("a failed command");
  // Giving back number 2 lets "ok" take it: its text replaces the failed command's in both
  // transcripts.
  --GetLoopState().commandNumber;
  Input("ok");
  Response("shown\n");
  EXPECT_EQ(InputTranscript().substr(0, 9), "first\nok\n");
  EXPECT_EQ(ResponseTranscript().substr(0, 33), "\n   (1) first\n   (2) ok\n-> (3) sh");
  char line[64];
  ASSERT_TRUE(ReadTranscriptInputLine(2, line, sizeof line));
  EXPECT_STREQ(line, "ok");
  ASSERT_TRUE(ReadTranscriptInputLine(1, line, sizeof line));
  EXPECT_STREQ(line, "first");
  // Number 3 is shown only by a response, so there is no input line to read.
  EXPECT_FALSE(ReadTranscriptInputLine(3, line, sizeof line));  // a response line
  EXPECT_FALSE(ReadTranscriptInputLine(9, line, sizeof line));
  // Reading leaves the transcript where it was.
  Input("after");
  EXPECT_EQ(InputTranscript().substr(0, 15), "first\nok\nafter\n");
}

// Command n's input text runs from entry n to entry n+1: a number that only shows a
// response has none, and the input line before it ends at it.
TEST_F(ConsoleTranscriptsTest, ANumberWithOnlyAResponseHasNoInputText) {
  Input("x = 1");
  Response("x = 1\n");
  Input("y = x^2");
  Response("y = x^2\n");
  Response("z = 2\n");
  Input("w = 3");
  const std::string input = InputTranscript();
  // Slices the input transcript from entry first's offset up to entry last + 1's. A response-only
  // number has the same offset as the next entry, so text(2, 2) is empty.
  auto text = [&](uint32_t first, uint32_t last) {
    const int64_t from = GetTranscriptOffset(true, first);
    return input.substr(static_cast<size_t>(from), static_cast<size_t>(GetTranscriptOffset(true, last + 1) - from));
  };
  EXPECT_EQ(text(1, 1), "x = 1\n");
  EXPECT_EQ(text(2, 2), "");
  EXPECT_EQ(text(3, 3), "y = x^2\n");
  EXPECT_EQ(text(4, 5), "");
  EXPECT_EQ(text(1, 3), "x = 1\ny = x^2\n");
  EXPECT_EQ(text(4, 6), "w = 3\n");
  char line[64];
  EXPECT_FALSE(ReadTranscriptInputLine(5, line, sizeof line));
  ASSERT_TRUE(ReadTranscriptInputLine(6, line, sizeof line));
  EXPECT_STREQ(line, "w = 3");
}

TEST_F(ConsoleTranscriptsTest, LongLinesContinueWithAnAmpersand) {
  // The next prompt is (42): three spaces, "(42)" and a space make seven characters.
  GetLoopState().commandNumber = 41;  // prompt width 7 for two digits
  Input(std::string(3000, 'a').c_str());
  // A line and its prompt take 2046 characters before the "&". Here 2039 a's, then a continuation
  // indented seven spaces holds the other 961.
  const std::string expected = std::string(2046 - 7, 'a') + "&\n" + std::string(7, ' ') +
                               std::string(3000 - (2046 - 7), 'a') + "\n";
  EXPECT_EQ(InputTranscript(), expected);
  const std::string comment = "% " + std::string(2500, 'c');
  Input(comment.c_str());
  const std::string transcript = InputTranscript().substr(expected.size());
  // A continued comment line starts again with "%" after the indent, so the continuation is still
  // a comment.
  EXPECT_EQ(transcript.substr(2046 - 7, 2 + 7 + 1), "&\n       %");
}

TEST_F(ConsoleTranscriptsTest, CommandNumberDigits) {
  const struct {
    uint32_t number;
    unsigned digits;
  } cases[] = {{0, 1}, {1, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {12345, 5}};
  for (const auto& c : cases) {
    GetLoopState().commandNumber = c.number;
    // Counts the digits of the number itself; 0 counts as one digit.
    EXPECT_EQ(CountCommandNumberDigits(), c.digits) << c.number;
  }
  EXPECT_EQ(GetConsoleSize().columns, 80u);
  EXPECT_EQ(GetConsoleSize().rows, 35u);
}

TEST_F(ConsoleTranscriptsTest, LineSteppingWaitsForEnterAndEscapeStops) {
  // Line stepping pauses only while input comes from a command file.
  GetSettings().lineStepping = kOn;
  GetLoopState().inputMode = InputMode::kCommandFile;
  {
    ConsoleInput input("\n");
    WaitForLineStepKey();
  }
  // Enter prints "?", backs over it and leaves the command file running.
  EXPECT_EQ(console.Take(), "?\b");
  EXPECT_EQ(GetLoopState().inputMode, InputMode::kCommandFile);
  {
    ConsoleInput input("\x1b\n");
    WaitForLineStepKey();
  }
  // Escape returns input to the console, ending the command file.
  EXPECT_EQ(GetLoopState().inputMode, InputMode::kConsole);
  EXPECT_EQ(console.Take().substr(0, 4), "?\b \b");
  // At the console nothing waits.
  WaitForLineStepKey();
  EXPECT_EQ(console.Text(), "");
}

TEST_F(ConsoleTranscriptsTest, TruncationRefusesBadNumbers) {
  Input("a");
  Input("b");
  Input("Clear 9");
  // The commands are numbered 1 to 3. Each of these is refused with a message quoting the word and
  // the text: a non-number, trailing letters, a sign, empty text, 0, or a number from the current
  // command 3 upward.
  for (const char* number : {"0", "3", "9", "x", "2x", "-1", ""}) {
    console.Take();
    EXPECT_EQ(TruncateTranscriptToCommand("Clear", number), 0) << number;
    EXPECT_NE(console.Text().find("Clear  " + std::string(number) + "  needs a whole number"), std::string::npos)
        << number;
  }
  // Inside a command file the call returns 0 and prints nothing.
  GetLoopState().inputMode = InputMode::kCommandFile;
  console.Take();
  EXPECT_EQ(TruncateTranscriptToCommand("Clear", "1"), 0);
  EXPECT_EQ(console.Text(), "");
}

TEST_F(ConsoleTranscriptsTest, TruncationRestartsReplayingTheLinesBefore) {
  // The fast style runs the exiting statement in a forked child, leaving the transcripts this test
  // wrote in place.
  GTEST_FLAG_SET(death_test_style, "fast");
  // The restarted program is a recorder that keeps its arguments and the replay file.
  folder.Write("recorder.sh",
               "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\ncp \"$1\" replay.txt\nexit 3\n");
  chmod((folder.path() + "/recorder.sh").c_str(), 0700);
  const std::string recorder = folder.path() + "/recorder.sh";
  // The truncation restarts the program at executablePath, so the recorder runs in its place.
  GetLoopState().executablePath = recorder.c_str();
  Input("a=1");
  Response("a = 1\n");
  Input("b=2");
  Input("c=3");
  Input("Clear 2");
  // Line 2 is a response: the replay keeps what came before input line 3. The recorder
  // takes the program's place, so its exit status is the process's.
  EXPECT_EXIT(TruncateTranscriptToCommand("Clear", "2"), ::testing::ExitedWithCode(3), "");
  // The restart gets the input transcript's path and the word in capitals.
  EXPECT_EQ(folder.Read("args.txt"), folder.path() + "/_ktTmp.00\nCLEAR\n");
  const std::string replay = folder.Read("replay.txt");
  EXPECT_EQ(replay.substr(0, 4), "a=1\n");
  EXPECT_EQ(replay.find_first_not_of(' ', 4), std::string::npos);
  // The replay keeps "a=1\n" and has every later character, line ends included, turned to a space,
  // so it keeps the transcript's full length.
  EXPECT_EQ(replay.size(), std::string("a=1\nb=2\nc=3\nClear 2\n").size());
}

TEST_F(ConsoleTranscriptsTest, AFailedTranscriptWriteIsReportedOnce) {
  MessageLog log;
  TranscriptState& state = GetTranscriptState();
  // The device itself (opened where it is): on a machine where it is not, a write would not fail.
  struct stat device {};
  // Checks that /dev/full exists and is a character device, on which every write fails.
  ASSERT_TRUE(stat("/dev/full", &device) == 0 && S_ISCHR(device.st_mode));
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* kept = state.responseTranscript;
  state.responseTranscript = full;  // every write fails as on a full disk
  for (int k = 0; k < 3; ++k) {
    Input("x = 1");
    Response(std::string(5000, 'r') + "\n");  // more than one buffer
  }
  // Three rounds of failed writes raise message 972 only once.
  EXPECT_EQ(log.Count("972"), 1u);
  // Restores the real transcript before closing the device, so later writes do not use the closed
  // FILE.
  state.responseTranscript = kept;
  std::fclose(full);
}

}  // namespace
