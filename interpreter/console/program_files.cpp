/*
 * Finds and opens the program's own files by trying each program folder in turn: the working
 * directory, the loop state's home folder, the folders of the PathToKinetra variable, then those
 * of PATH. PathToKinetra is read and split once, on first use, and kept in the console state, so
 * later calls return that list. OpenProgramFile builds a name under KtToolbox and hands it to the
 * folder search. OpenProgramFileForReading tries several such names in order and reports once,
 * only when all of them fail.
 */
#include "interpreter/console/program_files.h"

#include <string_view>

#include "interpreter/console/console_output.h"
#include "interpreter/console/console_state.h"
#include "interpreter/platform/environment.h"
#include "interpreter/platform/files.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/paths.h"

namespace {

// Splits at any of the separators, drops the leading blanks of each part and skips empty parts, so
// "a;; b" gives "a" and "b"; trailing blanks are kept.
void SplitFolders(std::string_view text, std::string_view separators, std::vector<std::string>& out) {
  while (!text.empty()) {
    const size_t at = text.find_first_of(separators);
    std::string_view part = text.substr(0, at);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    if (!part.empty()) out.emplace_back(part);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
}

std::FILE* OpenAlongFolders(const std::string& relative, const char* mode, std::string* foundPath) {
  // Only files that exist are taken; a mode that creates must not leave files behind. A
  // folder of the name opens for reading too, but holds no lines.
  for (const std::string& folder : GetProgramFolders()) {
    // The working directory is tried with the bare relative name, without a "./" prefix.
    const std::string path = folder == "." ? relative : JoinPath(folder, {}, relative);
    if (!PathExists(path.c_str()) || IsFolder(path.c_str())) continue;
    if (std::FILE* file = std::fopen(path.c_str(), mode)) {
      // foundPath is written only on success; after a failure it keeps whatever it held.
      if (foundPath) *foundPath = path;
      return file;
    }
  }
  return nullptr;
}

}  // namespace

void ReportMissingProgramFile(const std::string& relative) {
  PutConsoleText("\nUnable to open the file ");
  PutConsoleText(relative);
  PutConsoleText("\nFile may be missing or read-protected.\n");
  PutConsoleText("\nThe file ");
  PutConsoleText(relative);
  PutConsoleText("\nmust be in one of the following folders (directories):\n(a) Current working directory\n(b) ");
  PutConsoleText(kToolboxFolder);
  PutConsoleText(
      "\n(c) on the PathToKinetra (environment variable)\n(d) on the Operating System PATH (environment "
      "variable)\n\n");
}

const std::vector<std::string>& GetPathToKinetraFolders() {
  ConsoleState& console = GetConsoleState();
  // The flag is set before the read, so an unset or empty variable is also looked up only once,
  // and pathToKinetraSet then stays false.
  if (!console.pathToKinetraRead) {
    console.pathToKinetraRead = true;
    console.pathToKinetraFolders.clear();
    const char* value = GetEnvironmentValue("PathToKinetra");
    while (value && (*value == ' ' || *value == '\t')) ++value;
    if (value && *value) {
      console.pathToKinetraSet = true;
      console.pathToKinetra = value;
      SplitFolders(value, ";:", console.pathToKinetraFolders);
    }
  }
  return console.pathToKinetraFolders;
}

const char* GetPathToKinetraValue() {
  // Called only so that the variable has been read into the console state before it is looked at.
  GetPathToKinetraFolders();
  const ConsoleState& console = GetConsoleState();
  return console.pathToKinetraSet ? console.pathToKinetra.c_str() : nullptr;
}

std::vector<std::string> GetProgramFolders() {
  // The order is the precedence: the first folder where the file opens wins, so the working
  // directory beats every other folder.
  std::vector<std::string> folders{"."};
  const char* home = GetLoopState().homeFolder;
  if (home && *home) folders.emplace_back(home);
  for (const std::string& f : GetPathToKinetraFolders()) folders.push_back(f);
  // PATH is split on ':' only and, unlike PathToKinetra, is read again on each call.
  if (const char* path = GetEnvironmentValue("PATH")) SplitFolders(path, ":", folders);
  return folders;
}

std::FILE* OpenProgramFile(const char* subfolder, const char* name, const char* mode, bool report,
                           std::string* foundPath) {
  // A null subfolder or name is passed on as an empty string.
  const std::string relative = JoinPath(kToolboxFolder, subfolder ? subfolder : "", name ? name : "");
  std::FILE* file = OpenAlongFolders(relative, mode, foundPath);
  if (!file && report) ReportMissingProgramFile(relative);
  return file;
}

std::FILE* OpenProgramFileForReading(const char* name, bool report, bool tryToolboxRoot,
                                     std::string* foundPath) {
  // Each attempt passes report as false, so a failure yields at most one report, after the last
  // attempt.
  if (std::FILE* file = OpenProgramFile(kProgramFilesFolder, name, "r", false, foundPath)) return file;
  if (tryToolboxRoot) {
    if (std::FILE* file = OpenProgramFile(nullptr, name, "r", false, foundPath)) return file;
  }
  if (std::FILE* file = OpenAlongFolders(name ? name : "", "r", foundPath)) return file;
  // The report names only the KtToolbox/KtProgramFiles path, although the other names were tried
  // too.
  if (report) ReportMissingProgramFile(JoinPath(kToolboxFolder, kProgramFilesFolder, name ? name : ""));
  return nullptr;
}
