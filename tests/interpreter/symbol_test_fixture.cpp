#include "symbol_test_fixture.h"

#include <algorithm>

namespace {

struct RecordedMessage {
  std::string number;
  std::vector<std::string> arguments;
};
std::vector<RecordedMessage> gRecorded;

void Record(const char* number, const char* const* arguments, unsigned count) {
  gRecorded.push_back({number, std::vector<std::string>(arguments, arguments + count)});
}

}  // namespace

bool Printed::Has(const std::string& number) const {
  return std::find(messages.begin(), messages.end(), number) != messages.end();
}

std::vector<std::string> Printed::ArgumentsOf(const std::string& number) const {
  for (size_t i = 0; i < messages.size(); ++i) {
    if (messages[i] == number) return arguments[i];
  }
  return {};
}

Printed CapturePrinted(const std::function<void()>& code) {
  gRecorded.clear();
  const MessageObserver saved = GetMessageState().observer;
  GetMessageState().observer = Record;
  ::testing::internal::CaptureStdout();
  code();
  Printed printed;
  printed.text = ::testing::internal::GetCapturedStdout();
  GetMessageState().observer = saved;
  for (RecordedMessage& m : gRecorded) {
    printed.messages.push_back(m.number);
    printed.arguments.push_back(std::move(m.arguments));
  }
  gRecorded.clear();
  return printed;
}
