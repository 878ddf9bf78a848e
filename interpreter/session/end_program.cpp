#include "interpreter/session/end_program.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "interpreter/console/console_output.h"
#include "interpreter/platform/console_io.h"
#include "interpreter/platform/files.h"
#include "interpreter/platform/processes.h"
#include "interpreter/platform/signals.h"
#include "interpreter/platform/sleep.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/open_output_files.h"
#include "interpreter/session/partial_files.h"
#include "interpreter/session/scratch_files.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"

namespace {

constexpr char kAbnormalText[] = "\nError: Abnormal program termination.\n";
constexpr char kConsoleFailedText[] =
    "\nError: Writing to the standard output failed (the disk may be full).  Program terminating.\n";
constexpr char kPipeSignalText[] = "\nError: A broken-pipe signal (SIGPIPE) was received.  Program terminating.\n";

// Whether entry i of the scratch table outlives this end.
bool KeepsScratchEntry(EndMode mode, unsigned i) {
  return (mode == EndMode::kRestartWithReplay && i == 0) || (mode == EndMode::kAbnormal && i < 2);
}

// The replay file of a restart is removed only when it is one of the program's own
// scratch transcripts: a user's command file given with "CLEAR" is run and left alone.
bool ReplayFileIsScratch(const LoopState& loop) {
  return loop.replayFileName && IsScratchFileName(loop.replayFileName);
}

void FlushTranscripts() {
  const ScratchState& scratch = GetScratchState();
  for (unsigned i = 0; i < scratch.count && i < kScratchSlots; ++i) {
    if (scratch.entries[i].file) std::fflush(scratch.entries[i].file);
  }
}

}  // namespace

const char* SignalText(int signalNumber) {
  switch (signalNumber) {
    case SIGINT: return "\nNote: Signal interrupt (Control-C) caught.  Program terminating.\n";
    case SIGILL: return "\nError: Illegal hardware instruction.\n";
    case SIGFPE: return "\nError: Floating point error.\n";
    case SIGSEGV: return "\nError: Segmentation fault.\n";
    case SIGTERM: return "\nError: Program termination request.\n";
    case SIGHUP: return "\nError: The terminal was closed (hang-up).  Program terminating.\n";
    case SIGPIPE: return "\nError: The standard output was closed (broken pipe).  Program terminating.\n";
    default: return "\nError: Signal caught will terminate program.\n";
  }
}

void EndProgram(EndMode mode) {
  FlushConsole();
  RestoreTerminal();
  // Output that never arrived is no normal end: the exit code says so, and the transcripts
  // that hold it are kept.
  const bool consoleLost = ConsoleOutputFailed();
  if (consoleLost && mode != EndMode::kAbnormal) {
    WriteStderrRaw(kConsoleFailedText);
    mode = EndMode::kAbnormal;
  }
  if (mode == EndMode::kAbnormal) EndChildrenThatEndWithProgram();
  LoopState& loop = GetLoopState();
  if (loop.replayFile) {
    if (loop.currentRunFile == loop.replayFile) loop.currentRunFile = nullptr;
    std::fclose(loop.replayFile);
    loop.replayFile = nullptr;
    if (ReplayFileIsScratch(loop)) RemoveFile(loop.replayFileName);
  }
  ScratchState& scratch = GetScratchState();
  std::string replayTranscript;
  for (unsigned i = 0; i < scratch.count; ++i) {
    ScratchEntry& entry = scratch.entries[i];
    if (entry.file) std::fclose(entry.file);
    entry.file = nullptr;
    if (KeepsScratchEntry(mode, i)) {
      if (i == 0) replayTranscript = entry.path;
    } else {
      RemoveFile(entry.path);
    }
  }
  scratch.count = 0;
  RemovePartialFiles();
  if (mode == EndMode::kNormal) RemoveStaleScratchFiles(60);
  if (loop.currentRunFile) std::fclose(loop.currentRunFile);
  loop.currentRunFile = nullptr;
  FinishOpenOutputFiles();
  std::fflush(nullptr);
  // After a fault the records may be half-written: leave them alone then.
  if (mode != EndMode::kAbnormal) ReleaseDynamicSystem();

  switch (mode) {
    case EndMode::kAbnormal:
      if (consoleLost) {
        WriteStderrRaw(kAbnormalText);
      } else {
        PutConsoleText(kAbnormalText);
        FlushConsole();
      }
      SleepMilliseconds(3000);
      ExitProcess(3);
    case EndMode::kNormal:
      ExitProcess(0);
    case EndMode::kRestart:
    case EndMode::kRestartWithReplay: {
      // The new program reads on from the line after the Clear command. It takes this
      // process's place, so that neither a waiting process nor its memory stays behind.
      const int handedOn = HandOnUnreadInput();
      const std::string program = loop.executablePath ? loop.executablePath : "";
      std::vector<std::string> argv{program};
      if (mode == EndMode::kRestartWithReplay && !replayTranscript.empty()) {
        argv.push_back(replayTranscript);
        argv.push_back("CLEAR");
      }
      ReplaceProcessImage(argv, handedOn);
      PutConsoleText("Error: The attempt to CLEAR and run the program executable ");
      PutConsoleText(program);
      PutConsoleText(" failed.\n\n");
      FlushConsole();
      ExitProcess(3);
    }
  }
  ExitProcess(3);
}

void EndIfConsoleOutputFailed() {
  if (!ConsoleOutputFailed()) return;
  WriteStderrRaw(kConsoleFailedText);
  EndProgram(EndMode::kAbnormal);
}

void ExitProgram(int code) {
  RemovePartialFiles();
  FlushConsole();
  ExitProcess(code);
}

void OnSignal(int signalNumber) {
  if (signalNumber == SIGINT) {
    FlushConsole();
    SleepMilliseconds(2000);
  }
  PutConsoleText(SignalText(signalNumber));
  EndProgram(EndMode::kAbnormal);
}

// Not instrumented by the address sanitizer: before the end of the process it would look up
// the thread's stack with calls that allocate, and the signal may have come in the middle
// of an allocation.
[[gnu::no_sanitize_address]] void OnSignalInHandler(int signalNumber) {
  RestoreTerminal();
  EndChildrenThatEndWithProgram();
  if (signalNumber == SIGINT) SleepMillisecondsSignalSafe(2000);
  // A request from outside (not a fault of the program's own memory) finds the streams
  // intact: what they hold is written out as a normal end would, so that the console and
  // the kept transcripts end where the session ended. Not async-signal-safe in general,
  // but the interrupted code never resumes, so nothing else uses the streams again. The
  // console is left alone when it is the broken pipe.
  const bool fromOutside = signalNumber == SIGINT || signalNumber == SIGTERM || signalNumber == SIGHUP ||
                           signalNumber == SIGPIPE;
  // A broken-pipe signal sent with kill finds the console intact.
  const bool consoleBroken = signalNumber == SIGPIPE && StdoutIsBroken();
  if (fromOutside) {
    if (!consoleBroken) FlushConsole();
    FlushTranscripts();
    FinishOpenOutputFiles();
  } else {
    // A fault of the program's own: what the session wrote before it still reaches the
    // console and the transcripts, so that the answers already computed are not lost with
    // the buffers. The streams may be what the fault broke; a second fault while they are
    // written out only skips the rest.
    RunGuardedInSignalHandler([] {
      FlushConsole();
      FlushTranscripts();
    });
  }
  const bool silent = GetSettings().screenDisplay == kNone;
  // With the output pipe closed, the texts go to standard error.
  void (*say)(const char*) = consoleBroken ? WriteStderrRaw : WriteStdoutRaw;
  if (!silent) say(signalNumber == SIGPIPE && !consoleBroken ? kPipeSignalText : SignalText(signalNumber));
  RemovePartialFiles();
  const LoopState& loop = GetLoopState();
  if (ReplayFileIsScratch(loop)) RemoveFile(loop.replayFileName);
  const ScratchState& scratch = GetScratchState();
  for (unsigned i = 0; i < scratch.count && i < kScratchSlots; ++i) {
    if (!KeepsScratchEntry(EndMode::kAbnormal, i)) RemoveFile(scratch.entries[i].path);
  }
  if (!silent) say(kAbnormalText);
  SleepMillisecondsSignalSafe(3000);
  ExitProcessImmediately(3);
}
