// The signal handler on a stack overflow: it runs on a stack of its own, so it can still
// print its text and end the program. A fault inside the handler's guarded work.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>

#include "interpreter/platform/signals.h"

namespace {

void SayCaughtAndExit(int) {
  static constexpr char kText[] = "caught on a stack of its own\n";
  [[maybe_unused]] const ssize_t written = write(2, kText, sizeof kText - 1);
  _exit(7);
}

volatile bool gKeepRecursing = true;

// Recurses until the stack is used up (the volatile buffer keeps every frame).
int UseUpTheStack(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  const int deeper = gKeepRecursing ? UseUpTheStack(depth + 1) : 0;
  return deeper + frame[0];
}

TEST(SignalsDeathTest, TheHandlerRunsAfterAStackOverflow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        InstallSignalHandlers(nullptr, SayCaughtAndExit);
        UseUpTheStack(0);
      },
      ::testing::ExitedWithCode(7), "caught on a stack of its own");
}

void FaultAgain() { std::raise(SIGSEGV); }

// A second fault while the handler writes out the streams ends that work, not the process:
// the handler goes on to its own end.
void GuardedThenExit(int) {
  const bool ran = RunGuardedInSignalHandler(FaultAgain);
  static constexpr char kText[] = "the handler went on\n";
  [[maybe_unused]] const ssize_t written = write(2, kText, sizeof kText - 1);
  _exit(ran ? 8 : 9);
}

TEST(SignalsDeathTest, ASecondFaultInGuardedWorkReturnsToTheHandler) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        InstallSignalHandlers(nullptr, GuardedThenExit);
        std::raise(SIGSEGV);
      },
      ::testing::ExitedWithCode(9), "the handler went on");
}

}  // namespace
