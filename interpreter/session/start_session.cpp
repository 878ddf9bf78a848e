/*
 * Starts the interpreter and keeps it running. StartSession installs signal handlers, resets
 * settings and workspace roots, finds the program folder, drops a PORT= argument and tries a
 * command-line plot. It then prints the banner, applies the memory ceiling and loads preferences,
 * and enters the endless read-execute loop. When the remaining first argument is not a plot
 * request and opens as a run file, it becomes the current command file, and with a trailing CLEAR
 * also the replay file. RunGuarded wraps a session so that any escaping exception is reported and
 * the program gives exit status 1.
 */
#include "interpreter/session/start_session.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/file_services.h"
#include "interpreter/console/working_directory.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/memory/memory_ceiling.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/console_io.h"
#include "interpreter/platform/signals.h"
#include "interpreter/session/banner.h"
#include "interpreter/session/command_files.h"
#include "interpreter/session/command_loop.h"
#include "interpreter/session/end_program.h"
#include "interpreter/session/loop_state.h"
#include "codegen/plots/plot_handoff.h"
#include "interpreter/session/program_services.h"
#include "interpreter/settings/preferences.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/console_transcripts.h"

namespace {

// Size of the buffer that IsDataFile reads each line of a candidate data file into.
constexpr size_t kDataLineSize = 1001;
// IsDataFile stops after this many lines that hold numbers, so a large file is judged from its
// start only.
constexpr int kMostNumberLines = 200;

// Installed by StartSession as the memory pools' prompt printer.
void PrintFreshPrompt() { PrintPrompt(PromptKind::kInput, true); }

// The file arguments of a plot request, each quoted when it holds a blank.
std::string JoinPlotArguments(int first, int argc, char** argv) {
  std::string joined;
  for (int i = first; i < argc; ++i) {
    // Each argument is quoted into this buffer; a null result from QuoteIfContainsSpace leaves
    // that argument out of the joined text.
    char quoted[503];
    const char* text = QuoteIfContainsSpace(quoted, argv[i], sizeof quoted);
    if (!text) continue;
    // Kept arguments are separated by one blank, with none leading even when the earlier arguments
    // were skipped.
    if (!joined.empty()) joined += ' ';
    joined += text;
  }
  return joined;
}

}  // namespace

// Only argv[1] is examined: it must start with PORT= in any case, have at least one character
// after it, and that text must read as a nonzero whole number, so port=3 is dropped and PORT=0 is
// kept.
int DropPortArgument(int argc, char** argv) {
  if (argc < 2 || !argv[1]) return argc;
  const char* argument = argv[1];
  if (CompareNoCaseN(argument, "PORT=", 5) != 0 || std::strlen(argument) < 6) return argc;
  if (TextToWholeNumber(argument + 5) == 0) return argc;
  PutConsoleText("\nCannot open Port\n\n");
  // Shifts the later arguments down by one; the last step copies argv[argc], the list's
  // terminating null, so argv stays null-terminated at the new count.
  for (int i = 1; i < argc; ++i) argv[i] = argv[i + 1];
  return argc - 1;
}

// A null name, or a file that cannot be opened, is not data.
bool IsDataFile(const char* name) {
  std::FILE* file = name ? std::fopen(name, "r") : nullptr;
  if (!file) return false;
  char line[kDataLineSize];
  int numberLines = 0;
  bool isData = true;
  // Reads until end of file or until 200 lines holding numbers are seen; a line that
  // CountNumbersInDataLine rejects (negative) makes the whole file not data, while lines without
  // numbers are passed over uncounted.
  while (numberLines < kMostNumberLines) {
    const int read = ReadFileLine(line, sizeof line, file, true, false, false);
    if (read == kLineEndOfFile) break;
    const int numbers = CountNumbersInDataLine(line);
    if (numbers < 0) {
      isData = false;
      break;
    }
    if (numbers > 0) ++numberLines;
  }
  std::fclose(file);
  // A file whose lines hold no numbers, for example only comments, fails the count check.
  return isData && numberLines > 0;
}

// Two forms are accepted: argv[1] is the word Plot in any case with no readable file of that name,
// so the files start at argv[2]; or argv[1] is itself a data file and is included.
bool RunCommandLinePlot(int argc, char** argv) {
  if (argc < 2) return false;
  const bool plotWord = CompareNoCase(argv[1], "Plot") == 0 && !FileIsReadable(argv[1]);
  if (!plotWord && !IsDataFile(argv[1])) return false;
  const std::string files = JoinPlotArguments(plotWord ? 2 : 1, argc, argv);
  // EndProgram is reached only when StartPlotViewer reports success; a failed start falls through
  // and still returns true.
  if (StartPlotViewer(files.c_str(), true)) EndProgram(EndMode::kNormal);
  return true;
}

// The order is needed: PORT= is removed before the plot check so it is not read as a file, and
// preferences load after the settings reset so their values are not reset again.
void StartSession(int argc, char** argv) {
  InstallSignalHandlers(OnSignal, OnSignalInHandler);
  TakeHandedOnInput();
  ResetSettings();
  ResetWorkspaceRoots();
  GetMemoryPools().printPrompt = PrintFreshPrompt;
  FindProgramDirectory(argc, argv);
  argc = DropPortArgument(argc, argv);
  // A plot request whose viewer cannot start does not run its data files as commands.
  const bool plotRequest = RunCommandLinePlot(argc, argv);
  PrintBanner();
  ApplySessionMemoryCeiling();
  LoadDefaultPreferences();
  LoopState& loop = GetLoopState();
  // Shows the legacy-defaults note when those defaults are in force right after the preferences
  // were applied.
  if (GetSettings().legacyDefaults) {
    PutConsoleText("\nNote: SetDefaults( VEXLOR )  was issued in the file KtDefaultPreferences.\n\n");
  }
  // Set by SetWorkingDirectory when a preferences line changed the folder; message 769 then names
  // the folder.
  if (loop.preferencesChangedDirectory) {
    if (const char* folder = GetWorkingDirectory(false)) {
      PrintMessage("769", {kSetWorkingDirectory, folder, kPreferencesFileName});
    }
  }
  // A run file is taken only from argv[1] and only outside a plot request; if OpenRunFile fails,
  // the session starts at the console.
  if (argc >= 2 && !plotRequest) {
    if (std::FILE* file = OpenRunFile(argv[1])) {
      loop.currentRunFile = file;
      loop.inputMode = InputMode::kCommandFile;
      // Exactly three arguments with CLEAR last also record the file and a saved copy of its name
      // as the replay file.
      if (argc == 3 && CompareNoCase(argv[2], "CLEAR") == 0) {
        loop.replayFile = file;
        loop.replayFileName = SaveString(argv[1]);
      }
    }
  }
  char buffer[kCommandLineSize];
  buffer[0] = '\0';
  // Each pass reads and runs one command; after a failure or a return, the command number steps
  // back (never below 0) and input switches to the console.
  for (;;) {
    const uint8_t result = ReadAndExecute(buffer, 0, nullptr, 0);
    if (result == kResultFailed || result == kResultReturn) {
      if (loop.commandNumber > 0) --loop.commandNumber;
      loop.inputMode = InputMode::kConsole;
    }
  }
}

// Returns 0 only when the session returns normally; a std::exception adds its what() text to the
// report, and any other exception gets a generic line.
int RunGuarded(const std::function<void()>& session) {
  try {
    session();
    return 0;
  } catch (const std::exception& e) {
    PutConsoleText("\n\n Error: Programming error encountered.\n The exception thrown is: ");
    PutConsoleText(e.what());
  } catch (...) {
    PutConsoleText("\n\n Error: Programming error encountered.\n An unhandled exception was thrown.");
  }
  // Only a reader at a terminal is asked to see the report before the window may close.
  if (HasReaderAtTerminal()) {
    PutConsoleText("\n\n Program failed.  Press  Enter  to finish: ");
    FlushConsole();
    ReadConsoleFirstChar();
  } else {
    PutConsoleText("\n\n Program failed.\n");
    FlushConsole();
  }
  return 1;
}
