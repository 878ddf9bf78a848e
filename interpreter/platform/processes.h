#pragma once
// Child processes. Programs are started with an argument vector (no shell in between),
// found along PATH when the name holds no '/'. Only the user's own '!' command runs
// through the shell.
#include <string>
#include <sys/types.h>
#include <vector>

struct ProcessResult {
  bool started = false;  // false: the start failed, `error` holds the system's error number
  int error = 0;
  pid_t pid = -1;
  // When waited for: the exit status, 128-255 reported as their negative counterparts
  // (a status of 254 is -2), a death by signal s as 128 + s mapped the same way.
  int exitCode = 0;
};

// Maps an exit status as the system reports it to the code the caller sees.
int MapExitStatus(int waitStatus);
// The name of the signal ("SIGTERM") when a mapped code tells of a child ended from outside
// (termination, interrupt, hang-up, kill) rather than failing; null otherwise.
const char* EndedFromOutsideSignalName(int exitCode);

// argv[0] is the program; with `wait` the call returns when the child has ended.
ProcessResult StartProcess(const std::vector<std::string>& argv, bool wait);
// The same with the child's own environment ("NAME=value" entries) in place of this
// program's, which stays unchanged (an empty list: this program's). With inputFromNull the
// child reads /dev/null instead of this program's standard input; with errorOutputFile its
// standard error goes to that file (created or emptied, readable by this user only).
ProcessResult StartProcessWithEnvironment(const std::vector<std::string>& argv, bool wait,
                                          const std::vector<std::string>& environment,
                                          bool inputFromNull = false, const char* errorOutputFile = nullptr);
// Whether a child started without waiting has ended, without blocking; when it has, it is
// reaped and exitCode holds its mapped status.
struct ProcessPoll {
  bool ended = false;
  int exitCode = 0;
};
ProcessPoll PollProcess(pid_t pid);
// Waits for a child started without waiting, up to `milliseconds` (negative: until it ends).
// A child that shows a window may run until the user closes it, so an interrupt, termination
// or hang-up that arrives meanwhile ends the wait at once: the signal's deferred handling runs,
// which ends this program. The answer says whether the child ended (false after the time, or
// when no handling ended the program).
ProcessPoll WaitForChildUnlessSignalled(pid_t pid, int milliseconds);

// While this lives, the child is asked to end (SIGTERM) when this program ends otherwise than
// normally, a signal included: a child whose work is gone without this program (a viewer that
// hands its plots back to be drawn).
class EndsWithProgramScope {
 public:
  explicit EndsWithProgramScope(pid_t child);
  ~EndsWithProgramScope();
  EndsWithProgramScope(const EndsWithProgramScope&) = delete;
  EndsWithProgramScope& operator=(const EndsWithProgramScope&) = delete;

 private:
  int slot_;
};
// Asks the children of the scopes that live to end. Async-signal-safe.
void EndChildrenThatEndWithProgram();
// This program's environment as "NAME=value" entries.
std::vector<std::string> GetProcessEnvironment();
// Waits for a child started without waiting.
ProcessResult WaitForProcess(pid_t pid);
// The user's typed command, run by "/bin/sh -c" and waited for.
ProcessResult RunShellCommand(const std::string& command);
// An interactive shell: $SHELL, else /bin/sh, waited for.
ProcessResult StartInteractiveShell();

// Opens a file with the desktop's program for its type (xdg-open, started without a shell and
// not waited for). False when the opener could not be started.
bool OpenWithDesktopOpener(const std::string& path);

// Replaces this program by a new image of argv[0] in the same process (a restart): the
// standard streams and the descriptor `keep` (-1: none) are inherited, every other
// descriptor is closed, the signal mask is cleared. Returns only when the replacement
// failed, with the system's error number.
int ReplaceProcessImage(const std::vector<std::string>& argv, int keep);

// Ends the process at once without running exit handlers (async-signal-safe).
[[noreturn]] void ExitProcessImmediately(int code);
// The ordinary end of the process: streams flushed, exit handlers run.
[[noreturn]] void ExitProcess(int code);
