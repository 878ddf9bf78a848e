/*
 * Runs outside programs and shell commands, finds the executable and its folder at start-up, and
 * reads file times. SpawnProgram and RunSystemCommand flush the console before the child starts
 * and report failures through messages 402 and 020. ConfirmSystemCommand puts RunSystemCommand
 * behind a once-per-session code whose state is kept in LoopState. FindProgramDirectory stores the
 * executable path and its folder in LoopState as saved strings.
 */
#include "interpreter/session/program_services.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/working_directory.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/environment.h"
#include "interpreter/platform/files.h"
#include "interpreter/platform/processes.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/paths.h"
#include "interpreter/text/text_utils.h"

namespace {

// Only these errno values get the strerror text before message 402; other failed starts show the
// message alone.
bool ReportsSystemError(int error) {
  return error == ENOENT || error == E2BIG || error == ENOEXEC || error == ENOMEM || error == EINVAL;
}

bool BeginsDirectoryChange(const char* command) {
  // The trailing blank or dot keeps names such as "cdrom" from matching, while "cd.." still does.
  for (const char* start : {"cd ", "chdir ", "cd.", "chdir."}) {
    if (CompareNoCaseN(command, start, std::strlen(start)) == 0) return true;
  }
  return false;
}

// The executable found from argv[0] when /proc does not tell.
std::string ExecutableFromArgument(const char* argument) {
  // Arguments over 400 characters give an empty path. A name with '/' is resolved directly.
  // Otherwise each PATH entry is tried in order; an empty entry joins to the bare name, which is
  // then checked relative to the working directory.
  if (!argument || std::strlen(argument) > 400) return {};
  if (std::strchr(argument, '/')) return ResolvePath(argument);
  if (const char* path = GetEnvironmentValue("PATH")) {
    std::string_view folders(path);
    while (!folders.empty()) {
      const size_t at = folders.find(':');
      const std::string candidate = JoinPath(folders.substr(0, at), {}, argument);
      if (PathExists(candidate.c_str())) return ResolvePath(candidate.c_str());
      // npos marks the last entry: substr(0, npos) already took the rest, so the loop ends after
      // it.
      if (at == std::string_view::npos) break;
      folders.remove_prefix(at + 1);
    }
  }
  return {};
}

}  // namespace

int SpawnProgram(bool wait, const std::string& program, const std::vector<std::string>& arguments,
                 const char* nameForMessages) {
  std::string path = program;
  // Only one pair of surrounding double quotes is removed. The unquoted name becomes argv[0],
  // ahead of the arguments.
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  FlushConsole();
  const ProcessResult child = StartProcess(argv, wait);
  int result = 0;
  if (!child.started) {
    result = -1;
    if (ReportsSystemError(child.error)) {
      PutConsoleText("\n String from strerror(errnor) =  ");
      PutConsoleText(std::strerror(child.error));
    }
  } else if (wait && child.exitCode < 0) {
    result = child.exitCode;
  }
  // Message 402 names nameForMessages when given; otherwise it names the unquoted path.
  if (result < 0) PrintMessage("402", {nameForMessages ? nameForMessages : path.c_str()});
  return result;
}

int RunSystemCommand(const char* command) {
  ProcessResult child;
  // A null or empty command gets message 010 and then an interactive shell.
  if (!command || !*command) {
    PutConsoleText("\n\n");
    PrintMessage("010");
    FlushConsole();
    child = StartInteractiveShell();
  } else {
    // The shell's own directory change ends with the shell; say so before it runs.
    if (BeginsDirectoryChange(command)) PrintMessage("021", {kSetWorkingDirectory});
    FlushConsole();
    child = RunShellCommand(command);
  }
  // A failed start counts as -1, so message 020 also appears when the shell could not be started;
  // an empty command is named "sh" in it.
  const int code = child.started ? child.exitCode : -1;
  if (code != 0) PrintMessage("020", {command && *command ? command : "sh"});
  PutConsoleChar('\n');
  return code;
}

void ConfirmSystemCommand(const char* command) {
  LoopState& loop = GetLoopState();
  // Each round shows a fresh code. A wrong non-empty answer asks again; an empty answer or a
  // failed read returns without running anything. Blanks and tabs inside the answer are removed,
  // so "A B C D" matches "ABCD".
  while (!loop.systemCommandConfirmed) {
    char code[5];
    // Each letter is 'A' plus GetRandomInteger() % 26, so it runs from 'A' to 'Z'. The later
    // comparison with the typed answer is case-sensitive.
    for (int i = 0; i < 4; ++i) code[i] = static_cast<char>('A' + GetRandomInteger() % 26);
    code[4] = '\0';
    PutConsoleText("\n To confirm you want a system command, enter  ");
    PutConsoleText(code);
    PutConsoleText("  (otherwise press ENTER): ");
    std::string answer;
    if (!ReadQuestionAnswer(answer, 100)) return;
    std::string typed;
    for (char c : answer) {
      if (c != ' ' && c != '\t') typed += c;
    }
    if (typed.empty()) return;
    if (typed == code) loop.systemCommandConfirmed = true;
  }
  RunSystemCommand(command);
}

int GetOperatingSystemFamily() { return 1; }

void ChangeToCommandFileFolder(int argc, char** argv) {
  if (argc < 2 || !argv[0] || !argv[1]) return;
  // For example, "/opt/kt/prog" and "/opt/kt/run.txt" share "/opt/kt", which becomes the working
  // directory. A folder of 2000 characters or more is left alone.
  if (ClassifyPath(argv[0]) != PathKind::kAbsolute || ClassifyPath(argv[1]) != PathKind::kAbsolute) return;
  const std::string_view programFolder = FolderOfPath(argv[0]);
  const std::string_view fileFolder = FolderOfPath(argv[1]);
  if (programFolder.empty() || programFolder.size() >= 2000 || programFolder != fileFolder) return;
  ChangeWorkingDirectory(std::string(programFolder).c_str());
}

void FindProgramDirectory(int argc, char** argv) {
  ChangeToCommandFileFolder(argc, argv);
  std::string executable = GetOwnExecutablePath();
  // argv[0] is searched only when the own executable path is not known.
  if (executable.empty() && argc >= 1) executable = ExecutableFromArgument(argv[0]);
  if (executable.empty()) return;
  LoopState& loop = GetLoopState();
  loop.executablePath = SaveString(executable.c_str());
  const std::string folder(FolderOfPath(executable));
  // executablePath is stored even when its folder does not exist; homeFolder is set only for an
  // existing folder.
  if (IsExistingFolder(folder.c_str())) loop.homeFolder = SaveString(folder.c_str());
}

std::time_t GetFileTime(const char* path, bool modification) {
  const FileTimes times = GetFileTimes(path);
  // An unknown time gives 0, and so does a real time of 0; GetFileAgeSeconds treats both as
  // unknown.
  if (!times.known) return 0;
  return modification ? times.modification : times.access;
}

long GetFileAgeSeconds(const char* path, bool modification) {
  const std::time_t when = GetFileTime(path, modification);
  if (when == 0) return 0;
  const std::time_t now = std::time(nullptr);
  // A time in the future gives 0 instead of a negative age.
  return now > when ? static_cast<long>(now - when) : 0;
}

bool FileIsWritable(const char* path) {
  if (!path) return false;
  // "r+" requires the file to exist, so a missing file counts as not writable.
  std::FILE* file = std::fopen(path, "r+");
  if (!file) return false;
  std::fclose(file);
  return true;
}
