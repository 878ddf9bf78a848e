#include "interpreter/session/command_files.h"

#include <string>
#include <vector>

#include "interpreter/commands/nesting_depth.h"
#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/file_services.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/files.h"
#include "interpreter/session/command_file_state.h"
#include "interpreter/session/command_loop.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/scratch_files.h"
#include "interpreter/text/text_utils.h"

namespace {

constexpr size_t kLongestNameForExtensions = 500;

// The extension is what follows the last '.' of the name's last part.
bool HasCommandFileExtension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || name.find_first_of("/\\", dot) != std::string::npos) return false;
  const char* extension = name.c_str() + dot;
  return CompareNoCase(extension, ".vx") == 0 || CompareNoCase(extension, ".txt") == 0;
}

bool CanBeginFileName(unsigned char c) {
  return IsLetterOrDigit(c) || c == '"' || c == '.' || c == '\\' || c == '_' || c == '/';
}

// A folder opens for reading here too, but is no command file.
std::FILE* OpenForReading(const std::string& name) {
  return IsFolder(name.c_str()) ? nullptr : std::fopen(name.c_str(), "rb");
}

// Said like a failed open, so that a name that cannot be read is never passed over in
// silence; a running command file stops.
void ReportUnreadable(const char* name) {
  GetLoopState().inputMode = InputMode::kConsole;
  PutConsoleText("\nUnable to open the file ");
  PutConsoleText(name);
  PutConsoleText("\nFile may be missing or read-protected.\n");
}

}  // namespace

std::FILE* OpenRunFile(const char* name, bool* commandFileNamesOnly) {
  if (!name) return nullptr;
  while (*name == ' ' || *name == '\t') ++name;
  if (!CanBeginFileName(static_cast<unsigned char>(*name))) {
    if (commandFileNamesOnly) {
      *commandFileNamesOnly = false;
    } else {
      ReportUnreadable(name);
    }
    return nullptr;
  }
  std::string file(name);
  if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
  const bool commandExtension = HasCommandFileExtension(file);
  if (commandFileNamesOnly && !commandExtension) {
    *commandFileNamesOnly = false;
    return nullptr;
  }
  if (std::FILE* opened = OpenForReading(file)) {
    if (!commandExtension && !IsScratchFileName(file.c_str())) PrintMessage("221", {file.c_str()});
    return opened;
  }
  if (!commandExtension && file.size() < kLongestNameForExtensions) {
    for (const char* extension : {".vx", ".txt"}) {
      if (std::FILE* opened = OpenForReading(file + extension)) return opened;
    }
  }
  if (IsFolder(file.c_str())) {
    // Stopped as after any name that cannot be read.
    GetLoopState().inputMode = InputMode::kConsole;
    PrintMessage("932", {file.c_str(), "command file"});
    return nullptr;
  }
  // This open is for its report (in the plain reading mode, which it words as such); should
  // the file have appeared meanwhile, it is used, as the two modes read alike here.
  return OpenOutputFile(file.c_str(), "r", false, false);
}

uint8_t RunCommandFile(const char* name, bool commandFileNamesOnly) {
  bool namesOnly = commandFileNamesOnly;
  std::FILE* file = OpenRunFile(name, commandFileNamesOnly ? &namesOnly : nullptr);
  if (!file) return commandFileNamesOnly && !namesOnly ? kResultNotHandled : kResultFailed;
  NestingDepthGuard depth(name);
  if (!depth.Entered()) {
    std::fclose(file);
    return kResultFailed;
  }
  LoopState& loop = GetLoopState();
  // A file started at the console with no other file open can stay open after RETURN.
  const bool aloneAtTheConsole = loop.inputMode == InputMode::kConsole && !loop.currentRunFile;
  if (loop.inputMode != InputMode::kMacroFile && loop.commandNumber > 0) --loop.commandNumber;
  bool keptOpen = false;
  {
    CommandFileScope scope;
    loop.currentRunFile = file;
    loop.inputMode = InputMode::kCommandFile;
    // A line buffer of its own: the command that said Run (and the rest of its line) must
    // outlive the nested reading.
    std::vector<char> buffer(kCommandLineSize, '\0');
    const uint8_t read = ReadCommand(buffer.data(), 0, nullptr, 0);
    if (loop.currentRunFile == file) {
      if (read == kResultReturn && aloneAtTheConsole) {
        scope.KeepNestedFile();
        keptOpen = true;
      } else {
        // A file nested in another that says RETURN ends there: once the outer file is
        // current again a bare Run could not reach it, so it is not left open (nor
        // announced as such).
        std::fclose(file);
      }
    }
  }
  if (keptOpen) ShowReturnNotice();
  return kResultDoneNoNumber;
}

uint8_t ResumeRunFile() {
  LoopState& loop = GetLoopState();
  if (!loop.currentRunFile) return PrintMessage("104", {"Run"});
  loop.inputMode = InputMode::kCommandFile;
  return kResultDoneNoNumber;
}

bool StopRunFile(bool alwaysReport) {
  LoopState& loop = GetLoopState();
  if (loop.inputMode == InputMode::kConsole) return false;
  loop.inputMode = InputMode::kConsole;
  if (alwaysReport || loop.stopNoticeCommand != loop.commandNumber) {
    loop.stopNoticeCommand = loop.commandNumber;
    PrintMessage("168", {"Run"});
  }
  return true;
}
