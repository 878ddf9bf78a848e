// Stand-in until the message-file reader lands: prints the number and the arguments.
#include "interpreter/messages/print_message.h"

#include "interpreter/console/console_output.h"

namespace {
MessageState gMessageState;
}

MessageState& GetMessageState() { return gMessageState; }

int PrintMessage(const char* number, std::initializer_list<const char*> arguments) {
  if (gMessageState.quietMessages) return 0;
  if (!number) {
    if (arguments.size() > 0 && *arguments.begin()) PutConsoleText(*arguments.begin());
    return 0;
  }
  PutConsoleText("\nMessage ");
  PutConsoleText(number);
  for (const char* a : arguments) {
    if (!a) break;
    PutConsoleText(" [");
    PutConsoleText(a);
    PutConsoleText("]");
  }
  PutConsoleText("\n");
  return 0;
}

int PrintLiteralMessage(const char* text) { return PrintMessage(nullptr, {text}); }
