#include "symbolic/display/console_transcripts.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/file_services.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/session/command_files.h"
#include "interpreter/session/end_program.h"
#include "interpreter/session/scratch_files.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/text/visible_text.h"

namespace {

// Offsets are kept per line number, 1024 to a block.
SegmentedArray MakeOffsetTable() {
  SegmentedArray table;
  table.perBlock = 1024;
  table.elementSize = sizeof(int64_t);
  table.mode = SegmentedArrayMode::kHeap;
  return table;
}

TranscriptState MakeTranscriptState() {
  TranscriptState state;
  state.responseOffsets = MakeOffsetTable();
  state.inputOffsets = MakeOffsetTable();
  return state;
}

TranscriptState gTranscripts = MakeTranscriptState();

// Transcript lines stay short enough to be read back as command-file lines.
constexpr unsigned kTranscriptLineLimit = 2046;
// A response of fewer bytes than this is not set off by a blank line.
constexpr int64_t kShortResponseBytes = 121;

void SetOffset(SegmentedArray& table, uint32_t number, int64_t offset) {
  *static_cast<int64_t*>(SegmentedArrayElementAtGrowing(table, number)) = offset;
}

int64_t GetOffset(const SegmentedArray& table, uint32_t number) {
  const auto* at = static_cast<const int64_t*>(SegmentedArrayElementAt(table, number));
  return at ? *at : 0;
}

int64_t Position(std::FILE* file) { return file ? static_cast<int64_t>(std::ftell(file)) : 0; }

void Seek(std::FILE* file, int64_t offset) {
  if (file) std::fseek(file, static_cast<long>(offset), SEEK_SET);
}

// A line number begins an input line when it has input text of its own: its entry and the
// next one (where writing goes on, after the last number) differ.
bool BeginsInputLine(uint32_t number) {
  return GetTranscriptOffset(true, number + 1) > GetTranscriptOffset(true, number);
}

// The path of a scratch file by its stream.
const char* ScratchPathOf(std::FILE* file) {
  const ScratchState& scratch = GetScratchState();
  for (unsigned i = 0; i < scratch.count && i < kScratchSlots; ++i) {
    if (scratch.entries[i].file == file) return scratch.entries[i].path;
  }
  return "";
}

// A transcript that could not be written (a full disk) is said once: Save and Clear
// read from it.
void CheckTranscriptWrites() {
  for (std::FILE* file : {gTranscripts.inputTranscript, gTranscripts.responseTranscript}) {
    ReportFailedWrites(file, ScratchPathOf(file), &gTranscripts.writeFailureReported);
  }
}

void PutConsoleAndResponse(char c) {
  PutConsoleChar(static_cast<unsigned char>(c));
  if (gTranscripts.responseTranscript) std::fputc(c, gTranscripts.responseTranscript);
}

}  // namespace

TranscriptState& GetTranscriptState() { return gTranscripts; }

void ResetTranscriptState() {
  DestroySegmentedArray(gTranscripts.responseOffsets);
  DestroySegmentedArray(gTranscripts.inputOffsets);
  gTranscripts = MakeTranscriptState();
}

void OpenTranscriptFiles() {
  gTranscripts.inputTranscript = OpenScratchFile(nullptr);
  gTranscripts.responseTranscript = OpenScratchFile(nullptr);
}

std::FILE* GetResponseTranscript() { return gTranscripts.responseTranscript; }

namespace {

// The prompt of PrintPrompt; a number shown again after a line with nothing to run keeps
// that line's text (overwriting is for the text of a failed command).
void ShowPrompt(PromptKind kind, bool advance, bool overwriteGivenBack) {
  LoopState& loop = GetLoopState();
  const Settings& settings = GetSettings();
  std::FILE* response = gTranscripts.responseTranscript;
  std::FILE* input = gTranscripts.inputTranscript;
  CheckTranscriptWrites();
  if (advance) ++loop.commandNumber;
  const uint32_t n = loop.commandNumber;

  unsigned lineEnds;
  if (settings.lineSpacing != 0) {
    lineEnds = settings.lineSpacing;
  } else if (loop.lastPromptKind == PromptKind::kInput && !loop.codeCommandSucceeded) {
    lineEnds = 1;
  } else if (kind == PromptKind::kResponse) {
    const int64_t written = Position(response) - (n > 0 ? GetOffset(gTranscripts.responseOffsets, n - 1) : 0);
    lineEnds = written < kShortResponseBytes ? 1 : 2;
  } else {
    lineEnds = 2;
    loop.codeCommandSucceeded = false;
  }
  for (unsigned i = 1; i < lineEnds; ++i) PutConsoleAndResponse('\n');

  if (n > loop.lastRecordedNumber) {
    gTranscripts.keptNumber = 0;
    SetOffset(gTranscripts.responseOffsets, n, Position(response));
    // Command n's input text runs from entry n to entry n+1, so a number that only shows a
    // response ends the text before it and has none of its own.
    SetOffset(gTranscripts.inputOffsets, n, Position(input));
    if (kind == PromptKind::kInput) {
      if (loop.inputMode == InputMode::kConsole && loop.previousInputMode == InputMode::kConsole) {
        loop.workspaceModified = true;
      }
      loop.previousInputMode = loop.inputMode;
    }
  } else if (overwriteGivenBack) {
    // The number was given back: the new text overwrites the old, the failed command's and
    // not the comments before it.
    const bool kept = gTranscripts.keptNumber == n;
    Seek(response, kept ? gTranscripts.keptResponse : GetOffset(gTranscripts.responseOffsets, n));
    Seek(input, kept ? gTranscripts.keptInput : GetOffset(gTranscripts.inputOffsets, n));
  }

  if (kind == PromptKind::kResponse && loop.lastPromptKind == PromptKind::kInput) WaitForLineStepKey();
  // "\r-> (n) " or "\r   (n) ": a prompt is written for every response, so its number is
  // spelled here rather than through a format.
  char prompt[40] = {'\r'};
  size_t length = 1;
  for (const char c : std::string_view(kind == PromptKind::kInput ? "   (" : "-> (")) prompt[length++] = c;
  char digits[24];
  char* first = digits + sizeof digits;
  for (unsigned long number = static_cast<unsigned long>(n);;) {
    *--first = static_cast<char>('0' + number % 10);
    number /= 10;
    if (number == 0) break;
  }
  for (; first < digits + sizeof digits; ++first) prompt[length++] = *first;
  prompt[length++] = ')';
  prompt[length++] = ' ';
  prompt[length] = '\0';
  // The carriage return is for the console only: the transcript's column is already 0.
  // The console copy waits for what follows it (see SetPendingConsolePrompt).
  SetPendingConsolePrompt(std::string_view(prompt, length));
  if (response) std::fwrite(prompt + 1, 1, length - 1, response);
  gTranscripts.displayColumn = static_cast<uint32_t>(length - 1);
  if (kind == PromptKind::kInput) WaitForLineStepKey();
  loop.lastRecordedNumber = n;
  loop.lastPromptKind = kind;
}

}  // namespace

void PrintPrompt(PromptKind kind, bool advance) { ShowPrompt(kind, advance, true); }

void RepeatInputPrompt() {
  gTranscripts.keptNumber = GetLoopState().commandNumber;
  gTranscripts.keptInput = Position(gTranscripts.inputTranscript);
  gTranscripts.keptResponse = Position(gTranscripts.responseTranscript);
  ShowPrompt(PromptKind::kInput, false, false);
}

void RecordInputLine(std::string_view line, bool echoToConsole) {
  std::FILE* input = gTranscripts.inputTranscript;
  std::FILE* response = gTranscripts.responseTranscript;
  // The transcripts keep the line as it is; the console is shown control bytes escaped,
  // which a terminal would otherwise act on. A tab is only a blank to the command, and the
  // echo shows it as one.
  std::string blanked;
  if (echoToConsole) {
    blanked.assign(line);
    for (char& c : blanked) {
      if (c == '\t') c = ' ';
    }
  }
  const std::string shown = echoToConsole ? MakeVisibleText(blanked) : std::string();
  const bool echoEach = echoToConsole && shown == line;
  if (echoToConsole && !echoEach) {
    PutConsoleText(shown.c_str());
    PutConsoleChar('\n');
  }
  auto put = [&](char c) {
    if (input) std::fputc(c, input);
    if (response) std::fputc(c, response);
    if (echoEach) PutConsoleChar(static_cast<unsigned char>(c));
  };
  const unsigned promptWidth = CountCommandNumberDigits() + 5;
  const size_t firstText = line.find_first_not_of(" \t");
  const bool comment = firstText != std::string_view::npos && line[firstText] == '%';
  unsigned column = promptWidth;
  for (char c : line) {
    if (column >= kTranscriptLineLimit) {
      put('&');
      put('\n');
      for (unsigned i = 0; i < promptWidth; ++i) put(' ');
      column = promptWidth;
      if (comment) {
        put('%');
        ++column;
      }
    }
    put(c);
    ++column;
  }
  put('\n');
  gTranscripts.displayColumn = 0;
}

void WriteResponseText(std::string_view text) {
  for (char c : text) {
    PutConsoleAndResponse(c);
    gTranscripts.displayColumn = c == '\n' ? 0 : gTranscripts.displayColumn + 1;
  }
}

void WaitForLineStepKey() {
  if (GetSettings().lineStepping != kOn || GetLoopState().inputMode == InputMode::kConsole) return;
  PutConsoleText("?\b");
  for (;;) {
    const int key = ReadConsoleKey(false);
    if (key == '\n' || key == '\r') return;
    if (key == 27 || key < 0) {
      PutConsoleText(" \b");
      StopRunFile(false);
      return;
    }
  }
}

uint8_t TruncateTranscriptToCommand(const char* commandWord, const char* numberText) {
  const LoopState& loop = GetLoopState();
  if (loop.inputMode != InputMode::kConsole) return 0;
  const unsigned long wanted = TextToWholeNumber(numberText);
  if (wanted < 1 || wanted >= loop.commandNumber) {
    return PrintMessage("100", {commandWord, numberText ? numberText : ""});
  }
  uint32_t first = static_cast<uint32_t>(wanted);
  while (first < loop.commandNumber && !BeginsInputLine(first)) ++first;
  std::FILE* input = gTranscripts.inputTranscript;
  if (first > 1 && input) {
    // Everything from that line on is blanked, so the replay ends just before it.
    const int64_t from = GetOffset(gTranscripts.inputOffsets, first);
    std::fseek(input, 0, SEEK_END);
    const int64_t end = Position(input);
    Seek(input, from);
    for (int64_t i = from; i < end; ++i) std::fputc(' ', input);
    std::fflush(input);
  }
  EndProgram(first > 1 ? EndMode::kRestartWithReplay : EndMode::kRestart);
}

int64_t GetTranscriptOffset(bool inputLines, uint32_t number) {
  std::FILE* file = inputLines ? gTranscripts.inputTranscript : gTranscripts.responseTranscript;
  if (number > GetLoopState().lastRecordedNumber) {
    if (!file) return 0;
    // Where writing goes on: bytes beyond it are the left-overs of a text overwritten.
    return Position(file);
  }
  return GetOffset(inputLines ? gTranscripts.inputOffsets : gTranscripts.responseOffsets, number);
}

bool ReadTranscriptInputLine(uint32_t number, char* out, size_t size) {
  std::FILE* input = gTranscripts.inputTranscript;
  if (!input || !out || size == 0 || number == 0 || number > GetLoopState().lastRecordedNumber ||
      !BeginsInputLine(number)) {
    return false;
  }
  const int64_t saved = Position(input);
  Seek(input, GetOffset(gTranscripts.inputOffsets, number));
  const bool read = ReadFileLine(out, size, input, true, false, false) != kLineEndOfFile;
  Seek(input, saved);
  if (!read) out[0] = '\0';
  return read;
}

std::vector<std::string> ReadTranscriptInputLines() {
  std::vector<std::string> lines;
  std::FILE* input = gTranscripts.inputTranscript;
  if (!input) return lines;
  std::fflush(input);
  // Bytes beyond where writing goes on are the left-overs of a text written again.
  const int64_t end = Position(input);
  Seek(input, 0);
  std::string line;
  for (int64_t at = 0; at < end; ++at) {
    const int c = std::fgetc(input);
    if (c == EOF) break;
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  Seek(input, end);
  return lines;
}

unsigned CountCommandNumberDigits() {
  unsigned digits = 1;
  for (uint32_t n = GetLoopState().commandNumber; n >= 10; n /= 10) ++digits;
  return digits;
}

ConsoleSize GetConsoleSize() { return {80, 35}; }
