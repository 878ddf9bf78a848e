/*
 * Implements the session-wide commands on the two transcripts, measured in command numbers.
 * ParseLineRange turns text into a range bounded by the last finished command. HasRecordedText and
 * WriteRecordedLines locate a range by the transcript offsets of its first command and of the
 * command after its last, then test or copy the bytes between them. List parses a range and copies
 * the response transcript. Quit, Clear and GetEnvironment act on LoopState and the environment.
 */
#include "interpreter/session/session_commands.h"

#include <string>

#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/file_services.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/environment.h"
#include "interpreter/session/banner.h"
#include "interpreter/session/end_program.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/text/html_text.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/console_transcripts.h"

namespace {

std::string Trimmed(const char* text) {
  // A null text gives an empty string.
  std::string s = text ? SkipBlanks(text) : "";
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// A whole number of decimal digits only (blanks around it allowed); 0 for anything else.
unsigned long ReadWholeNumber(const std::string& text) {
  const std::string t = Trimmed(text.c_str());
  // A sign, a point or any other character gives 0, and so does "0" itself, so a range never
  // starts at 0.
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return 0;
  return TextToWholeNumber(t.c_str());
}

uint32_t LastFinishedCommand() {
  const uint32_t current = GetLoopState().commandNumber;
  // commandNumber is the command now running, so the last finished one is one below it, or 0
  // before any.
  return current > 0 ? current - 1 : 0;
}

std::FILE* TranscriptFile(TranscriptKind kind) {
  const TranscriptState& state = GetTranscriptState();
  return kind == TranscriptKind::kInputLines ? state.inputTranscript : state.responseTranscript;
}

}  // namespace

bool ParseLineRange(const char* text, LineRange* range) {
  const uint32_t last = LastFinishedCommand();
  const std::string t = Trimmed(text);
  if (t.empty()) {
    *range = {1, last};
    return true;
  }
  const size_t colon = t.find(':');
  // Without a colon the whole text is the first number and the range runs to the last finished
  // command; "3:7" gives 3 to 7.
  const unsigned long first = ReadWholeNumber(t.substr(0, colon));
  unsigned long end = colon == std::string::npos ? last : ReadWholeNumber(t.substr(colon + 1));
  // With command 8 running, "2:8" becomes 2 to 7.
  if (end == GetLoopState().commandNumber && end > 0) --end;
  // With 7 commands finished, "5:9" or "6:4" gives message 103.
  if (first == 0 || end == 0 || end < first || end > last) {
    PrintMessage("103", {t.c_str()});
    return false;
  }
  *range = {static_cast<uint32_t>(first), static_cast<uint32_t>(end)};
  return true;
}

bool HasRecordedText(const LineRange& range, TranscriptKind kind) {
  if (!TranscriptFile(kind) || range.last < range.first) return false;
  const bool inputLines = kind == TranscriptKind::kInputLines;
  // The range has text only when the offset of command last+1 lies past that of first; a command
  // that wrote nothing leaves both equal.
  return GetTranscriptOffset(inputLines, range.last + 1) > GetTranscriptOffset(inputLines, range.first);
}

bool WriteRecordedLines(const LineRange& range, std::FILE* target, TranscriptKind kind, bool escapeHtml) {
  std::FILE* file = TranscriptFile(kind);
  // No transcript or an empty range writes nothing and counts as complete.
  if (!file || range.last < range.first) return true;
  const bool inputLines = kind == TranscriptKind::kInputLines;
  const long from = static_cast<long>(GetTranscriptOffset(inputLines, range.first));
  const long to = static_cast<long>(GetTranscriptOffset(inputLines, range.last + 1));
  if (!escapeHtml) {
    // The result reflects only the transcript stream's error state.
    CopyFileRange(file, from, to, target);
    return !std::ferror(file);
  }
  // Read piecewise and written escaped, so that "v>" or ">>" in a response stays text.
  std::fflush(file);
  const long saved = std::ftell(file);
  if (std::fseek(file, from, SEEK_SET) != 0) return false;
  char chunk[512];
  long left = to - from;
  while (left > 0) {
    const size_t want = static_cast<size_t>(left < 512 ? left : 512);
    const size_t got = std::fread(chunk, 1, want, file);
    // A short read ends the loop with bytes left, which makes the result false.
    if (got == 0) break;
    const std::string escaped = EscapeHtml(std::string_view(chunk, got));
    if (target) std::fwrite(escaped.data(), 1, escaped.size(), target);
    left -= static_cast<long>(got);
  }
  std::fseek(file, saved, SEEK_SET);
  return !std::ferror(file) && left == 0;
}

bool ExecuteListCommand(const char* rangeText) {
  const bool haveRange = rangeText && *SkipBlanks(rangeText);
  // Before any command has finished, List without a range shows the banner; with a range,
  // ParseLineRange rejects it since the last finished command is 0.
  if (LastFinishedCommand() == 0 && !haveRange) {
    PrintBanner();
    return true;
  }
  LineRange range;
  if (!ParseLineRange(rangeText, &range)) return false;
  PutConsoleText("\n\n");
  WrapText(nullptr, false);
  WriteRecordedLines(range, nullptr, TranscriptKind::kInputAndResponses);
  return true;
}

uint8_t QuitWithSavePrompt(bool ask) {
  // The question comes only with ask and unsaved work; answering no prints the Save hints and
  // returns 0.
  if (ask && GetLoopState().workspaceModified) {
    PrintLiteralMessage("The workspace contents have not been saved.  Quit anyway?  (Y/N): \\0");
    if (!AskYesNo()) {
      PrintLiteralMessage("Type  SAVE fileName.txt  to save the input lines (for re-running later).\\n");
      PrintLiteralMessage("Type  SAVE fileName.html to save the input and program responses.\\n\\n");
      return 0;
    }
  }
  EndProgram(EndMode::kNormal);
}

uint8_t RestartProgram(const char* keyword, const char* number) {
  // Clear is ignored while a file is being read.
  if (GetLoopState().inputMode != InputMode::kConsole) return 0;
  const std::string text = Trimmed(number);
  // Without a number the program restarts with nothing to replay.
  if (text.empty()) EndProgram(EndMode::kRestart);
  // A number must stand alone: "3x" or "3 4" is refused as a whole.
  const unsigned long n = ReadWholeNumber(text);
  // "0" is refused with message 100 just like "3x".
  if (n == 0) return PrintMessage("100", {keyword, text.c_str()});
  return TruncateTranscriptToCommand(keyword, text.c_str());
}

bool ShowEnvironmentVariable(const char* name) {
  const std::string n = Trimmed(name);
  const char* value = GetEnvironmentValue(n.c_str());
  // Three outcomes: the variable is missing, it is set but empty, or its value is shown.
  if (!value) {
    PutConsoleText("\nThe environment variable ");
    PutConsoleText(n);
    PutConsoleText(" does not exist.\n");
    return false;
  }
  if (!*value) {
    PutConsoleText("\nNo value has been assigned to the environment variable ");
    PutConsoleText(n);
    PutConsoleText("\n");
    return false;
  }
  PutConsoleText("\nValue assigned to the environment variable ");
  PutConsoleText(n);
  PutConsoleText(":  ");
  PutConsoleText(value);
  PutConsoleText("\n\n");
  return true;
}
