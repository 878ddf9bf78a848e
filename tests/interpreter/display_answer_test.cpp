// The display check before a graph window: each form of a DISPLAY value is asked where it
// points, and a form the check does not read is left to the programs that use it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interpreter/platform/display.h"
#include "support/served_display.h"
#include "support/test_session.h"

namespace {

const char* Shown(DisplayAnswer answer) {
  switch (answer) {
    case DisplayAnswer::kAnswers: return "answers";
    case DisplayAnswer::kNoAnswer: return "no answer";
    case DisplayAnswer::kUnknownForm: return "unknown form";
  }
  return "?";
}

TEST(DisplayAnswerTest, EachFormIsAskedWhereItPointsWhileServedAndAfter) {
  TemporaryWorkingFolder work;
  std::unique_ptr<ServedDisplay> served[] = {ServedDisplay::AtPath(work.path() + "/x.socket"),
                                             ServedDisplay::AtFreeDisplayNumber(), ServedDisplay::OverLoopback()};
  for (std::unique_ptr<ServedDisplay>& display : served) {
    ASSERT_TRUE(display);
    const std::string name = display->name();
    // The screen number after the display's is no part of where it listens.
    const std::string withScreen = name + ".0";
    EXPECT_STREQ(Shown(AskDisplay(name.c_str())), "answers") << name;
    EXPECT_STREQ(Shown(AskDisplay(withScreen.c_str())), "answers") << withScreen;
    display->Stop();
    EXPECT_STREQ(Shown(AskDisplay(name.c_str())), "no answer") << name;
  }
  const std::string missingSocket = work.path() + "/none.socket";
  const struct {
    const char* display;
    const char* answer;
  } cases[] = {
      {missingSocket.c_str(), "unknown form"},  // a path that names no socket and has no number
      {":47999", "no answer"},                  // no server of that number on this machine
      {"unix:47999.0", "no answer"},
      {":kinetra-test", "unknown form"},
      {"no-colon", "unknown form"},
      {"host::0", "unknown form"},  // DECnet
      {":1.x", "unknown form"},
      {"", "no answer"},
  };
  for (const auto& c : cases) EXPECT_STREQ(Shown(AskDisplay(c.display)), c.answer) << c.display;
}

}  // namespace
