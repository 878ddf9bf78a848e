#pragma once
// A Kinetra session inside a benchmark program: a fresh workspace, and statements run as the
// command loop runs the lines of a command file.
#include <unistd.h>

#include <climits>
#include <string>

#include "interpreter/console/line_normalizer.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/session/command_loop.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/settings.h"

namespace bench_session {

// The build folder (the one holding KtToolbox/), from this program's own path.
inline const char* ProgramFolder() {
  static const std::string folder = [] {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string(".");
    std::string exe(path, static_cast<size_t>(n));
    exe.resize(exe.rfind('/'));  // bench/
    exe.resize(exe.rfind('/'));  // the build folder
    return exe;
  }();
  return folder.c_str();
}

// The workspace, settings and messages as a new session has them, reading a command file.
inline void FreshSession() {
  DestroyMemoryPools();
  ResetSettings();
  ResetWorkspaceRoots();
  LoopState& loop = GetLoopState();
  loop.inputMode = InputMode::kCommandFile;
  loop.homeFolder = ProgramFolder();
  GetMessageState() = MessageState{};
  GetSettings().pauseOnWarning = 0;
}

// One line as the command loop runs it (blanks compressed, room left for what that adds);
// false when the statement failed.
inline bool RunLine(const std::string& line) {
  std::string text = line;
  text.resize(2 * line.size() + 16, '\0');
  NormalizeCommandLine(text.data(), text.size());
  return ExecuteInputLine(text.data()) != 0;
}

}  // namespace bench_session
