/*
 * Collects numbered messages into the innermost live MessageLog by installing Record as the
 * message observer. Logs nest like a stack: each remembers the log active when it was made and
 * restores it on destruction, so nested logs must end in reverse order of creation, and only the
 * outermost one removes the observer.
 */
#include "message_log.h"

#include "interpreter/messages/print_message.h"

namespace {

MessageLog* gActiveLog = nullptr;
std::vector<LoggedMessage>* gActiveMessages = nullptr;

// Copies the count argument strings; messages printed while no log lives are dropped.
void Record(const char* number, const char* const* arguments, unsigned count) {
  if (gActiveMessages) {
    gActiveMessages->push_back({number, std::vector<std::string>(arguments, arguments + count)});
  }
}

}  // namespace

MessageLog::MessageLog() : previous_(gActiveLog) {
  gActiveLog = this;
  gActiveMessages = &messages_;
  GetMessageState().observer = Record;
}

MessageLog::~MessageLog() {
  gActiveLog = previous_;
  gActiveMessages = previous_ ? &previous_->messages_ : nullptr;
  if (!previous_) GetMessageState().observer = nullptr;
}

bool MessageLog::Has(std::string_view number) const { return Count(number) > 0; }

size_t MessageLog::Count(std::string_view number) const {
  size_t n = 0;
  for (const LoggedMessage& m : messages_) n += m.number == number;
  return n;
}

std::vector<std::string> MessageLog::ArgumentsOf(std::string_view number) const {
  for (const LoggedMessage& m : messages_) {
    if (m.number == number) return m.arguments;
  }
  return {};
}
