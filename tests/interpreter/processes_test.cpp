#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "interpreter/platform/processes.h"
#include "interpreter/platform/signals.h"
#include "interpreter/session/end_program.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/program_services.h"
#include "support/test_session.h"

namespace {

class ProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSessionForTest(); }
  void TearDown() override { ResetSessionForTest(); }
  ConsoleCapture console;
};

TEST(ExitStatusMapping, HighStatusesBecomeNegative) {
  const struct {
    int exitStatus;
    int code;
  } cases[] = {{0, 0}, {3, 3}, {127, 127}, {128, -128}, {254, -2}, {255, -1}};
  for (const auto& c : cases) EXPECT_EQ(MapExitStatus(c.exitStatus << 8), c.code) << c.exitStatus;
  // A death by signal is reported as the shell does (128 + signal), mapped the same way.
  EXPECT_EQ(MapExitStatus(9), 9 - 128);
}

TEST_F(ProcessesTest, SpawnedProgramsReportTheirNegativeCodes) {
  EXPECT_EQ(SpawnProgram(true, "/bin/sh", {"-c", "exit 3"}, "helper"), 0);
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(SpawnProgram(true, "/bin/sh", {"-c", "exit 254"}, "Chartix"), -2);
  EXPECT_NE(console.Take().find("Unable to start or run  Chartix."), std::string::npos);
  // Without waiting, a start that succeeded is 0 whatever the program does later.
  EXPECT_EQ(SpawnProgram(false, "/bin/sh", {"-c", "exit 254"}, "later"), 0);
  wait(nullptr);
}

TEST_F(ProcessesTest, AProgramThatCannotStartIsReported) {
  EXPECT_EQ(SpawnProgram(true, "kinetra-no-such-program", {}, "the viewer"), -1);
  const std::string shown = console.Text();
  EXPECT_NE(shown.find("String from strerror(errnor) =  No such file or directory"), std::string::npos);
  EXPECT_NE(shown.find("Unable to start or run  the viewer."), std::string::npos);
}

TEST_F(ProcessesTest, ArgumentsReachTheProgramUnchangedWithoutAShell) {
  // Blanks, quotes and shell characters in an argument are not interpreted.
  const std::string argument = "a b; echo \"x\" $(false) `y` | z";
  EXPECT_EQ(SpawnProgram(true, "/bin/sh", {"-c", "[ \"$1\" = \"$2\" ] || exit 250", "sh", argument, argument}, "check"),
            0);
  const ProcessResult result = StartProcess({"sh", "-c", "exit 7"}, true);  // found along PATH
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exitCode, 7);
}

TEST_F(ProcessesTest, UserCommandsRunThroughTheShell) {
  TemporaryWorkingFolder folder;
  EXPECT_EQ(RunSystemCommand("echo one > out.txt; echo two >> out.txt"), 0);
  EXPECT_EQ(folder.Read("out.txt"), "one\ntwo\n");
  console.Take();
  EXPECT_EQ(RunSystemCommand("exit 4"), 4);
  EXPECT_NE(console.Take().find("exit 4  ended with a non-zero exit status"), std::string::npos);
  // A directory change by the shell is noted; the program's own directory stays.
  EXPECT_EQ(RunSystemCommand("cd /"), 0);
  EXPECT_NE(console.Take().find("Use  SetWorkingDirectory  for that."), std::string::npos);
  EXPECT_TRUE(folder.Exists("out.txt"));
}

TEST_F(ProcessesTest, SystemCommandsNeedTheConfirmationCodeOnce) {
  TemporaryWorkingFolder folder;
  {
    // A wrong code asks again with new letters; an empty answer cancels.
    ConsoleInput input("XXXX\n\n");
    ConfirmSystemCommand("echo ran > first.txt");
  }
  const std::string asked = console.Take();
  const std::string question = "To confirm you want a system command, enter  ";
  const size_t first = asked.find(question);
  ASSERT_NE(first, std::string::npos);
  const size_t second = asked.find(question, first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(asked.find(question, second + 1), std::string::npos);
  EXPECT_FALSE(folder.Exists("first.txt"));
  EXPECT_FALSE(GetLoopState().systemCommandConfirmed);
  // The code shown is the one to type.
  {
    ConsoleInput input("\n");
    ConfirmSystemCommand("true");
  }
  const std::string prompt = console.Take();
  const size_t at = prompt.find("enter  ") + 7;
  const std::string code = prompt.substr(at, 4);
  ASSERT_EQ(code.size(), 4u);
  for (char c : code) EXPECT_TRUE(c >= 'A' && c <= 'Z') << code;
  GetLoopState().systemCommandConfirmed = true;
  ConfirmSystemCommand("echo ran > second.txt");
  EXPECT_TRUE(folder.Exists("second.txt"));
  EXPECT_EQ(console.Text().find("To confirm"), std::string::npos);
}

// A child that ends with the program is asked to end when a signal ends the program outside
// any wait (in the handler itself).
TEST_F(ProcessesTest, AChildThatEndsWithTheProgramEndsWhenASignalEndsIt) {
  GTEST_FLAG_SET(death_test_style, "fast");
  TemporaryWorkingFolder folder;
  // Not holding the death test's pipe; asked to end, it says so.
  folder.Write("child", "#!/bin/bash\nfor fd in /proc/$$/fd/*; do n=${fd##*/}; if [ $n -gt 2 ] && [ $n -lt 255 ]; then "
                        "eval \"exec $n>&-\"; fi; done\ntrap 'touch \"$PWD/ended\"; kill $!; exit 143' TERM\n"
                        "sleep 60 &\ntouch \"$PWD/started\"\nwait $!\n");
  const std::string child = folder.path() + "/child";
  ASSERT_EQ(std::system(("chmod 700 '" + child + "'").c_str()), 0);
  auto waitFor = [&](const char* name) {
    for (int i = 0; i < 400 && !folder.Exists(name); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return folder.Exists(name);
  };
  EXPECT_EXIT(
      {
        InstallSignalHandlers(OnSignal, OnSignalInHandler);
        const ProcessResult started = StartProcess({child}, false);
        const EndsWithProgramScope ends(started.pid);
        for (int i = 0; i < 400 && !folder.Exists("started"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::raise(SIGTERM);
        std::_Exit(9);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_TRUE(waitFor("ended"));
}

}  // namespace
