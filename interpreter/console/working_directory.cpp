/*
 * Keeps the working directory as text cached in the console state. GetWorkingDirectory reads the
 * platform directory only when asked to refresh or when the cache is empty. ChangeWorkingDirectory
 * changes the platform directory and then refreshes that cache.
 */
#include "interpreter/console/working_directory.h"

#include <string>

#include "interpreter/console/console_state.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/files.h"

bool IsExistingFolder(const char* path) { return IsEnterableFolder(path); }

const char* GetWorkingDirectory(bool refresh) {
  ConsoleState& console = GetConsoleState();
  if (refresh || console.workingDirectory.empty()) {
    console.workingDirectory = ReadCurrentDirectory();
    // An empty read leaves the cache empty, so the next call reads the platform again.
    if (console.workingDirectory.empty()) return nullptr;
  }
  return console.workingDirectory.c_str();
}

uint8_t ChangeWorkingDirectory(const char* path) {
  if (!path || !*path) return PrintMessage("187", {kSetWorkingDirectory});
  std::string folder(path);
  // Only one pair of outer quotes is removed: `"a b"` becomes `a b`, and `""` becomes empty, which
  // is then refused.
  if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"') {
    folder = folder.substr(1, folder.size() - 2);
  }
  if (folder.empty() || !ChangeCurrentDirectory(folder.c_str())) {
    return PrintMessage("180", {path, kSetWorkingDirectory});
  }
  // Without this refresh, later calls would keep returning the old cached text.
  GetWorkingDirectory(true);
  return 1;
}
