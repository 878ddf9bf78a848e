// The progress of a long run: when it is shown and how often, and that it goes again.
#include "codegen/run/run_progress.h"

#include <gtest/gtest.h>

#include <string>

#include "interpreter/console/console_state.h"
#include "support/test_session.h"

namespace {

double gNow = 0.0;
double Now() { return gNow; }

class RunProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSessionForTest();
    gNow = 100.0;
  }
  void TearDown() override { ResetSessionForTest(); }
  // One look at the clock at the given time.
  void TickAt(RunProgress& progress, double now, double t) {
    gNow = now;
    for (uint32_t i = 0; i < RunProgress::kCallsPerLook; ++i) progress.Tick(t);
  }
  ConsoleCapture console;
};

TEST_F(RunProgressTest, ShownAfterTwoSecondsAFewTimesASecondAndErasedAtTheEnd) {
  GetConsoleState().terminal = 1;
  {
    RunProgress progress("t", 50.0, Now);
    TickAt(progress, 101.0, 1.0);
    TickAt(progress, 101.9, 2.0);
    EXPECT_EQ(console.Text(), "");  // a short run shows nothing
    TickAt(progress, 102.0, 3.0);
    EXPECT_EQ(console.Take(), "\rODE run:  t = 3             of  50");
    TickAt(progress, 102.2, 4.0);  // too soon after the last one
    EXPECT_EQ(console.Text(), "");
    TickAt(progress, 102.25, 12.5);
    EXPECT_EQ(console.Take(), "\rODE run:  t = 12.5          of  50");
  }
  EXPECT_EQ(console.Take(), "\r" + std::string(34, ' ') + "\r");
}

TEST_F(RunProgressTest, NothingOffATerminal) {
  GetConsoleState().terminal = 0;
  {
    RunProgress progress("time", 1.0, Now);
    TickAt(progress, 200.0, 0.5);
  }
  EXPECT_EQ(console.Text(), "");
}

}  // namespace
