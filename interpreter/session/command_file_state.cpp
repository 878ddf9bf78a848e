/*
 * Keeps the session's single command-file state and a scope that moves the current file, input
 * mode and open blocks aside for a nested run and then restores them.
 */
#include "interpreter/session/command_file_state.h"

#include <utility>

namespace {
CommandFileState gCommandFileState;
}

CommandFileState& GetCommandFileState() { return gCommandFileState; }

void ResetCommandFileState() { gCommandFileState = CommandFileState{}; }

CommandFileScope::CommandFileScope()
    : file_(GetLoopState().currentRunFile),
      mode_(GetLoopState().inputMode),
      blocks_(std::move(gCommandFileState.openBlocks)) {
  gCommandFileState.openBlocks.clear();
}

CommandFileScope::~CommandFileScope() {
  LoopState& loop = GetLoopState();
  loop.inputMode = mode_;
  // The input mode comes back even when the nested file stays current.
  if (keepNested_) return;
  loop.currentRunFile = file_;
  gCommandFileState.openBlocks = std::move(blocks_);
}
