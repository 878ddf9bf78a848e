#pragma once
// Numbered messages. The wording lives in the message file "KtUserMessages.txt" (in
// KtToolbox/KtProgramFiles, found along the program folders and read anew for every
// message); the code names a message by its three-digit number and passes its text
// arguments. PrintMessage always returns 0, the failure code, so a handler can end with
// "return PrintMessage(...)".
//
// Message texts use an escape language: \n newline, \t six blanks, \a beep (once per
// command, when SetBeepSoundOnError is ON), \k stop the running command file, \p=N wait
// N ms (at most 7200; \p=0 the Enter pause), \p+N add N ms to the pause before the next
// command of a file, \p the pause-on-warning rule, \0 end, \& go on with the next file
// line, \i \e \w a newline and 6, 7 or 9 blanks before the next file line, \\ \" \# the
// characters themselves. A plain '"' is dropped. #n# is argument n; #NEWTONIAN# and
// #CMSYMBOL# are the Newtonian frame's name and the centre-of-mass symbol.
#include <cstdint>
#include <initializer_list>

inline constexpr char kMessageFileName[] = "KtUserMessages.txt";

// number: three digits ("023"), or null to print the first argument as a literal text
// (escapes honoured, argument references not). The argument list ends at its end or at the
// first null entry; a reference to a missing argument prints the missing-argument text.
int PrintMessage(const char* number, std::initializer_list<const char*> arguments = {});
// A literal text with the message escapes (\n, \k, \p, ...).
int PrintLiteralMessage(const char* text);

// Prints argument `index` of a message: a missing one as the missing-argument text; the
// internal wrappers AUTOZ(...), AutoExpress(...), AutoZeeV(...) and AutoZeeA(...) reduced
// to their first argument; everything else as it is.
void SubstituteMessageArguments(const char* fileName, const char* number, unsigned index,
                                const char* argument);

// Message 493 with the text's first character (as a one-character text) and the text.
int ReportCharacterMessage(const char* text);
// The refusal of a command line that holds a character a command may not hold (message 600
// with the character at `at`, described, and the line); the first time in a session also
// the note 492. Control bytes are shown escaped.
int ReportCommandCharacter(const char* at, const char* line);
// Any message with a character (as a one-character text) and a second text; a control byte
// in either is shown escaped.
int PrintCharacterMessage(const char* number, char c, const char* text);

// Sees every numbered message that is printed (not those silenced by the quiet flag), with
// its arguments; used by tests to check numbers and arguments independently of the wording.
using MessageObserver = void (*)(const char* number, const char* const* arguments, unsigned count);

struct MessageState {
  uint8_t quietMessages = 0;            // while non-zero PrintMessage prints nothing
  // Every message asked for, printed or silenced, and every expression printed outside one: a
  // step that leaves it as it was printed nothing.
  uint64_t printRequests = 0;
  MessageObserver observer = nullptr;
  bool reportMissingMessageFile = true;
  uint32_t lastBeepCommand = UINT32_MAX;  // command number of the last beep
  uint32_t pendingPause = 0;            // ms to wait before the next command of a file
  bool notice492Shown = false;
  // A replaced word whose notice 030 was given already by the caller that hands it on (the
  // function form of a method): while set, the word is not noted again.
  const char* notedReplacedWord = nullptr;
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
