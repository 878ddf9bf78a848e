#include "codegen/plots/plot_handoff.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "codegen/plots/gnuplot_script.h"
#include "codegen/plots/plot_display.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/file_services.h"
#include "interpreter/console/program_files.h"
#include "interpreter/console/working_directory.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/environment.h"
#include "interpreter/platform/files.h"
#include "interpreter/platform/processes.h"
#include "interpreter/platform/signals.h"
#include "interpreter/platform/write_targets.h"
#include "interpreter/session/partial_files.h"
#include "interpreter/session/paths.h"
#include "interpreter/session/program_services.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"

namespace {

constexpr char kViewerFolder[] = "Chartix";
constexpr char kViewerProgram[] = "chartix";
constexpr char kViewerName[] = "Chartix";
// The viewer's own runtime folder, put on the child's PATH.
constexpr char kViewerRuntimeFolder[] = "lib";
constexpr size_t kMaximumPathLength = 2999;
constexpr char kPlotTestScript[] = "PlotTestGnuplotPng.txt";
constexpr char kPlotTestGraphics[] = "PlotTestGnuplot.png";
constexpr char kOpener[] = "xdg-open";

std::string TemporaryFolder() {
  const char* tmp = GetEnvironmentValue("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

std::vector<std::string> PathFolders() {
  std::vector<std::string> folders;
  const char* path = GetEnvironmentValue("PATH");
  if (!path) return folders;
  std::string rest = path;
  size_t start = 0;
  while (start <= rest.size()) {
    const size_t end = rest.find(':', start);
    const std::string folder = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    folders.push_back(folder.empty() ? "." : folder);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return folders;
}

// Viewers started without waiting; reaped once they have ended.
std::vector<pid_t>& UnwaitedViewers() {
  static std::vector<pid_t> pids;
  return pids;
}

void ReapEndedViewers() {
  auto& pids = UnwaitedViewers();
  for (size_t i = 0; i < pids.size();) {
    if (PollProcess(pids[i]).ended) pids.erase(pids.begin() + static_cast<long>(i));
    else ++i;
  }
}

void ReportViewerEnd(int exitCode) {
  if (exitCode >= 0) return;
  // A viewer closed by a signal from outside (a kill, the session ending) had started and
  // drawn: that is no failure to start or run it.
  if (const char* signal = EndedFromOutsideSignalName(exitCode)) {
    PrintMessage("980", {kViewerName, signal});
    return;
  }
  PrintMessage("402", {kViewerName});
  // The viewer ends with -2 when it showed or saved nothing.
  if (exitCode == -2) PrintMessage("802", {kViewerName});
}

// "function=..." or "function(t)=...": a function curve of the viewer, no file.
bool IsFunctionCurveArgument(const std::string& word) {
  if (word.size() < 9 || CompareNoCaseN(word.c_str(), "function", 8) != 0) return false;
  const size_t equals = word.find('='), open = word.find('('), close = word.find(')');
  if (equals == 8) return true;
  return equals != std::string::npos && open != std::string::npos && open >= 8 && close != std::string::npos &&
         close > open && equals > close;
}

void ReportMissingPlotFile(const std::string& name) {
  if (ClassifyPath(name) == PathKind::kAbsolute) {
    PrintMessage("957", {name.c_str()});
    return;
  }
  const char* folder = GetWorkingDirectory(true);
  PrintMessage("956", {name.c_str(), folder ? folder : "."});
}

void RemoveHandBackFile(const std::string& path) {
  ForgetPartialFile(path.c_str());
  RemoveFile(path.c_str());
  RemoveEmptyFolder(std::string(FolderOfPath(path)).c_str());
}

std::string AskGnuplotForWindowTerminal() {
  const std::string gnuplot = FindGnuplot();
  if (gnuplot.empty()) return "x11";
  const std::string folder = CreatePrivateFolder(TemporaryFolder().c_str(), "kinetra-");
  if (folder.empty()) return "x11";
  const std::string script = folder + "/terminals.gp", answer = folder + "/terminals.txt";
  RegisterPartialFile(script.c_str());
  RegisterPartialFile(answer.c_str(), true);
  std::string terminals;
  if (std::FILE* out = std::fopen(script.c_str(), "w")) {
    std::fprintf(out, "set print \"%s\"\nprint GPVAL_TERMINALS\nunset print\n", QuoteForGnuplot(answer).c_str());
    std::fclose(out);
    if (StartProcess({gnuplot, script}, true).started) {
      if (std::FILE* in = std::fopen(answer.c_str(), "r")) {
        char buffer[4096];
        const size_t n = std::fread(buffer, 1, sizeof buffer - 1, in);
        terminals.assign(buffer, n);
        std::fclose(in);
      }
    }
  }
  ForgetPartialFile(script.c_str());
  ForgetPartialFile(answer.c_str());
  RemoveFile(script.c_str());
  RemoveFile(answer.c_str());
  RemoveEmptyFolder(folder.c_str());
  const std::string padded = " " + terminals + " ";
  for (const char* t : {"x11", "qt", "wxt"})
    if (padded.find(std::string(" ") + t + " ") != std::string::npos || padded.find(std::string(" ") + t + "\n") != std::string::npos)
      return t;
  return "x11";
}

// gnuplot says what went wrong on its standard error, which is no part of the transcript:
// while it runs that goes to a scratch file, and when gnuplot ends with an error its text
// is reported (691) with the command file it ran; otherwise the text is passed on to this
// program's standard error, where it went before.
ProcessResult RunGnuplotReportingErrors(const std::vector<std::string>& argv, bool inputFromNull,
                                        const std::string& commandFile) {
  const std::string folder = CreatePrivateFolder(TemporaryFolder().c_str(), "kinetra-gnuplot-");
  const std::string errors = folder.empty() ? std::string() : folder + "/errors.txt";
  if (!errors.empty()) RegisterPartialFile(errors.c_str(), true);
  FlushConsole();
  ProcessResult run =
      StartProcessWithEnvironment(argv, false, {}, inputFromNull, errors.empty() ? nullptr : errors.c_str());
  if (run.started) {
    // gnuplot's window stays when a signal ends this program meanwhile, as it would after
    // -persist: it is the user's to close.
    const ProcessPoll end = WaitForChildUnlessSignalled(run.pid, -1);
    run.exitCode = end.ended ? end.exitCode : -1;
  }
  std::string text;
  if (!errors.empty()) {
    if (std::FILE* in = std::fopen(errors.c_str(), "r")) {
      char buffer[4096];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
      std::fclose(in);
    }
    ForgetPartialFile(errors.c_str());
    RemoveFile(errors.c_str());
    RemoveEmptyFolder(folder.c_str());
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  while (!text.empty() && text.front() == '\n') text.erase(0, 1);
  if (run.started && run.exitCode > 0) {
    const std::string status = std::to_string(run.exitCode);
    PrintMessage("691", {status.c_str(), commandFile.c_str(), text.empty() ? "(nothing)" : text.c_str()});
  } else if (!text.empty()) {
    std::fputs((text + "\n").c_str(), stderr);
  }
  return run;
}

// A script of the viewer draws in a window and ends with "pause -1": gnuplot reads
// /dev/null instead of Kinetra's console, so the pause ends at once, and the window
// stays after gnuplot ends.
void RunHandedBackScript(const std::string& path, const char* command) {
  const std::string gnuplot = FindGnuplot();
  if (gnuplot.empty()) {
    PrintMessage("983");
    return;
  }
  const ProcessResult run = RunGnuplotReportingErrors({gnuplot, "-persist", path}, true, path);
  if (!run.started || run.exitCode < 0) {
    PrintMessage("402", {"gnuplot"});
    PrintMessage("802", {command});
  }
}

}  // namespace

std::string FindPlotViewer() {
  const std::string relative = JoinPath(kToolboxFolder, kViewerFolder, kViewerProgram);
  for (const std::string& folder : GetProgramFolders()) {
    const std::string path = folder == "." ? relative : JoinPath(folder, {}, relative);
    if (IsExecutableFile(path.c_str())) return MakeAbsolutePath(path);
  }
  return {};
}

std::string FindGnuplot() {
  for (const std::string& folder : PathFolders()) {
    const std::string path = JoinPath(folder, {}, "gnuplot");
    if (IsExecutableFile(path.c_str())) return path;
  }
  return {};
}

bool IsGnuplotAvailable() { return !FindGnuplot().empty(); }

const std::string& GetGnuplotWindowTerminal() {
  static const std::string terminal = AskGnuplotForWindowTerminal();
  return terminal;
}

std::vector<std::string> AddViewerDllsToPath(const std::string& viewerPath) {
  if (ClassifyPath(viewerPath) != PathKind::kAbsolute || FolderOfPath(viewerPath).empty()) return {};
  const std::string runtime = JoinPath(FolderOfPath(viewerPath), {}, kViewerRuntimeFolder);
  const char* value = GetEnvironmentValue("PATH");
  const std::string old = value ? value : "";
  for (const std::string& folder : PathFolders())
    if (folder == runtime) return {};
  if (old.size() + runtime.size() + 3 > kMaximumPathLength) {
    PrintMessage("597", {runtime.c_str()});
    return {};
  }
  std::vector<std::string> environment;
  bool replaced = false;
  for (const std::string& entry : GetProcessEnvironment()) {
    if (entry.compare(0, 5, "PATH=") == 0) {
      environment.push_back("PATH=" + runtime + (old.empty() ? "" : ":" + old));
      replaced = true;
    } else {
      environment.push_back(entry);
    }
  }
  if (!replaced) environment.push_back("PATH=" + runtime);
  return environment;
}

std::vector<std::string> SplitPlotArguments(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  int brackets = 0;  // a blank inside [...] (a column list, a name that holds one) splits nothing
  for (char c : text) {
    if (!quoted && c == '[') ++brackets;
    if (!quoted && c == ']' && brackets > 0) --brackets;
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted && brackets == 0) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::vector<PlotDataFile> FindPlotDataFiles(const std::string& text) {
  std::vector<PlotDataFile> files;
  bool curveBefore = false;  // the viewer tries "<name>.1" only for its first curve
  for (const std::string& word : SplitPlotArguments(text)) {
    if (word.empty() || word[0] == '[') continue;  // the columns of the file before
    if (IsFunctionCurveArgument(word)) {
      curveBefore = true;
      continue;
    }
    // The viewer's own options (and the folder Kinetra gives it) name no data.
    const bool exists = IsRegularFile(word.c_str());
    if ((word[0] == '-' || CompareNoCaseN(word.c_str(), "ChartixDir=", 11) == 0) && !exists) continue;
    PlotDataFile file{word, exists};
    const size_t dot = word.rfind('.');
    if (!file.exists && !curveBefore && (dot == std::string::npos || dot <= 1) &&
        IsRegularFile((word + ".1").c_str()))
      file = {word + ".1", true};
    // A file named with its columns: run.1[1,3].
    const size_t bracket = word.rfind('[');
    if (!file.exists && word.back() == ']' && bracket != std::string::npos && bracket >= 1 &&
        bracket + 2 < word.size()) {
      const std::string base = word.substr(0, bracket);
      file = {base, IsRegularFile(base.c_str())};
    }
    curveBefore = curveBefore || file.exists;
    files.push_back(file);
  }
  return files;
}

std::string CreateHandBackFile() {
  const std::string folder = CreatePrivateFolder(TemporaryFolder().c_str(), "kinetra-plot-");
  if (folder.empty()) {
    PrintMessage("982", {TemporaryFolder().c_str(), std::strerror(errno)});
    return {};
  }
  const std::string path = folder + "/_ktTmp.00";
  const int fd = CreateExclusiveFile(path.c_str());
  if (fd < 0) {
    PrintMessage("982", {folder.c_str(), std::strerror(errno)});
    RemoveEmptyFolder(folder.c_str());
    return {};
  }
  CloseDescriptor(fd);
  RegisterPartialFile(path.c_str(), true);  // gone with its folder on every way out
  return path;
}

int WaitForGnuplotHandBackFile(const std::string& path, pid_t viewer, unsigned pollMilliseconds,
                               const char* command) {
  // Kinetra made the file empty, so whatever it holds at the first look is a script of the
  // viewer's: one written before this wait began (a viewer that starts quickly) is run too.
  FileStamp noted;
  ProcessPoll poll = PollProcess(viewer);
  for (;;) {
    const FileStamp now = GetFileStamp(path.c_str());
    if (!now.exists) break;  // the viewer removed it as it ended
    // The viewer writes each script beside the file and renames it into place, so a new
    // version is always complete.
    if (!(now == noted)) {
      noted = now;
      if (now.size > 0) {
        RunHandedBackScript(path, command);
        // An emptied file tells the viewer that its script has been run, to its end or not:
        // a viewer waiting for what the script draws need not wait any longer.
        FileStamp emptied = now;
        if (EmptyFileIfUnchanged(path.c_str(), &emptied)) noted = emptied;
      }
    }
    if (poll.ended) break;
    poll = WaitForChildUnlessSignalled(viewer, static_cast<int>(pollMilliseconds));
  }
  if (!poll.ended) poll = WaitForChildUnlessSignalled(viewer, -1);
  RemoveHandBackFile(path);
  return poll.ended ? poll.exitCode : -1;
}

bool StartPlotViewer(const char* text, bool wait, const char* command) {
  ReapEndedViewers();
  const Settings& settings = GetSettings();
  const bool haveText = text && *text;
  if (haveText && settings.plotInterface == kOff) {
    PrintMessage("501", {kSetPlotInterface});
    return true;
  }
  // The files are looked for first: a viewer given a file that is not there would stop at a
  // dialog that a command file cannot answer.
  std::string files;
  if (haveText) {
    for (const PlotDataFile& file : FindPlotDataFiles(text)) {
      if (!file.exists) {
        ReportMissingPlotFile(file.name);
        return false;
      }
      files += (files.empty() ? "" : ", ") + file.name;
    }
  }
  // The viewer is a window: without a display it could not show one, and would only say
  // so in its toolkit's words. Nothing is plotted and the files stay.
  if (ReportIfNoDisplay(files, kViewerName)) return true;
  const std::string viewer = FindPlotViewer();
  if (viewer.empty()) {
    ReportMissingProgramFile(JoinPath(kToolboxFolder, kViewerFolder, kViewerProgram));
    return false;
  }
  std::vector<std::string> argv{viewer, "ChartixDir=" + std::string(FolderOfPath(viewer))};
  std::string handBack;
  if (settings.plotInterface == kGnuplot) {
    handBack = CreateHandBackFile();
    if (handBack.empty()) return false;
    argv.push_back(handBack);
  }
  if (haveText)
    for (std::string& word : SplitPlotArguments(text)) argv.push_back(std::move(word));
  const std::vector<std::string> environment = AddViewerDllsToPath(viewer);

  FlushConsole();
  // The viewer is waited for here, not by the start: a signal that ends this program ends the
  // wait, and the viewer, at once. With a hand-back file its scripts are run while it runs.
  // Without Kinetra nobody runs the scripts a viewer hands back, and a viewer Kinetra waits for
  // is part of the command: either ends with Kinetra. A signal that comes while it starts is
  // held until it is known to end with Kinetra (the viewer may be quick to signal itself).
  const bool endsWithKinetra = !handBack.empty() || wait;
  std::optional<EndsWithProgramScope> viewerEnds;
  ProcessResult child;
  {
    const HoldSignalsScope held;
    child = StartProcessWithEnvironment(argv, false, environment);
    if (child.started && endsWithKinetra) viewerEnds.emplace(child.pid);
  }
  if (!child.started) {
    PrintMessage("402", {kViewerName});
    if (!handBack.empty()) RemoveHandBackFile(handBack);
    return false;
  }
  int exitCode = 0;
  if (!handBack.empty()) {
    exitCode = WaitForGnuplotHandBackFile(handBack, child.pid, 1100, command);
  } else if (wait) {
    const ProcessPoll end = WaitForChildUnlessSignalled(child.pid, -1);
    exitCode = end.ended ? end.exitCode : -1;
  } else {
    UnwaitedViewers().push_back(child.pid);
  }
  ReportViewerEnd(exitCode);
  return exitCode >= 0 || EndedFromOutsideSignalName(exitCode);
}

bool RunGnuplot(const std::string& commandFile, const std::string& graphicsFile, bool postscript,
                const char* command) {
  const std::string gnuplot = FindGnuplot();
  if (gnuplot.empty()) {
    PrintMessage("983");
    return false;
  }
  // The PostScript prologue goes beside the command file, unless one is there already (a
  // file of the user's is neither overwritten nor removed).
  std::string copiedPrologue;
  if (postscript) {
    const std::string viewer = FindPlotViewer();
    if (!viewer.empty()) {
      const std::string source = JoinPath(FolderOfPath(viewer), {}, "prologue.ps");
      const std::string target = MakeAbsolutePath("prologue.ps");
      std::error_code error;
      if (PathExists(source.c_str()) && !PathExists(target.c_str()) &&
          std::filesystem::copy_file(source, target, error))
        copiedPrologue = target;
    }
  }
  const ProcessResult run = RunGnuplotReportingErrors({gnuplot, commandFile}, false, commandFile);
  if (!copiedPrologue.empty()) RemoveFile(copiedPrologue.c_str());
  if (!run.started || run.exitCode < 0) {
    PrintMessage("402", {"gnuplot"});
    PrintMessage("802", {command});
    return false;
  }
  if (run.exitCode > 0) return false;  // reported with gnuplot's own words
  if (!graphicsFile.empty() && !OpenWithAssociatedProgram(graphicsFile, true)) {
    PrintMessage("793", {kOpener, graphicsFile.c_str()});
    return false;
  }
  return true;
}

bool OpenWithAssociatedProgram(const std::string& file, bool announce) {
  if (announce) PrintMessage("830", {file.c_str()});
  if (!FileIsReadable(file.c_str())) return false;
  FlushConsole();
  const ProcessResult opener = StartProcess({kOpener, file}, true);
  return opener.started && opener.exitCode == 0;
}

bool ExecutePlotTestCommand() {
  std::string script;
  std::FILE* found = OpenProgramFile(kViewerFolder, kPlotTestScript, "r", false, &script);
  if (!found) {
    ReportMissingProgramFile(JoinPath(kToolboxFolder, kViewerFolder, kPlotTestScript));
    return false;
  }
  std::fclose(found);
  script = MakeAbsolutePath(script);
  // gnuplot writes the graph where its name leads: through a link that leads nowhere it
  // would make a file, into a folder it could not write.
  if (const WriteTarget graph = FindWriteTarget(kPlotTestGraphics); graph.kind == WriteTargetKind::kRefused) {
    ReportUnwritableFile(kPlotTestGraphics, graph.error, false);
    return false;
  }
  PrintMessage("795");
  PrintMessage("833", {script.c_str()});
  return RunGnuplot(script, kPlotTestGraphics, false, kPlotTest);
}
