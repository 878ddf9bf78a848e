#include "interpreter/session/run_file_reader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/commands/nesting_depth.h"
#include "interpreter/console/console_input.h"
#include "interpreter/console/file_services.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/session/command_file_state.h"
#include "interpreter/session/command_files.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/run_file_arguments.h"
#include "interpreter/session/run_file_blocks.h"
#include "interpreter/session/run_file_conditions.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/console_transcripts.h"

namespace {

// The position of the '{' that matches the line's last character '}', or -1 when that
// '}' has no match on the line (quoted strings are skipped).
long MatchingOpenBrace(const char* line, size_t last) {
  std::vector<size_t> opens;
  for (size_t i = 0; i < last; ++i) {
    if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) {
      const char* close = std::strchr(line + i + 1, '"');
      if (!close || static_cast<size_t>(close - line) >= last) break;
      i = static_cast<size_t>(close - line);
    } else if (line[i] == '{') {
      opens.push_back(i);
    } else if (line[i] == '}' && !opens.empty()) {
      opens.pop_back();
    }
  }
  return opens.empty() ? -1 : static_cast<long>(opens.back());
}

// The position of the line's first '}' that no '{' before it on the line matches, or -1
// (quoted strings are skipped).
long FirstUnmatchedCloseBrace(const char* line) {
  size_t depth = 0;
  for (size_t i = 0; line[i] != '\0'; ++i) {
    if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) {
      const char* close = std::strchr(line + i + 1, '"');
      if (!close) break;
      i = static_cast<size_t>(close - line);
    } else if (line[i] == '{') {
      ++depth;
    } else if (line[i] == '}') {
      if (depth == 0) return static_cast<long>(i);
      --depth;
    }
  }
  return -1;
}

// Whether a line as written ends, before any comment, with a blank and the continuation '&':
// the blank separates the words that meet across the line end ("Variable &" then "qq"),
// though normalising drops a blank before an operator character.
bool ContinuesAfterBlank(const char* line) {
  const char* last = nullptr;
  bool quoted = false;
  for (const char* p = line; *p; ++p) {
    if (*p == '"' && (p == line || p[-1] != '\\')) {
      quoted = !quoted;
    } else if (!quoted && *p == '%') {
      break;
    }
    if (*p != ' ' && *p != '\t' && *p != '\r') last = p;
  }
  return last && *last == '&' && last > line && (last[-1] == ' ' || last[-1] == '\t');
}

// The condition of a branch line as written, its characters outside the printable ones shown
// by their codes, for the report of a line that cannot be run.
std::string ConditionAsWritten(const std::string& line) {
  const size_t open = line.find('(');
  const size_t close = line.rfind(')');
  std::string condition = line;
  if (open != std::string::npos) {
    const size_t length = close != std::string::npos && close > open ? close - open - 1 : std::string::npos;
    condition = line.substr(open + 1, length);
  }
  std::string shown;
  for (const char c : condition) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", u);
      shown += code;
    } else {
      shown += c;
    }
  }
  return shown;
}

// The branch word a line begins with as written, blanks before its parenthesis or brace
// allowed, whatever follows.
BranchWord BranchWordAsWritten(const std::string& line) {
  std::string packed;
  for (const char c : line) {
    if (c != ' ' && c != '\t') packed += c;
  }
  const char* text = packed.c_str();
  if (CompareNoCaseN(text, "IF(", 3) == 0) return BranchWord::kIf;
  if (CompareNoCaseN(text, "ELSEIF(", 7) == 0) return BranchWord::kElseIf;
  if (CompareNoCaseN(text, "ELSE", 4) == 0 && !(IsLetterOrDigit(static_cast<unsigned char>(text[4])) || text[4] == '_')) {
    return BranchWord::kElse;
  }
  return BranchWord::kNone;
}

class LogicalCommandReader {
 public:
  LogicalCommandReader(char* buffer, std::FILE* file, uint32_t count, const char* arguments, long* stop,
                       std::string* heap)
      : buffer_(buffer), file_(file), count_(count), arguments_(arguments), stop_(stop), heap_(heap),
        state_(GetCommandFileState()) {
    const LoopState& loop = GetLoopState();
    commandFile_ = !arguments && loop.inputMode == InputMode::kCommandFile;
    echo_ = commandFile_ && file == loop.currentRunFile;
  }

  char* Read();

 private:
  bool PendingBlock();
  char* Join(const std::vector<std::string>& pieces, const char* last);
  char* Conditional(char* command, size_t keywordLength, long commandStart);
  char* Else(long commandStart);
  char* BeginBlock(long start, long stop);
  char* Empty();
  char* Fail();
  char* Malformed(long commandStart);
  char* RefusedBranch(BranchWord word, const std::string& line, long lineStart);
  void ForgetFile();
  // NormalizeCommandLine on the buffer, noting whether it stopped the running file.
  bool Normalize() {
    const InputMode before = GetLoopState().inputMode;
    const bool kept = NormalizeCommandLine(buffer_, kCommandLineSize);
    stoppedWhileNormalizing_ = before != InputMode::kConsole && GetLoopState().inputMode == InputMode::kConsole;
    return kept;
  }
  bool StoppedWhileNormalizing() const { return stoppedWhileNormalizing_; }

  char* buffer_;
  std::FILE* file_;
  uint32_t count_;
  const char* arguments_;
  long* stop_;
  std::string* heap_;
  CommandFileState& state_;
  bool commandFile_ = false;  // read as a command file (a message may have stopped it since)
  bool echo_ = false;
  size_t active_ = 0;     // open blocks that a live read of this file is running
  long afterCommand_ = 0;  // the position after the logical command
  bool stoppedWhileNormalizing_ = false;
};

char* LogicalCommandReader::Read() {
  if (PendingBlock()) {
    // The position is already inside that block: only the loop's level is missing.
    std::memcpy(buffer_, kBlockBeginsCommand, sizeof kBlockBeginsCommand);
    return buffer_;
  }
  const long here = std::ftell(file_);
  const bool chainOpen = state_.chainFile == file_ && state_.chainPosition == here;
  state_.chainFile = nullptr;
  state_.chainPosition = -1;

  std::vector<std::string> pieces;  // earlier physical lines of this command
  long commandStart = here;
  bool endOfFile = false;
  for (;;) {
    const long lineStart = std::ftell(file_);
    if (!ReadLineWithLengthCheck(buffer_, kCommandLineSize, file_)) {
      if (buffer_[0] != '\0') return Fail();  // an over-long line, reported
      if (pieces.empty()) {
        ForgetFile();
        return nullptr;
      }
      endOfFile = true;  // the file's last line ended with '&': what was read is the command
      break;
    }
    bool blankBeforeContinuation = false;
    // A branch line refused for its characters is a condition that cannot be read: its block
    // must not run as plain commands.
    auto refusedBranch = [&](const std::string& written) {
      if (!pieces.empty()) return BranchWord::kNone;
      const BranchWord word = BranchWordAsWritten(written);
      return word == BranchWord::kIf || chainOpen ? word : BranchWord::kNone;
    };
    if (arguments_) {
      if (buffer_[0] == '%') continue;
      if (!SubstituteRunFileArguments(buffer_, kCommandLineSize, count_, arguments_)) return Fail();
      const std::string written(buffer_);
      blankBeforeContinuation = ContinuesAfterBlank(buffer_);
      if (!Normalize()) {
        if (StoppedWhileNormalizing()) return Fail();
        if (const BranchWord word = refusedBranch(written); word != BranchWord::kNone) {
          return RefusedBranch(word, written, lineStart);
        }
        continue;
      }
    } else if (echo_) {
      StripLeadingBlanks(buffer_);
      if (buffer_[0] != '\0') {
        if (pieces.empty()) {
          RecordInputLine(buffer_, true);
        } else {
          std::string indented(CountCommandNumberDigits() + 6, ' ');
          RecordInputLine(indented.append(buffer_), true);
        }
      }
      const std::string written(buffer_);
      blankBeforeContinuation = ContinuesAfterBlank(buffer_);
      if (!Normalize()) {
        // A report that stops the file (a #NEWTONIAN# without a Newtonian frame) ends the
        // reading here: the next line waits for a later Run.
        if (StoppedWhileNormalizing()) return Fail();
        if (const BranchWord word = refusedBranch(written); word != BranchWord::kNone) {
          return RefusedBranch(word, written, lineStart);
        }
        // Nothing to run: the next line comes under the same number.
        if (pieces.empty()) RepeatInputPrompt();
        continue;
      }
      // A comment is nothing to run either (an open IF chain stays open across it). It stays
      // in the transcripts, as a comment typed at the console does, and so reaches the
      // programs the session writes.
      if (buffer_[0] == '%' && pieces.empty()) {
        RepeatInputPrompt();
        continue;
      }
    }
    if (buffer_[0] == '%') {
      if (!pieces.empty()) continue;  // a comment between continuation lines
      if (chainOpen) {
        // A comment between the branches of a chain keeps it open.
        state_.chainFile = file_;
        state_.chainPosition = std::ftell(file_);
      }
      return buffer_;
    }
    if (pieces.empty()) commandStart = lineStart;
    char* last = GetLastChar(buffer_);
    if (*stop_ != 0 && last && *last == '}') {
      // The '}' that closes the block being run (a '}' matched on its own line, as in
      // x{1:3}, is part of the command).
      const long open = MatchingOpenBrace(buffer_, static_cast<size_t>(last - buffer_));
      if (open <= 0) {
        *last = '\0';
        if (open == 0) std::memmove(buffer_, buffer_ + 1, std::strlen(buffer_));
        std::fseek(file_, *stop_, SEEK_SET);
        break;
      }
    }
    if (*stop_ != 0 && last) {
      // "} ELSE {", "} ELSEIF(...) {" or a one-line chain: the '}' closes the running block
      // and the branches after it are the ones the chain skips. What stands before the '}'
      // is the block's last command.
      const long close = FirstUnmatchedCloseBrace(buffer_);
      if (close >= 0 && buffer_ + close < last && ClassifyBranchText(buffer_ + close + 1) != BranchWord::kNone) {
        buffer_[close] = '\0';
        if (char* end = GetLastChar(buffer_)) end[1] = '\0';
        std::fseek(file_, *stop_, SEEK_SET);
        break;
      }
    }
    if (last && *last == '&') {
      // The blank written before the '&' stays after a name, a number or a closing bracket:
      // "Help &" and "Quit" are Help Quit, not HelpQuit. After ']' a blank always stands.
      const unsigned char before = last > buffer_ ? static_cast<unsigned char>(last[-1]) : 0;
      const bool keepBlank = before == ']' || (blankBeforeContinuation && (IsLetterOrDigit(before) || before == '_' ||
                                                                             before == ')' || before == '\'' ||
                                                                             before == '"'));
      *last = keepBlank ? ' ' : '\0';
      pieces.emplace_back(buffer_);
      continue;
    }
    break;
  }
  afterCommand_ = std::ftell(file_);
  char* command = Join(pieces, endOfFile ? "" : buffer_);

  // The next branch of a chain written on the line of the '}' before it is read from
  // just after that '}'.
  if (chainOpen) {
    while (*command == ' ' || *command == '\t') ++command;
  }
  const BranchWord word = ClassifyBranchCommand(command);
  if (word == BranchWord::kIf) return Conditional(command, 3, commandStart);
  if (chainOpen && word == BranchWord::kElseIf) return Conditional(command, 7, commandStart);
  if (chainOpen && word == BranchWord::kElse) return Else(commandStart);
  return command;
}

// After a RETURN inside blocks, a resumed read goes back into those blocks one level at a
// time. Also forgets blocks that have ended.
bool LogicalCommandReader::PendingBlock() {
  std::vector<OpenBlock>& blocks = state_.openBlocks;
  const long here = std::ftell(file_);
  while (!blocks.empty() && (blocks.back().file != file_ || blocks.back().stopOffset <= here)) blocks.pop_back();
  active_ = 0;
  if (*stop_ != 0) {
    active_ = blocks.size();
    for (size_t i = blocks.size(); i > 0; --i) {
      if (blocks[i - 1].stopOffset == *stop_) {
        active_ = i;
        break;
      }
    }
  }
  if (blocks.size() <= active_) return false;
  *stop_ = blocks[active_].stopOffset;
  return true;
}

char* LogicalCommandReader::Join(const std::vector<std::string>& pieces, const char* last) {
  if (pieces.empty()) return buffer_;
  std::string joined;
  auto append = [&joined](const std::string_view piece) {
    // A blank kept before the line end goes when the next piece does not begin a name.
    const unsigned char first = piece.empty() ? 0 : static_cast<unsigned char>(piece.front());
    if (!joined.empty() && joined.back() == ' ' && !(IsLetterOrDigit(first) || first == '_')) joined.pop_back();
    joined.append(piece);
  };
  for (const std::string& piece : pieces) append(piece);
  append(last);
  if (heap_) {
    *heap_ = std::move(joined);
    return heap_->data();
  }
  if (joined.size() < kCommandLineSize) {
    std::memcpy(buffer_, joined.c_str(), joined.size() + 1);
    return buffer_;
  }
  std::string& stored = state_.longCommands[buffer_];
  stored = std::move(joined);
  return stored.data();
}

char* LogicalCommandReader::Conditional(char* command, size_t keywordLength, long commandStart) {
  BlockSpan span;
  if (!LocateBlock(file_, commandStart, true, &span)) return Malformed(commandStart);
  char* open = command + keywordLength - 1;
  const char* close = FindClosingBracket(open, '(');
  const std::string condition =
      close ? std::string(open + 1, static_cast<size_t>(close - open - 1)) : std::string(open + 1);
  const int value = close ? EvaluateRunFileCondition(condition) : kConditionInvalid;
  if (value == kConditionFalse) {
    // Reading goes on after the block; an ELSEIF or ELSE read from there continues the chain.
    std::fseek(file_, span.end, SEEK_SET);
    state_.chainFile = file_;
    state_.chainPosition = span.end;
    return Empty();
  }
  const long chainEnd = FindChainEnd(file_, span.end);
  if (value == kConditionInvalid) {
    // The whole chain is dropped, so that a later Run goes on after it.
    PrintMessage("313", {condition.c_str()});
    std::fseek(file_, chainEnd >= 0 ? chainEnd : span.end, SEEK_SET);
    return Fail();
  }
  if (chainEnd < 0) return Malformed(commandStart);
  return BeginBlock(span.start, chainEnd);
}

char* LogicalCommandReader::Else(long commandStart) {
  BlockSpan span;
  if (!LocateBlock(file_, commandStart, false, &span)) return Malformed(commandStart);
  return BeginBlock(span.start, span.end);
}

char* LogicalCommandReader::BeginBlock(long start, long stop) {
  if (GetLoopState().blockNestingDepth >= kMostNestedBlocks) {
    // The chain is skipped whole, so that a later Run goes on after it.
    std::fseek(file_, stop, SEEK_SET);
    char limit[16];
    std::snprintf(limit, sizeof limit, "%u", static_cast<unsigned>(kMostNestedBlocks));
    PrintMessage("677", {limit});
    return Fail();
  }
  std::fseek(file_, start, SEEK_SET);
  std::vector<OpenBlock>& blocks = state_.openBlocks;
  if (blocks.size() > active_) blocks.resize(active_);
  blocks.push_back({file_, stop});
  *stop_ = stop;
  std::memcpy(buffer_, kBlockBeginsCommand, sizeof kBlockBeginsCommand);
  return buffer_;
}

char* LogicalCommandReader::RefusedBranch(BranchWord word, const std::string& line, long lineStart) {
  const std::string condition = ConditionAsWritten(line);
  PrintMessage("313", {condition.c_str()});
  // The whole chain is dropped, so that a later Run goes on after it.
  BlockSpan span;
  if (LocateBlock(file_, lineStart, word != BranchWord::kElse, &span) || LocateBlockOfLine(file_, lineStart, &span)) {
    const long chainEnd = FindChainEnd(file_, span.end);
    std::fseek(file_, chainEnd >= 0 ? chainEnd : span.end, SEEK_SET);
  }
  return Fail();
}

// A chain whose braces the reader cannot keep to: the file stops, and a later Run goes on
// after the whole construct, so that none of its blocks runs as plain commands.
char* LogicalCommandReader::Malformed(long commandStart) {
  const long end = EndOfMalformedChain(file_, commandStart);
  std::fseek(file_, end >= 0 ? end : afterCommand_, SEEK_SET);
  PrintMessage("312");
  return Fail();
}

char* LogicalCommandReader::Empty() {
  buffer_[0] = '\0';
  return buffer_;
}

// A command file stops (it stays open, so that a later Run goes on after the bad command);
// a macro or function file ends its reading with the failure.
char* LogicalCommandReader::Fail() {
  if (commandFile_) {
    StopRunFile(false);
    return Empty();
  }
  if (buffer_[0] == '\0') std::memcpy(buffer_, " ", 2);
  return nullptr;
}

void LogicalCommandReader::ForgetFile() {
  std::vector<OpenBlock>& blocks = state_.openBlocks;
  while (!blocks.empty() && blocks.back().file == file_) blocks.pop_back();
}

}  // namespace

char* ReadRunFileCommand(char* buffer, std::FILE* file, uint32_t argumentCount, const char* arguments,
                         long* stopOffset, std::string* heapCommand) {
  if (!buffer || !file) return nullptr;
  long noBlock = 0;
  LogicalCommandReader reader(buffer, file, argumentCount, arguments, stopOffset ? stopOffset : &noBlock,
                              heapCommand);
  return reader.Read();
}
