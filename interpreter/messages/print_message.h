#pragma once
// Numbered messages. The wording lives in the message file "KtUserMessages.txt"; the code
// names a message by its three-digit number and passes its text arguments. PrintMessage
// always returns 0, the failure code, so a handler can end with "return PrintMessage(...)".
#include <cstdint>
#include <initializer_list>

// number: three digits ("023"), or null to print the first argument as a literal text
// (escapes honoured, argument references not). The argument list ends at its end or at the
// first null entry; a reference to a missing argument prints the missing-argument text.
int PrintMessage(const char* number, std::initializer_list<const char*> arguments = {});
// A literal text with the message escapes (\n, \k, \p, ...).
int PrintLiteralMessage(const char* text);

struct MessageState {
  uint8_t quietMessages = 0;            // while non-zero PrintMessage prints nothing
  bool reportMissingMessageFile = true;
  uint32_t lastBeepCommand = 0;
  uint32_t pendingPause = 0;            // ms to wait before the next command of a file
  bool notice492Shown = false;
};
MessageState& GetMessageState();

// Silences PrintMessage for the duration of one tentative operation.
class QuietMessagesScope {
 public:
  QuietMessagesScope() : saved_(GetMessageState().quietMessages) { GetMessageState().quietMessages = 1; }
  ~QuietMessagesScope() { GetMessageState().quietMessages = saved_; }
  QuietMessagesScope(const QuietMessagesScope&) = delete;
  QuietMessagesScope& operator=(const QuietMessagesScope&) = delete;

 private:
  uint8_t saved_;
};
