/*
 * Reads commands from the console or the current command file, and runs each input line as
 * statements split at top-level semicolons. ReadCommand loops until the file ends, says RETURN,
 * reaches a block end or a macro command fails, and recurses once for each block that begins. An
 * empty line, a failure that changed nothing, or a result that takes no number gives the command
 * number back, so numbers stay tied to transcript text.
 */
#include "interpreter/session/command_loop.h"

#include <cstdio>
#include <cstring>

#include "interpreter/console/console_input.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/dispatch/execute_statement.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/session/end_program.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/program_services.h"
#include "interpreter/session/pause.h"
#include "interpreter/session/run_file_reader.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/console_transcripts.h"

namespace {

// Forces SetAutoOverwrite ON for one statement and restores it on every path.
class AutoOverwriteOnScope {
 public:
  // The old setting word is put back in the destructor on every exit from the statement.
  AutoOverwriteOnScope() : saved_(GetSettings().autoOverwrite) { GetSettings().autoOverwrite = kOn; }
  ~AutoOverwriteOnScope() { GetSettings().autoOverwrite = saved_; }
  AutoOverwriteOnScope(const AutoOverwriteOnScope&) = delete;
  AutoOverwriteOnScope& operator=(const AutoOverwriteOnScope&) = delete;

 private:
  const char* saved_;
};

uint8_t RunStatement(char* statement) {
  // An executor set in the loop state is used instead of ExecuteStatement.
  const StatementExecutor execute = GetLoopState().executeStatement;
  return execute ? execute(statement) : ExecuteStatement(statement);
}

// The next ';' outside (), [] and {} and outside double-quoted text (a quoted file name
// is one name, whatever it holds), or null. A quote that a backslash precedes is a plain
// character, as for the line normaliser.
char* FindTopLevelSemicolon(char* text) {
  int depth = 0;
  bool quoted = false;
  for (char* p = text; *p; ++p) {
    // A quote toggles quoting unless a backslash precedes it, and the quote character itself is
    // skipped, so it never counts as a bracket or a separator.
    if (*p == '"' && (p == text || p[-1] != '\\')) quoted = !quoted;
    if (quoted || *p == '"') continue;
    if (*p == '(' || *p == '[' || *p == '{') ++depth;
    // Unmatched closers are ignored, so depth never drops below zero: in "a);b" the ';' still
    // splits.
    if ((*p == ')' || *p == ']' || *p == '}') && depth > 0) --depth;
    if (*p == ';' && depth == 0) return p;
  }
  return nullptr;
}

void GiveNumberBack() {
  LoopState& loop = GetLoopState();
  if (loop.commandNumber > 0) --loop.commandNumber;
}

}  // namespace

uint8_t CombineResultCodes(uint8_t soFar, uint8_t statement) {
  switch (statement) {
    // A failure after an earlier success means the line already did something: soFar 1 and then 0
    // gives 253. A first failure stays 0, because result starts at kResultFailed.
    case kResultFailed: return soFar == kResultDone ? kResultFailedChanged : kResultFailed;
    case kResultFailedChanged: return kResultFailedChanged;
    case kResultDoneNoNumber: return soFar == kResultDone ? kResultDone : kResultDoneNoNumber;
    // Every other code, RETURN and 255 included, counts as done.
    default: return kResultDone;
  }
}

uint8_t ExecuteInputLine(char* line) {
  if (line[0] == '%') return kResultDone;
  if (line[0] == '!') {
    CompressBlanks(line + 1, 0, false);
    ConfirmSystemCommand(line + 1);
    return kResultDoneNoNumber;
  }
  LoopState& loop = GetLoopState();
  const uint32_t changesBefore = loop.workspaceChangeCounter;
  uint8_t result = kResultFailed;
  char* piece = line;
  char* rest = nullptr;
  for (;;) {
    char* semicolon = FindTopLevelSemicolon(piece);
    rest = nullptr;
    uint8_t r;
    if (semicolon) {
      *semicolon = '\0';
      rest = semicolon + 1;
      char* last = GetLastChar(piece);
      // Only a piece followed by ';' is checked for a trailing ':'; the last piece of a line runs
      // as written.
      if (last && *last == ':') {
        *last = '\0';
        AutoOverwriteOnScope overwrite;
        r = RunStatement(piece);
      } else {
        r = RunStatement(piece);
      }
    } else {
      r = RunStatement(piece);
    }
    result = CombineResultCodes(result, r);
    // Stops at the first failure: for "x=1; bad; y=2" the text " y=2" is left for message 500.
    if (!rest || *rest == '\0' || !(result == kResultDone || result == kResultDoneNoNumber)) break;
    piece = rest;
  }
  if (rest && *rest) PrintMessage("500", {rest});
  // A lone failure that still moved the workspace change counter becomes 253, so the command keeps
  // its number.
  if (result == kResultFailed && loop.workspaceChangeCounter != changesBefore) result = kResultFailedChanged;
  return result;
}

uint8_t ReadCommand(char* buffer, uint32_t argumentCount, const char* arguments, long stopOffset) {
  LoopState& loop = GetLoopState();
  for (;;) {
    ResetCommandScratch();
    EndIfConsoleOutputFailed();
    // A stopOffset of 0 means there is no block end; otherwise reaching that file position ends
    // this nested block read with 1.
    if (stopOffset != 0 && loop.currentRunFile && std::ftell(loop.currentRunFile) >= stopOffset) {
      return kResultDone;
    }
    if (loop.inputMode == InputMode::kCommandFile) HonourPendingPause();
    if (loop.inputMode == InputMode::kConsole || loop.inputMode == InputMode::kCommandFile) {
      PrintPrompt(PromptKind::kInput, true);
    }

    if (loop.inputMode == InputMode::kConsole) {
      // A macro reading arguments cannot fall back to the console, so it fails here.
      if (arguments) return kResultFailed;
      const bool nonEmpty = ReadConsoleCommand(buffer, kCommandLineSize, true, true);
      if (!nonEmpty) {
        GiveNumberBack();
        continue;
      }
      const uint8_t r = ExecuteInputLine(buffer);
      if (r == kResultFailed || r == kResultDoneNoNumber) GiveNumberBack();
      continue;
    }

    const bool commandFile = loop.inputMode == InputMode::kCommandFile;
    // ReadRunFileCommand may set blockEnd to the end of a block that begins here.
    long blockEnd = stopOffset;
    char* command = loop.currentRunFile
                        ? ReadRunFileCommand(buffer, loop.currentRunFile, argumentCount, arguments, &blockEnd)
                        : nullptr;
    if (!command) {
      // Outside command-file mode, an exhausted file is a normal end only when the buffer is
      // empty.
      if (!commandFile) return buffer[0] == '\0' ? kResultDone : kResultFailed;
      if (buffer[0] != '\0') return kResultFailed;
      // At the end of a command file, the file is closed and cleared (except the replay file,
      // which EndProgram closes), and 0 is returned.
      if (loop.currentRunFile && loop.currentRunFile != loop.replayFile) std::fclose(loop.currentRunFile);
      loop.currentRunFile = nullptr;
      return kResultFailed;
    }
    if (command[0] == '\0') {
      if (commandFile) GiveNumberBack();
      continue;
    }
    if (IsBlockBeginsCommand(command)) {
      // A block begins: it runs as a nested read up to its end. A RETURN inside it ends
      // the reading of the file as it does outside blocks.
      if (commandFile) GiveNumberBack();
      const ScopedValue<uint32_t> level(loop.blockNestingDepth, loop.blockNestingDepth + 1);
      const uint8_t block = ReadCommand(buffer, argumentCount, arguments, blockEnd);
      // A block that ends normally gives 1, and reading goes on after it; 0 or 2 pass out through
      // every enclosing block.
      if (block == kResultFailed || block == kResultReturn) return block;
      continue;
    }
    if (CompareNoCase(command, "RETURN") == 0) return kResultReturn;
    const uint8_t r = ExecuteInputLine(command);
    if (r == kResultFailed) {
      // Inside a macro any failure ends the read; in a command file a failure only gives the
      // number back, and reading goes on.
      if (arguments) return kResultFailed;
      GiveNumberBack();
    } else if (r == kResultFailedChanged) {
      if (arguments) return kResultFailed;
    } else if (r == kResultDoneNoNumber) {
      if (!arguments) GiveNumberBack();
    }
  }
}

void ShowReturnNotice() {
  LoopState& loop = GetLoopState();
  if (loop.returnNoticeShown) return;
  PrintMessage("105", {"Run"});
  loop.returnNoticeShown = true;
}

uint8_t ReadAndExecute(char* buffer, uint32_t argumentCount, const char* arguments, long stopOffset) {
  LoopState& loop = GetLoopState();
  const bool wasCommandFile = loop.inputMode == InputMode::kCommandFile;
  const uint8_t result = ReadCommand(buffer, argumentCount, arguments, stopOffset);
  // The file is still current only if the read stopped before its end, for example at RETURN,
  // because a file that ended is cleared.
  if (wasCommandFile && loop.currentRunFile) ShowReturnNotice();
  return result;
}
