/*
 * Keeps the loop state's count of nested files balanced: a guard adds one on construction when
 * below the limit and takes it back on destruction.
 */
#include "interpreter/commands/nesting_depth.h"

#include <cstdio>

#include "interpreter/messages/print_message.h"
#include "interpreter/session/loop_state.h"

NestingDepthGuard::NestingDepthGuard(const char* fileName) {
  LoopState& loop = GetLoopState();
  // At exactly kMostNestedFiles the guard refuses; since only a guard that counted itself
  // decrements, a refused file leaves the depth unchanged.
  entered_ = loop.fileNestingDepth < kMostNestedFiles;
  if (entered_) {
    ++loop.fileNestingDepth;
    return;
  }
  char limit[16];
  std::snprintf(limit, sizeof limit, "%u", static_cast<unsigned>(kMostNestedFiles));
  PrintMessage("970", {limit, fileName ? fileName : ""});
}

NestingDepthGuard::~NestingDepthGuard() {
  if (entered_) --GetLoopState().fileNestingDepth;
}

uint32_t CurrentNestingDepth() { return GetLoopState().fileNestingDepth; }
