/*
 * Captures what a callback prints to standard output and indexes the numbered messages in it, so a
 * test can ask whether a message number appeared and with which bracketed arguments.
 * CapturePrinted fills both text and messages, and Has and ArgumentsOf only read them.
 */
#include "symbol_test_fixture.h"

#include <algorithm>

// Numbered messages appear as "Message NNN [arg] [arg]" on a line of their own.
namespace {
constexpr char kPrefix[] = "Message ";
}

bool Printed::Has(const std::string& number) const {
  return std::find(messages.begin(), messages.end(), number) != messages.end();
}

std::vector<std::string> Printed::ArgumentsOf(const std::string& number) const {
  const std::string start = std::string(kPrefix) + number;
  size_t at = 0;
  while ((at = text.find(start, at)) != std::string::npos) {
    const size_t lineEnd = text.find('\n', at);
    const std::string line = text.substr(at + start.size(), lineEnd - at - start.size());
    // Skips a longer number that begins with the one sought, e.g. "Message 1234" when seeking
    // "123".
    if (!line.empty() && line[0] != ' ') {
      at += start.size();
      continue;
    }
    std::vector<std::string> arguments;
    size_t open = 0;
    while ((open = line.find(" [", open)) != std::string::npos) {
      // An argument ends at the next "] [" or else at the line's last ']'.
      size_t close = line.find("] [", open + 2);
      if (close == std::string::npos) close = line.rfind(']');
      arguments.push_back(line.substr(open + 2, close - open - 2));
      open = close;
    }
    return arguments;
  }
  return {};
}

Printed CapturePrinted(const std::function<void()>& code) {
  ::testing::internal::CaptureStdout();
  code();
  Printed printed;
  printed.text = ::testing::internal::GetCapturedStdout();
  size_t at = 0;
  while ((at = printed.text.find(kPrefix, at)) != std::string::npos) {
    at += sizeof kPrefix - 1;
    // Takes the next three characters as the number, whatever they are.
    printed.messages.push_back(printed.text.substr(at, 3));
  }
  return printed;
}
