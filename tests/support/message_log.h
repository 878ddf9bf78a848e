#pragma once
// Records the numbered messages printed while it lives (numbers and arguments), so tests
// check what was reported independently of the wording in the message file.
#include <string>
#include <string_view>
#include <vector>

struct LoggedMessage {
  std::string number;
  std::vector<std::string> arguments;
};

class MessageLog {
 public:
  MessageLog();
  ~MessageLog();
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  bool Has(std::string_view number) const;
  size_t Count(std::string_view number) const;
  // The arguments of the first message with that number (empty when none).
  std::vector<std::string> ArgumentsOf(std::string_view number) const;
  const std::vector<LoggedMessage>& messages() const { return messages_; }
  void Clear() { messages_.clear(); }

 private:
  std::vector<LoggedMessage> messages_;
  MessageLog* previous_;
};
