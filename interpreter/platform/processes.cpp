#include "interpreter/platform/processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "interpreter/platform/signals.h"

extern char** environ;

namespace {

// A child the user may interrupt with Control-C gets that signal itself; the program
// does not end because of it (the signal is dropped once the child is gone).
ProcessResult Wait(pid_t pid) {
  ProcessResult result;
  result.started = true;
  result.pid = pid;
  int status = 0;
  for (;;) {
    pid_t done;
    {
      DeferSignalsScope defer;
      done = waitpid(pid, &status, 0);
    }
    if (done == pid) break;
    if (done < 0 && errno == EINTR) continue;
    result.exitCode = -1;
    return result;
  }
  result.exitCode = MapExitStatus(status);
  // Termination asked for while the child ran is honoured now; an interrupt went to the
  // child as well and is not held against this program.
  DropPendingInterrupt();
  HandlePendingSignal();
  return result;
}

}  // namespace

int MapExitStatus(int waitStatus) {
  int code = 0;
  if (WIFEXITED(waitStatus)) {
    code = WEXITSTATUS(waitStatus);
  } else if (WIFSIGNALED(waitStatus)) {
    code = 128 + WTERMSIG(waitStatus);
  }
  if (code >= 128 && code <= 255) code -= 256;
  return code;
}

const char* EndedFromOutsideSignalName(int exitCode) {
  static constexpr struct {
    int signal;
    const char* name;
  } kOutside[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}, {SIGKILL, "SIGKILL"}};
  for (const auto& s : kOutside) {
    if (exitCode == 128 + s.signal - 256) return s.name;
  }
  return nullptr;
}

ProcessResult StartProcess(const std::vector<std::string>& argv, bool wait) {
  return StartProcessWithEnvironment(argv, wait, {});
}

std::vector<std::string> GetProcessEnvironment() {
  std::vector<std::string> entries;
  for (char** e = environ; e && *e; ++e) entries.emplace_back(*e);
  return entries;
}

ProcessPoll PollProcess(pid_t pid) {
  ProcessPoll poll;
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid, &status, WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == pid) {
    poll.ended = true;
    poll.exitCode = MapExitStatus(status);
  } else if (done < 0) {
    poll.ended = true;  // no such child any more
    poll.exitCode = -1;
  }
  return poll;
}

namespace {

// A descriptor that becomes readable when the child ends (-1 where the system has none).
int OpenProcessDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

}  // namespace

ProcessPoll WaitForChildUnlessSignalled(pid_t pid, int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
  // Without a descriptor that tells of the child's end, its end is looked for this often.
  constexpr long kStepMilliseconds = 100;
  ProcessPoll poll;
  const int childEnd = OpenProcessDescriptor(pid);
  {
    DeferSignalsScope defer;
    // The signals that end the program are let through only inside ppoll, so that one that
    // comes between the checks and the sleep cuts the sleep short instead of waiting for it.
    sigset_t endSignals, saved;
    sigemptyset(&endSignals);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&endSignals, s);
    pthread_sigmask(SIG_BLOCK, &endSignals, &saved);
    for (;;) {
      if (PeekPendingSignal() != 0) break;  // only the signals that end the program are recorded
      poll = PollProcess(pid);
      if (poll.ended) break;
      long step = childEnd >= 0 ? 60000 : kStepMilliseconds;
      if (milliseconds >= 0) {
        const long left = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0) break;
        step = std::min(step, left);
      }
      const timespec sleep{step / 1000, (step % 1000) * 1000000};
      pollfd end{childEnd, POLLIN, 0};
      ppoll(childEnd >= 0 ? &end : nullptr, childEnd >= 0 ? 1 : 0, &sleep, &saved);
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  }
  if (childEnd >= 0) close(childEnd);
  HandlePendingSignal();
  return poll;
}

namespace {

// The children that end with this program; 0 marks a free slot. Plain values, so that the
// signal handler may read them.
constexpr int kEndingChildSlots = 4;
volatile pid_t gEndingChildren[kEndingChildSlots] = {};

}  // namespace

EndsWithProgramScope::EndsWithProgramScope(pid_t child) : slot_(-1) {
  for (int i = 0; i < kEndingChildSlots && child > 0; ++i) {
    if (gEndingChildren[i] != 0) continue;
    gEndingChildren[i] = child;
    slot_ = i;
    break;
  }
}

EndsWithProgramScope::~EndsWithProgramScope() {
  if (slot_ >= 0) gEndingChildren[slot_] = 0;
}

// Called from the signal handler: see ExitProcessImmediately.
[[gnu::no_sanitize_address]] void EndChildrenThatEndWithProgram() {
  for (int i = 0; i < kEndingChildSlots; ++i) {
    const pid_t child = gEndingChildren[i];
    if (child > 0) kill(child, SIGTERM);
  }
}

ProcessResult StartProcessWithEnvironment(const std::vector<std::string>& argv, bool wait,
                                          const std::vector<std::string>& environment, bool inputFromNull,
                                          const char* errorOutputFile) {
  ProcessResult result;
  if (argv.empty() || argv[0].empty()) {
    result.error = ENOENT;
    return result;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The child starts with default signal dispositions and an empty mask, whatever this
  // program has set for itself.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  std::vector<char*> childEnvironment;
  if (!environment.empty()) {
    childEnvironment.reserve(environment.size() + 1);
    for (const std::string& e : environment) childEnvironment.push_back(const_cast<char*>(e.c_str()));
    childEnvironment.push_back(nullptr);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (inputFromNull) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (errorOutputFile) posix_spawn_file_actions_addopen(&actions, 2, errorOutputFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(),
                              environment.empty() ? environ : childEnvironment.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    result.error = rc;
    return result;
  }
  if (!wait) {
    result.started = true;
    result.pid = pid;
    return result;
  }
  return Wait(pid);
}

ProcessResult WaitForProcess(pid_t pid) { return Wait(pid); }

bool OpenWithDesktopOpener(const std::string& path) { return StartProcess({"xdg-open", path}, false).started; }

ProcessResult RunShellCommand(const std::string& command) {
  return StartProcess({"/bin/sh", "-c", command}, true);
}

ProcessResult StartInteractiveShell() {
  const char* shell = std::getenv("SHELL");
  if (!shell || !*shell) shell = "/bin/sh";
  return StartProcess({shell}, true);
}

namespace {

bool MarkCloseOnExec(unsigned from, unsigned to) {
  return from > to || close_range(from, to, CLOSE_RANGE_CLOEXEC) == 0;
}

// Marks every descriptor above the standard three, except `keep`, to be closed by exec.
void CloseOnExecAllBut(int keep) {
  constexpr unsigned kFirst = STDERR_FILENO + 1;
  const bool marked = keep < static_cast<int>(kFirst)
                          ? MarkCloseOnExec(kFirst, ~0U)
                          : MarkCloseOnExec(kFirst, static_cast<unsigned>(keep) - 1) &&
                                MarkCloseOnExec(static_cast<unsigned>(keep) + 1, ~0U);
  if (marked) return;
  // Older kernels: one descriptor at a time.
  if (DIR* folder = opendir("/proc/self/fd")) {
    const int own = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
      const int fd = std::atoi(entry->d_name);
      if (fd > STDERR_FILENO && fd != keep && fd != own) fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    closedir(folder);
  }
}

}  // namespace

int ReplaceProcessImage(const std::vector<std::string>& argv, int keep) {
  if (argv.empty() || argv[0].empty()) return ENOENT;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  CloseOnExecAllBut(keep);
  if (keep >= 0) fcntl(keep, F_SETFD, 0);
  sigset_t none;
  sigemptyset(&none);
  sigset_t saved;
  sigprocmask(SIG_SETMASK, &none, &saved);
  execv(args[0], args.data());
  const int error = errno;
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  return error;
}

// Called from the signal handler: see OnSignalInHandler for why it is not instrumented.
[[gnu::no_sanitize_address]] void ExitProcessImmediately(int code) { _exit(code); }

void ExitProcess(int code) { std::exit(code); }
