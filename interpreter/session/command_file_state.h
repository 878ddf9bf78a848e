#pragma once
// What the command-file reader keeps between two logical commands: the blocks being run,
// the IF chain whose conditions so far were false, and the storage of joined commands too
// long for the line buffer.
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/platform/files.h"
#include "interpreter/session/loop_state.h"

// A block of an IF chain being run: reading of `file` returns to the enclosing level when
// its position reaches stopOffset.
struct OpenBlock {
  std::FILE* file = nullptr;
  long stopOffset = 0;
};

// Where every block of one version of a file ends: the position just after each '{' that
// has a match, with the position after its matching '}', ordered by the first.
struct BlockEndIndex {
  FileStamp stamp;
  std::vector<std::pair<long, long>> ends;
};

struct CommandFileState {
  // Blocks entered in the current command file, outermost first. A block left through
  // RETURN stays here, so that a later Run goes on inside it.
  std::vector<OpenBlock> openBlocks;
  // An IF chain with only false conditions so far goes on at this position of this file
  // (the next ELSEIF or ELSE belongs to it only when it is read from there).
  std::FILE* chainFile = nullptr;
  long chainPosition = -1;
  // Joined commands longer than the line buffer, one per line buffer: such a command
  // lives exactly as long as a command read into that buffer would.
  std::map<const char*, std::string> longCommands;
  // The block ends of the files read lately, found in one pass over each file.
  std::vector<BlockEndIndex> blockEndIndexes;
};

CommandFileState& GetCommandFileState();
// Forgets everything (tests, and the start of a session).
void ResetCommandFileState();

// Makes a nested file current for the duration of one Run (or macro call): saves the
// current command file, the input mode and the open blocks, starts with no open blocks,
// and restores all three on every path.
class CommandFileScope {
 public:
  CommandFileScope();
  ~CommandFileScope();
  CommandFileScope(const CommandFileScope&) = delete;
  CommandFileScope& operator=(const CommandFileScope&) = delete;

  // The nested file stays the current one (with its open blocks) after the scope, so that
  // a bare Run resumes it; only the input mode is restored.
  void KeepNestedFile() { keepNested_ = true; }

 private:
  bool keepNested_ = false;
  std::FILE* file_;
  InputMode mode_;
  std::vector<OpenBlock> blocks_;
};
