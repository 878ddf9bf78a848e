#pragma once
// Every end of the program goes through EndProgram.
#include <cstdint>

enum class EndMode : uint8_t {
  kNormal = 0,             // exit code 0
  kAbnormal = 1,           // exit code 3, the two transcripts kept
  kRestart = 2,            // restart the own executable without replay
  kRestartWithReplay = 3,  // restart replaying the input-lines transcript
};

// Closes and removes the scratch files (keeping the transcripts after an abnormal end and
// the input lines for a replay), removes stale scratch files after a normal end, closes
// the command files, and exits or restarts the program.
[[noreturn]] void EndProgram(EndMode mode);

// When a write to the console has failed, says so on standard error and ends the program
// abnormally (the transcripts, which hold what the console missed, are kept); otherwise
// returns.
void EndIfConsoleOutputFailed();

// Ends the process with the code after flushing the console (no clean-up of scratch files).
[[noreturn]] void ExitProgram(int code);

// A signal that ends the program: its text, then the abnormal end. Runs in ordinary
// context (the signal arrived while the program waited for input).
[[noreturn]] void OnSignal(int signalNumber);
// The same end inside the signal handler. After a request from outside (interrupt,
// termination, hang-up, broken output pipe) the console and the transcripts are flushed
// first; otherwise only async-signal-safe calls are made.
[[noreturn]] void OnSignalInHandler(int signalNumber);
// The text printed for a signal.
const char* SignalText(int signalNumber);
