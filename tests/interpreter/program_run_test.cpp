// The real program run in a folder of its own: how sessions end, what they leave behind,
// and how two sessions share a folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "interpreter/platform/files.h"
#include "support/fifo_reader.h"
#include "support/test_session.h"

namespace {

struct ProgramRun {
  pid_t pid = -1;
  int input = -1;  // write end of the program's standard input (pipe runs only)
};

// Faults the program meets from its start.
struct Faults {
  rlim_t fileSizeLimit = RLIM_INFINITY;  // bytes; a write beyond it fails as on a full disk
  const char* standardOutput = nullptr;  // a file of its own for standard output (else the log)
  const char* workingFolder = nullptr;   // where the program starts (else the test's folder)
  const char* memoryLimit = nullptr;     // the value of KINETRA_MEMORY_LIMIT (else unset)
};

// Starts the program in the current folder with output to `outputFile`. With a pipe, the
// program's standard input stays open until CloseInput; otherwise it is /dev/null.
ProgramRun Start(const std::vector<std::string>& arguments, const std::string& outputFile, bool pipeInput,
                 const Faults& faults = {}) {
  int fds[2] = {-1, -1};
  if (pipeInput && pipe(fds) != 0) return {};
  ProgramRun run;
  run.pid = fork();
  if (run.pid == 0) {
    const int in = pipeInput ? fds[0] : open("/dev/null", O_RDONLY);
    const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    if (faults.standardOutput) dup2(open(faults.standardOutput, O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    if (faults.workingFolder && chdir(faults.workingFolder) != 0) _exit(126);
    if (faults.fileSizeLimit != RLIM_INFINITY) {
      // The write fails (instead of the signal ending the program), as on a full disk.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{faults.fileSizeLimit, faults.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (pipeInput) close(fds[1]);
    setenv("KINETRA_NO_WAIT", "1", 1);
    if (faults.memoryLimit) {
      setenv("KINETRA_MEMORY_LIMIT", faults.memoryLimit, 1);
    } else {
      unsetenv("KINETRA_MEMORY_LIMIT");
    }
    std::vector<char*> argv{const_cast<char*>(TestProgramPath())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pipeInput) {
    close(fds[0]);
    run.input = fds[1];
  }
  return run;
}

int Wait(ProgramRun& run) {
  if (run.input >= 0) close(run.input);
  run.input = -1;
  int status = 0;
  waitpid(run.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunToEnd(const std::vector<std::string>& arguments, const std::string& outputFile = "out.log",
             const Faults& faults = {}) {
  ProgramRun run = Start(arguments, outputFile, false, faults);
  return Wait(run);
}

// Runs the program with the text as its piped standard input (the console of the session).
int RunTyped(const std::string& typed, const std::string& outputFile = "out.log", const Faults& faults = {}) {
  ProgramRun run = Start({}, outputFile, true, faults);
  const ssize_t written = write(run.input, typed.data(), typed.size());
  EXPECT_EQ(written, static_cast<ssize_t>(typed.size()));
  return Wait(run);
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Waits (a few seconds at most) until the file exists.
bool AwaitFile(const TemporaryWorkingFolder& folder, const std::string& name) {
  for (int i = 0; i < 500; ++i) {
    if (folder.Exists(name)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void MakeOld(const TemporaryWorkingFolder& folder, const std::string& name, std::time_t age) {
  const std::time_t then = std::time(nullptr) - age;
  SetFileTimes((folder.path() + "/" + name).c_str(), then, then);
}

class ProgramRunTest : public ::testing::Test {
 protected:
  TemporaryWorkingFolder folder;
};

TEST_F(ProgramRunTest, ANormalEndRemovesTheTranscriptsAnAbnormalEndKeepsThem) {
  folder.Write("quits.txt", "x = 1\nQuit\n");
  EXPECT_EQ(RunToEnd({"quits.txt"}), 0);
  EXPECT_FALSE(folder.Exists("_ktTmp.00"));
  EXPECT_FALSE(folder.Exists("_ktTmp.01"));

  folder.Write("ends.txt", "y = 2\n");
  EXPECT_EQ(RunToEnd({"ends.txt"}), 3);
  EXPECT_NE(folder.Read("out.log").find("End of input reached"), std::string::npos);
  EXPECT_EQ(folder.Read("_ktTmp.00"), "y = 2\n");
  EXPECT_NE(folder.Read("_ktTmp.01").find("   (1) y = 2\n-> (2) y = 2\n"), std::string::npos);
}

TEST_F(ProgramRunTest, StaleScratchFilesAreRemovedAtANormalEnd) {
  folder.Write("_ktTmp.05", "old");
  MakeOld(folder, "_ktTmp.05", 2 * 3600);
  folder.Write("_ktTmp.06", "recent");
  folder.Write("quits.txt", "Quit\n");
  EXPECT_EQ(RunToEnd({"quits.txt"}), 0);
  EXPECT_FALSE(folder.Exists("_ktTmp.05"));
  EXPECT_TRUE(folder.Exists("_ktTmp.06"));
}

TEST_F(ProgramRunTest, ClearDeletesOnlyTheProgramsOwnReplayFile) {
  folder.Write("mine.txt", "a = 1\nQuit\n");
  EXPECT_EQ(RunToEnd({"mine.txt", "CLEAR"}), 0);
  EXPECT_TRUE(folder.Exists("mine.txt"));
  EXPECT_NE(folder.Read("out.log").find("-> (2) a = 1"), std::string::npos);

  folder.Write("_ktTmp.07", "b = 2\nQuit\n");
  EXPECT_EQ(RunToEnd({"_ktTmp.07", "clear"}), 0);
  EXPECT_FALSE(folder.Exists("_ktTmp.07"));
  EXPECT_NE(folder.Read("out.log").find("-> (2) b = 2"), std::string::npos);
}

TEST_F(ProgramRunTest, TwoSessionsInOneFolderKeepEachOthersTranscripts) {
  ProgramRun first = Start({}, "first.log", true);
  ASSERT_TRUE(AwaitFile(folder, "_ktTmp.01"));
  // Leftovers of ended sessions fill every other slot.
  for (int slot = 2; slot <= 9; ++slot) folder.Write("_ktTmp.0" + std::to_string(slot), "left over");
  folder.Write("quits.txt", "z = 3\nQuit\n");
  EXPECT_EQ(RunToEnd({"quits.txt"}, "second.log"), 0);
  EXPECT_NE(folder.Read("second.log").find("-> (2) z = 3"), std::string::npos);
  // The second session cleared the leftovers, used two slots and removed its own files;
  // the live session's transcripts are still there.
  EXPECT_TRUE(folder.Exists("_ktTmp.00"));
  EXPECT_TRUE(folder.Exists("_ktTmp.01"));
  for (int slot = 2; slot <= 9; ++slot) EXPECT_FALSE(folder.Exists("_ktTmp.0" + std::to_string(slot))) << slot;
  const std::string typed = "w = 4\n";
  ASSERT_EQ(write(first.input, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  EXPECT_EQ(Wait(first), 3);  // its input ends
  EXPECT_EQ(folder.Read("_ktTmp.00"), "w = 4\n");
  EXPECT_NE(folder.Read("first.log").find("-> (2) w = 4"), std::string::npos);
}

TEST_F(ProgramRunTest, SignalsPrintTheirTextAndEndAbnormally) {
  const struct {
    int signal;
    const char* text;
  } cases[] = {{SIGTERM, "\nError: Program termination request.\n"},
               {SIGINT, "\nNote: Signal interrupt (Control-C) caught.  Program terminating.\n"},
               {SIGHUP, "\nError: The terminal was closed (hang-up).  Program terminating.\n"},
               // Sent with kill, it finds the console intact.
               {SIGPIPE, "\nError: A broken-pipe signal (SIGPIPE) was received.  Program terminating.\n"}};
  for (const auto& c : cases) {
    std::remove((folder.path() + "/_ktTmp.00").c_str());
    std::remove((folder.path() + "/_ktTmp.01").c_str());
    ProgramRun run = Start({}, "signal.log", true);
    ASSERT_TRUE(AwaitFile(folder, "_ktTmp.01"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(run.pid, c.signal);
    int status = 0;
    waitpid(run.pid, &status, 0);
    close(run.input);
    ASSERT_TRUE(WIFEXITED(status)) << c.signal;
    EXPECT_EQ(WEXITSTATUS(status), 3) << c.signal;
    const std::string shown = folder.Read("signal.log");
    EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
    EXPECT_NE(shown.find("Error: Abnormal program termination."), std::string::npos);
    EXPECT_TRUE(folder.Exists("_ktTmp.00"));
    EXPECT_TRUE(folder.Exists("_ktTmp.01"));
  }
}

TEST_F(ProgramRunTest, FindsItsMessageFileFromAnyWorkingDirectoryAndTriesExtensions) {
  // No KtToolbox here: the message file comes from the program's own folder.
  folder.Write("model.vx", "from = 1\nQuit\n");
  folder.Write("model.txt", "never = 1\nQuit\n");
  EXPECT_EQ(RunToEnd({"model"}), 0);
  const std::string shown = folder.Read("out.log");
  EXPECT_NE(shown.find("-> (2) from = 1"), std::string::npos);
  EXPECT_EQ(shown.find("never"), std::string::npos);

  EXPECT_EQ(RunToEnd({"absent"}), 3);
  const std::string missing = folder.Read("out.log");
  EXPECT_NE(missing.find("Unable to open the file absent\nFile may be missing or read-protected."),
            std::string::npos);
  EXPECT_NE(missing.find("End of input reached"), std::string::npos);
  EXPECT_EQ(missing.find("is missing"), std::string::npos);
}

TEST_F(ProgramRunTest, SessionsStartedTogetherShowDifferentConfirmationCodes) {
  folder.Write("shell.txt", "!true\nQuit\n");
  std::vector<ProgramRun> runs;
  for (int k = 0; k < 4; ++k) runs.push_back(Start({"shell.txt"}, "code" + std::to_string(k) + ".log", false));
  std::vector<std::string> codes;
  for (int k = 0; k < 4; ++k) {
    Wait(runs[k]);
    const std::string shown = folder.Read("code" + std::to_string(k) + ".log");
    const std::string before = "a system command, enter  ";
    const size_t at = shown.find(before);
    ASSERT_NE(at, std::string::npos) << shown;
    codes.push_back(shown.substr(at + before.size(), 4));
  }
  for (size_t i = 0; i < codes.size(); ++i) {
    for (size_t j = i + 1; j < codes.size(); ++j) EXPECT_NE(codes[i], codes[j]);
  }
}

// A command file long enough to be still running when the output pipe closes.
void WriteLongCommandFile(const TemporaryWorkingFolder& folder, const std::string& name) {
  std::string commands;
  for (int k = 0; k < 200000; ++k) commands += "1 + 2\n";
  folder.Write(name, commands + "Quit\n");
}

// Waits (a few seconds at most) until the file holds the text.
bool AwaitText(const TemporaryWorkingFolder& folder, const std::string& name, const std::string& text) {
  for (int i = 0; i < 500; ++i) {
    if (folder.Exists(name) && folder.Read(name).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(ProgramRunTest, ATerminationDuringWorkKeepsTheTranscriptsUpToDate) {
  // The pause is real here (not skipped), and the signal comes while it waits: the last
  // lines of both transcripts are still in their buffers then.
  folder.Write("pauses.txt", "x = 1 + 2\nPause 30\nQuit\n");
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open("pauses.log", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    unsetenv("KINETRA_NO_WAIT");
    execl(TestProgramPath(), TestProgramPath(), "pauses.txt", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_TRUE(AwaitText(folder, "pauses.log", "Pause 30"));
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_NE(folder.Read("pauses.log").find("Program termination request."), std::string::npos);
  EXPECT_EQ(folder.Read("_ktTmp.00"), "x = 1 + 2\nPause 30\n");
  const std::string responses = folder.Read("_ktTmp.01");
  EXPECT_NE(responses.find("-> (2) x = 3\n\n   (3) Pause 30\n"), std::string::npos) << responses;
}

TEST_F(ProgramRunTest, AClosedOutputPipeEndsTheSessionAbnormally) {
  WriteLongCommandFile(folder, "long.txt");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int err = open("stderr.log", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(fds[1], 1);
    dup2(err, 2);
    close(fds[0]);
    close(fds[1]);
    setenv("KINETRA_NO_WAIT", "1", 1);
    execl(TestProgramPath(), TestProgramPath(), "long.txt", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char first[64];
  ASSERT_GT(read(fds[0], first, sizeof first), 0);  // like head: one read, then gone
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 3);
  const std::string said = folder.Read("stderr.log");
  EXPECT_NE(said.find("The standard output was closed (broken pipe)."), std::string::npos) << said;
  EXPECT_NE(said.find("Error: Abnormal program termination."), std::string::npos);
  // Scratch files as after any abnormal end: the two transcripts are kept.
  EXPECT_TRUE(folder.Exists("_ktTmp.00"));
  EXPECT_TRUE(folder.Exists("_ktTmp.01"));
}

// The rows of an output file after its header, and what follows the last whole row.
struct RowsAndEnd {
  std::vector<std::string> rows;
  std::string end;
};

// Two numbers in the row format, the last one followed by its blank.
bool IsWholeRow(const std::string& row) {
  double t = 0.0, x = 0.0;
  int used = 0;
  return row.size() > 2 && row.back() == ' ' && std::sscanf(row.c_str(), " %lf %lf %n", &t, &x, &used) == 2 &&
         static_cast<size_t>(used) == row.size() && row.find("E", row.size() - 6) != std::string::npos;
}

RowsAndEnd SplitRows(const std::string& file) {
  RowsAndEnd split;
  const size_t start = file.find("\n\n");
  if (start == std::string::npos) return split;
  std::istringstream lines(file.substr(start + 2));
  std::string line;
  while (std::getline(lines, line) && !line.empty()) split.rows.push_back(line);
  split.end = line.empty() ? "\n" + std::string(std::istreambuf_iterator<char>(lines), {}) : line;
  return split;
}

// An exponential decay written to decay.1 at every step; the console shows no rows.
void WriteDecayModel(const TemporaryWorkingFolder& folder, const std::string& name, const std::string& tFinal,
                     const std::string& rate = "-x") {
  folder.Write(name, "Variable x'\nx' = " + rate + "\nInput x = 1, tFinal = " + tFinal +
                         ", tStep = 0.01, printIntScreen = 0\nOutputPlot t, x\nSetPlotInterface OFF\n"
                         "ODE() decay\nafter = 7\nQuit\n");
}

// The machine's device that is always full, as it must be for the tests that write to it
// (only ever through writers that open it where it is).
bool IsTheFullDevice() {
  struct stat info {};
  return stat("/dev/full", &info) == 0 && S_ISCHR(info.st_mode);
}

TEST_F(ProgramRunTest, AFullDiskEndsTheRunWithAMessageAndNothingIsReportedAsWritten) {
  ASSERT_TRUE(IsTheFullDevice());
  WriteDecayModel(folder, "decay.txt", "100");  // about 300 kB of rows
  // A file-size limit; the same output file on a device that is always full.
  ASSERT_EQ(symlink("/dev/full", "full.1"), 0);
  WriteDecayModel(folder, "full.txt", "100");
  std::string model = folder.Read("full.txt");
  model.replace(model.find("ODE() decay"), 11, "ODE() full");
  folder.Write("full.txt", model);
  const struct {
    const char* file;
    const char* output;
    rlim_t limit;
    const char* reason;
  } cases[] = {{"decay.txt", "decay.1", 20480, "the file has reached the largest size allowed for a file"},
               {"full.txt", "full.1", RLIM_INFINITY, "the disk is full"}};
  std::string said;
  for (const auto& c : cases) {
    Faults faults;
    faults.fileSizeLimit = c.limit;
    EXPECT_EQ(RunToEnd({c.file}, c.output + std::string(".log"), faults), 0) << c.file;
    said = folder.Read(c.output + std::string(".log"));
    EXPECT_EQ(CountOf(said, std::string("Writing to the file  ") + c.output + "  failed (" + c.reason + ")"), 1u)
        << said;
    EXPECT_EQ(said.find("Output is in the file"), std::string::npos) << said;
    EXPECT_EQ(said.find("ODE completed"), std::string::npos) << said;
    EXPECT_NE(said.find("-> (8) after = 7"), std::string::npos) << said;  // the session goes on
  }
  // The device holds nothing: the run says where it stopped.
  EXPECT_NE(said.find("Error: Writing the output failed at  t = "), std::string::npos) << said;
  // The file under the limit ends with its last whole row, and the report names that row's
  // time (not the later point the run had reached when the write failed).
  const std::string rows = folder.Read("decay.1");
  ASSERT_LE(rows.size(), 20480u);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), '\n');
  const RowsAndEnd split = SplitRows(rows);
  ASSERT_GT(split.rows.size(), 100u);
  for (const std::string& row : split.rows) ASSERT_TRUE(IsWholeRow(row)) << row;
  EXPECT_EQ(split.end, "\n");
  EXPECT_GT(rows.size() + split.rows.back().size() + 1, 20480u);  // the next row did not fit
  double t = 0.0;
  ASSERT_EQ(std::sscanf(split.rows.back().c_str(), "%lf", &t), 1);
  said = folder.Read("decay.1.log");
  char expected[160];
  std::snprintf(expected, sizeof expected, "it ends with its last whole row, the one at  t = %.15G .", t);
  EXPECT_NE(said.find(expected), std::string::npos) << expected << "\n" << said;
  EXPECT_EQ(said.find("Writing the output failed at"), std::string::npos) << said;
}

TEST_F(ProgramRunTest, AFailedSaveSaysSoAndLeavesTheSessionUnsaved) {
  ASSERT_TRUE(IsTheFullDevice());
  // A saved session on a device that is always full, in each of the three forms (the
  // device is written as named, without an extension added).
  for (const char* name : {"full", "full.html", "full.all"}) {
    ASSERT_EQ(symlink("/dev/full", name), 0);
  }
  for (const char* name : {"full", "full.html", "full.all"}) {
    EXPECT_EQ(RunTyped("x = 1\nSaveOverwrite " + std::string(name) + "\nQuit\n"), 3) << name;
    const std::string said = folder.Read("out.log");
    EXPECT_EQ(CountOf(said, std::string("Writing to the file  ") + name + "  failed"), 1u) << said;
    EXPECT_EQ(said.find("are saved in the file"), std::string::npos) << said;
    // Quit still asks (and the end of input ends the session there).
    EXPECT_NE(said.find("The workspace contents have not been saved."), std::string::npos) << said;
  }
  EXPECT_FALSE(folder.Exists("full.txt"));

  // An old file of the name survives: escaped for the page, the line is four times as long
  // there, past a file-size limit that the transcripts stay below.
  folder.Write("old.html", "old page");
  Faults faults;
  faults.fileSizeLimit = 3000;
  EXPECT_EQ(RunTyped("% " + std::string(1000, '>') + "\nSaveOverwrite old.html\nQuit\n", "out.log", faults), 3);
  const std::string said = folder.Read("out.log");
  EXPECT_EQ(CountOf(said, "failed (the disk may be full)"), 1u) << said;
  EXPECT_NE(said.find("Writing to the file  old.html  failed"), std::string::npos) << said;
  EXPECT_EQ(folder.Read("old.html"), "old page");
  EXPECT_FALSE(folder.Exists("old.html.ktpart"));
}

TEST_F(ProgramRunTest, AFailedHelpPageLeavesTheOldPage) {
  folder.Write("KinetraHelp.html", "old page");
  Faults faults;
  faults.fileSizeLimit = 3000;  // far below the page, above the transcripts
  RunTyped("Help KinetraHelp.html\ny\nQuit\n", "out.log", faults);
  const std::string said = folder.Read("out.log");
  EXPECT_NE(said.find("Writing to the file  KinetraHelp.html  failed"), std::string::npos) << said;
  EXPECT_EQ(folder.Read("KinetraHelp.html"), "old page");
  EXPECT_FALSE(folder.Exists("KinetraHelp.html.ktpart"));
}

TEST_F(ProgramRunTest, SaveWritesADeviceAsNamedAndTheSessionStaysUnsaved) {
  ASSERT_EQ(symlink("/dev/null", "sink"), 0);
  EXPECT_EQ(RunTyped("x = 1\nSaveOverwrite sink\nQuit\n"), 3);
  EXPECT_FALSE(folder.Exists("sink.txt"));
  const std::string said = folder.Read("out.log");
  EXPECT_NE(said.find("The input lines are saved in the file  sink."), std::string::npos) << said;
  EXPECT_NE(said.find("The workspace contents have not been saved."), std::string::npos) << said;
  // A file is what a whole-session Save is for: then Quit asks nothing.
  EXPECT_EQ(RunTyped("x = 1\nSaveOverwrite kept\nQuit\n"), 0);
  EXPECT_EQ(folder.Read("kept.txt"), "x = 1\n");
}

// A second scratch folder of the test's own, beside its working folder.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    char name[] = "/tmp/kinetra-other-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    path_ = name;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Every file the program writes, named through a link: to a pipe (whose reader the test
// holds), to a regular file in another folder, to nothing, and to a folder.
struct WrittenFile {
  const char* command;  // typed in the session
  const char* name;     // the file it writes, as named
  const char* text;     // found in what it writes
};
constexpr WrittenFile kWrittenFiles[] = {
    {"SaveOverwrite s.txt", "s.txt", "x' = -x\n"},
    {"Print p.html", "p.html", "<!DOCTYPE html>"},
    {"Code ODE() c.c", "c.c", "int  main("},
    {"Code ODE() i.c", "i.in", "Initial Value        x"},
    {"Code ODE() h.cc", "h.h", "class h {"},
    {"ODE() r", "r.1", "% FILE: r.1\n"},
    {"Help KinetraHelp.html", "KinetraHelp.html", "<!DOCTYPE html>"},
};

// A session that types every command of the table.
std::string TypeEveryWriter() {
  std::string typed =
      "Variable x'\nx' = -x\nInput x = 1, tFinal = 0.2, tStep = 0.1, printIntScreen = 0\n"
      "SetAutoOverwrite ALL\nSetPlotInterface OFF\n";
  for (const WrittenFile& w : kWrittenFiles) typed += std::string(w.command) + "\n";
  return typed + "ExitQuit\n";
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ProgramRunTest, APipeReachedThroughALinkIsWrittenAndStaysAPipe) {
  std::vector<std::unique_ptr<FifoReader>> readers;
  for (const WrittenFile& w : kWrittenFiles) {
    readers.push_back(std::make_unique<FifoReader>(folder.path() + "/pipe-" + w.name));
    ASSERT_TRUE(readers.back()->ready()) << w.name;
    ASSERT_EQ(symlink(("pipe-" + std::string(w.name)).c_str(), w.name), 0);
  }
  RunTyped(TypeEveryWriter());
  const std::string said = folder.Read("out.log");
  for (size_t i = 0; i < readers.size(); ++i) {
    const WrittenFile& w = kWrittenFiles[i];
    EXPECT_NE(readers[i]->Finish().find(w.text), std::string::npos) << w.name << "\n" << said;
    EXPECT_TRUE(readers[i]->StillAPipe()) << w.name;
    EXPECT_TRUE(std::filesystem::is_symlink(w.name)) << w.name;
  }
  for (const std::string& entry : FolderEntries(folder.path())) {
    EXPECT_EQ(entry.find(".ktpart"), std::string::npos) << entry;
  }
}

TEST_F(ProgramRunTest, ALinkToAFileElsewhereStaysALinkAndItsFileGetsTheText) {
  TemporaryFolder elsewhere;
  for (const WrittenFile& w : kWrittenFiles) {
    const std::string target = elsewhere.path() + "/" + w.name + ".target";
    { std::ofstream(target) << "old text\n"; }
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(symlink(target.c_str(), w.name), 0);
  }
  const std::vector<std::string> before = FolderEntries(elsewhere.path());
  RunTyped(TypeEveryWriter());
  const std::string said = folder.Read("out.log");
  for (const WrittenFile& w : kWrittenFiles) {
    const std::string target = elsewhere.path() + "/" + w.name + ".target";
    EXPECT_TRUE(std::filesystem::is_symlink(w.name)) << w.name;
    EXPECT_EQ(std::filesystem::read_symlink(w.name), target) << w.name;
    std::ifstream in(target);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find(w.text), std::string::npos) << w.name << "\n" << said;
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << w.name;
  }
  // No scratch file is left beside the links or beside their files.
  EXPECT_EQ(FolderEntries(elsewhere.path()), before);
  for (const std::string& entry : FolderEntries(folder.path())) {
    EXPECT_EQ(entry.find(".ktpart"), std::string::npos) << entry;
  }
}

TEST_F(ProgramRunTest, ALinkToNothingOrToAFolderIsNamedAndNothingChanges) {
  ASSERT_EQ(mkdir("folder", 0700), 0);
  const struct {
    const char* prefix;
    std::string (*link)(const WrittenFile&);
    const char* reason;  // %s: the link's text
  } cases[] = {
      {"nothing", [](const WrittenFile& w) { return std::string("missing/") + w.name; },
       "it is a link to %s, which does not exist"},
      {"folder", [](const WrittenFile&) { return std::string("folder"); }, "it is a link to a folder"},
  };
  for (const auto& c : cases) {
    for (const WrittenFile& w : kWrittenFiles) {
      std::remove(w.name);
      ASSERT_EQ(symlink(c.link(w).c_str(), w.name), 0);
    }
    RunTyped(TypeEveryWriter());
    const std::string said = folder.Read("out.log");
    for (const WrittenFile& w : kWrittenFiles) {
      std::string reason = c.reason;
      if (const size_t at = reason.find("%s"); at != std::string::npos) reason.replace(at, 2, c.link(w));
      const std::string message = std::string("Error: Unable to write the file\n       ") + w.name +
                                  "\n       in the folder  " + folder.path() + "  (" + reason + ").\n";
      EXPECT_EQ(CountOf(said, message), 1u) << c.prefix << " " << w.name << "\n" << said;
      EXPECT_EQ(std::filesystem::read_symlink(w.name), c.link(w)) << w.name;
    }
    EXPECT_FALSE(std::filesystem::exists("missing")) << c.prefix;
    EXPECT_EQ(FolderEntries(folder.path() + "/folder"), std::vector<std::string>{}) << c.prefix;
    // Nothing the session could not write is reported as written.
    EXPECT_EQ(said.find("written ("), std::string::npos) << said;
    EXPECT_EQ(said.find("are saved in the file"), std::string::npos) << said;
  }
}

TEST_F(ProgramRunTest, ASignalDuringARunLeavesWholeRowsAndSaysTheFileIsCutShort) {
  // Far longer than the test waits, and x = 1 + sin(t) keeps two-digit exponents, whose rows
  // end with a blank, however far a slow machine lets the run go before the signal.
  WriteDecayModel(folder, "long.txt", "100000", "cos(t)");
  const struct {
    int signal;
    const char* text;
  } cases[] = {{SIGTERM, "Program termination request."},
               {SIGHUP, "The terminal was closed (hang-up)."},
               {SIGPIPE, "A broken-pipe signal (SIGPIPE) was received."}};
  for (const auto& c : cases) {
    std::remove("decay.1");
    ProgramRun run = Start({"long.txt"}, "run.log", false);
    // Well into the run: the file has many buffers behind it.
    for (int i = 0; i < 1000 && (!folder.Exists("decay.1") || folder.Read("decay.1").size() < 100000); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(run.pid, c.signal);
    EXPECT_EQ(Wait(run), 3) << c.signal;
    const RowsAndEnd split = SplitRows(folder.Read("decay.1"));
    ASSERT_GT(split.rows.size(), 1000u) << c.signal;
    for (const std::string& row : split.rows) ASSERT_TRUE(IsWholeRow(row)) << row;
    EXPECT_EQ(split.end, "\n% ERROR: The program ended before the run was finished.\n") << c.signal;
    const std::string said = folder.Read("run.log");
    EXPECT_NE(said.find(c.text), std::string::npos) << said;
    // What the console held is not lost: the echo of the command that was running.
    EXPECT_NE(said.find("ODE() decay"), std::string::npos) << said;
  }
}

// Control-C during a run stops the run, not the session: the file ends with whole rows and
// the line that says where the run stopped, and the command file goes on. A run of more rows
// than anyone reads says so before it starts.
TEST_F(ProgramRunTest, AnInterruptStopsTheRunAndTheSessionGoesOn) {
  WriteDecayModel(folder, "long.txt", "100000", "cos(t)");
  ProgramRun run = Start({"long.txt"}, "run.log", false);
  for (int i = 0; i < 1000 && (!folder.Exists("decay.1") || folder.Read("decay.1").size() < 100000); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(run.pid, SIGINT);
  EXPECT_EQ(Wait(run), 0);
  const RowsAndEnd split = SplitRows(folder.Read("decay.1"));
  ASSERT_GT(split.rows.size(), 1000u);
  for (const std::string& row : split.rows) ASSERT_TRUE(IsWholeRow(row)) << row;
  EXPECT_EQ(split.end.rfind("\n% ERROR: Run stopped by Control-C at t = ", 0), 0u) << split.end;
  const std::string said = folder.Read("run.log");
  // 1e7 steps of 0.01 and the first point.
  EXPECT_NE(said.find("This run writes about  10000001  rows to each output file"), std::string::npos) << said;
  EXPECT_NE(said.find("The run is stopped (Control-C) at  t = "), std::string::npos) << said;
  EXPECT_NE(said.find("-> (8) after = 7"), std::string::npos) << said;  // the session goes on
  EXPECT_EQ(said.find("Signal interrupt"), std::string::npos) << said;
}

TEST_F(ProgramRunTest, StandardOutputOnAFullDeviceEndsTheSessionWithAMessage) {
  ASSERT_TRUE(IsTheFullDevice());
  folder.Write("work.txt", "x = 1\ny = 2\nQuit\n");
  Faults faults;
  faults.standardOutput = "/dev/full";
  EXPECT_EQ(RunToEnd({"work.txt"}, "err.log", faults), 3);
  const std::string said = folder.Read("err.log");
  EXPECT_NE(said.find("Error: Writing to the standard output failed (the disk may be full)."), std::string::npos)
      << said;
  EXPECT_NE(said.find("Error: Abnormal program termination."), std::string::npos) << said;
  // The transcripts hold what the console could not show.
  EXPECT_NE(folder.Read("_ktTmp.01").find("-> (2) x = 1"), std::string::npos);
}

TEST_F(ProgramRunTest, AFolderThatCannotBeWrittenIsNamedAsSuch) {
  folder.Write("quits.txt", "Quit\n");
  Faults faults;
  faults.workingFolder = "/sys";  // not writable, not even by the superuser
  EXPECT_EQ(RunToEnd({folder.path() + "/quits.txt"}, folder.path() + "/out.log", faults), 3);
  const std::string said = folder.Read("out.log");
  EXPECT_NE(said.find("The folder  /sys  cannot be written (Permission denied)."), std::string::npos) << said;
  EXPECT_EQ(said.find("All ten scratch files are in use"), std::string::npos) << said;
}

// The processes that are children of the given one.
std::string ChildrenOf(pid_t pid) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::string text;
  std::getline(children, text);
  return text;
}

TEST_F(ProgramRunTest, ClearTakesTheProgramsPlaceAndReadsOnInThePipedInput) {
  ProgramRun run = Start({}, "clear.log", true);
  // Read at once by the first program, with the line after Clear.
  const std::string first = "x = 1\nClear\ny = 2\n";
  ASSERT_EQ(write(run.input, first.data(), first.size()), static_cast<ssize_t>(first.size()));
  ASSERT_TRUE(AwaitText(folder, "clear.log", "-> (2) y = 2"));
  // No waiting parent stays behind: the same process runs the new program.
  EXPECT_EQ(ChildrenOf(run.pid), "");
  const std::string rest = "y\nx\nExitQuit\n";
  ASSERT_EQ(write(run.input, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  EXPECT_EQ(Wait(run), 0);
  const std::string said = folder.Read("clear.log");
  EXPECT_NE(said.find("-> (4) y = 2"), std::string::npos) << said;
  EXPECT_NE(said.find("x  is not a known name"), std::string::npos) << said;
  EXPECT_FALSE(folder.Exists("_ktTmp.02"));  // the first program's transcripts are gone
}

}  // namespace

namespace {

// Runs the command file with the text as its piped standard input (the answers to its
// questions).
int RunAnswered(const std::vector<std::string>& arguments, const std::string& typed,
                const std::string& outputFile = "out.log") {
  ProgramRun run = Start(arguments, outputFile, true);
  const ssize_t written = write(run.input, typed.data(), typed.size());
  EXPECT_EQ(written, static_cast<ssize_t>(typed.size()));
  return Wait(run);
}

}  // namespace

// Nobody can answer a question once redirected input has ended: the session ends there with
// message 309 as an abnormal end (exit code 3, transcripts kept), instead of taking a No
// that nobody gave and running the rest of the command file on it.
TEST_F(ProgramRunTest, AQuestionAtTheEndOfRedirectedInputEndsTheSession) {
  const struct {
    const char* commands;
    const char* question;
  } cases[] = {
      {"Variable a\nInput a = 1\nInput a = 2\n", "a  already has an Input value.  Overwrite it?  (Y/N): "},
      {"x = 2\nx = 3\n", "x has already been defined.  Overwrite it?  (Y/N): "},
      {"SetDefaults Vexlor\nUNITS tFinal = min\nUNITS tFinal = sec\n",
       "tFinal  already has units.  Overwrite them?  (Y/N): "},
      {"x = 1\nSave kept.txt\n", "The file kept.txt exists.  Overwrite it?  (Y/N): "},
      {"GetMagnitude(3)\n", "Go on with the scalar?  (Y/N): "},
      {"Variable x\nD(IsPositive(x), x)\n", "May its derivative be taken as 0? (Y/N): "},
      {"!echo ran > ran.txt\n", "To confirm you want a system command, enter  "},
  };
  const std::string ended = "\nError: End of input reached (the input is not a console).\n";
  for (const auto& c : cases) {
    std::remove((folder.path() + "/_ktTmp.00").c_str());
    std::remove((folder.path() + "/_ktTmp.01").c_str());
    folder.Write("kept.txt", "old\n");
    folder.Write("asks.txt", std::string(c.commands) + "after = 1\nQuit\n");
    EXPECT_EQ(RunToEnd({"asks.txt"}), 3) << c.commands;
    const std::string shown = folder.Read("out.log");
    EXPECT_NE(shown.find(std::string(c.question)), std::string::npos) << shown;
    EXPECT_NE(shown.find(ended), std::string::npos) << shown;
    EXPECT_NE(shown.find("Error: Abnormal program termination."), std::string::npos) << shown;
    EXPECT_EQ(shown.find("after = 1"), std::string::npos) << shown;
    EXPECT_EQ(folder.Read("kept.txt"), "old\n");
    EXPECT_FALSE(folder.Exists("ran.txt"));
    // The transcripts hold the session up to the command that asked.
    EXPECT_EQ(folder.Read("_ktTmp.00"), c.commands);
    EXPECT_TRUE(folder.Exists("_ktTmp.01"));
  }
  // Typed at the console, the Quit question meets the end of input the same way.
  EXPECT_EQ(RunTyped("x = 1\nQuit\n"), 3);
  const std::string typed = folder.Read("out.log");
  EXPECT_NE(typed.find("Quit anyway?  (Y/N): " + ended), std::string::npos) << typed;
}

// The pauses the program takes by itself (the examples offered after a help entry, \p=0 in
// a message or an Echo) ask only a reader at a terminal: a piped line is the next command,
// and every one of them runs.
TEST_F(ProgramRunTest, PipedCommandsAreNotTakenForTheAnswersOfPauses) {
  EXPECT_EQ(RunTyped("Help Save\nx1 = 1\nEcho(before \\p=0 after)\nx2 = 2\nHelp Stop\nx3 = 3\nExitQuit\n"), 0);
  const std::string typed = folder.Read("out.log");
  for (const char* result : {"x1 = 1\n", "x2 = 2\n", "x3 = 3\n", "before  after\n"}) {
    EXPECT_NE(typed.find(result), std::string::npos) << result << "\n" << typed;
  }
  EXPECT_EQ(typed.find("Press Enter"), std::string::npos) << typed;
  // In a command file, the piped line after the pause waits for the console that follows.
  folder.Write("pauses.txt", "Echo(first \\p=0 second)\ny = 2\n");
  ProgramRun run = Start({"pauses.txt"}, "file.log", true);
  const std::string typedAfter = "z = 4\nExitQuit\n";
  EXPECT_EQ(write(run.input, typedAfter.data(), typedAfter.size()), static_cast<ssize_t>(typedAfter.size()));
  EXPECT_EQ(Wait(run), 0);
  const std::string shown = folder.Read("file.log");
  for (const char* result : {"first  second\n", "y = 2\n", "z = 4\n"}) {
    EXPECT_NE(shown.find(result), std::string::npos) << result << "\n" << shown;
  }
}

// At a terminal the examples after a help entry are offered, and the answer is read: Enter
// shows them, another key does not.
TEST_F(ProgramRunTest, AtATerminalTheExamplesAreOfferedAndTheAnswerTaken) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminalName = ptsname(master);
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int terminal = open(terminalName.c_str(), O_RDWR);
    dup2(terminal, 0);
    dup2(terminal, 1);
    dup2(terminal, 2);
    close(master);
    // Pauses wait for a reader at a terminal only when waits are not skipped.
    unsetenv("KINETRA_NO_WAIT");
    execl(TestProgramPath(), TestProgramPath(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string typed = "HELP+\n\nHelp Save\nx\nExitQuit\n";
  ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  std::string shown;
  char chunk[4096];
  for (ssize_t n; (n = read(master, chunk, sizeof chunk)) > 0;) shown.append(chunk, static_cast<size_t>(n));
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << shown;
  EXPECT_EQ(CountOf(shown, "Press Enter for examples, any other key to stop."), 2u) << shown;
  EXPECT_EQ(CountOf(shown, "z = 3*x + 2*y - x"), 2u) << shown;  // the entry's example, then the file's
  EXPECT_EQ(shown.find("Constant a = 2"), std::string::npos) << shown;  // Save's examples file
}

TEST_F(ProgramRunTest, AQuestionAnsweredFromPipedInputTakesItsAnswer) {
  folder.Write("asks.txt", "Variable a\nInput a = 1\nInput a = 2\nEvaluateAtInput(a)\nQuit\n");
  for (const auto& [answer, result] : {std::pair{"y\n", "Result = 2"}, std::pair{"n\n", "Result = 1"}}) {
    EXPECT_EQ(RunAnswered({"asks.txt"}, answer), 0) << answer;
    const std::string shown = folder.Read("out.log");
    EXPECT_NE(shown.find(result), std::string::npos) << shown;
    EXPECT_EQ(shown.find("End of input"), std::string::npos) << shown;
  }
}

// Allocation does not fail on Linux before the machine is exhausted: the session's own ceiling
// stops an expression that outgrows it, with the out-of-memory report and an abnormal end
// that keeps the transcripts.
TEST_F(ProgramRunTest, AnExpressionThatOutgrowsTheMemoryCeilingEndsTheSession) {
  // Expanded in full, this power holds 135751 terms (some 400 MB as the program works on it).
  const std::string commands = "Variable x, y, z, w\ne = Expand((x + y + z + w + 1)^40)\n";
  folder.Write("grows.txt", commands + "after = 1\nQuit\n");
  Faults faults;
  faults.memoryLimit = "16M";
  EXPECT_EQ(RunToEnd({"grows.txt"}, "out.log", faults), 3);
  const std::string shown = folder.Read("out.log");
  for (const char* text : {" bytes of memory used.\n ",
                           " bytes of memory were requested when allocation failed.\n\n"
                           "OUT OF MEMORY (memory could not be allocated).  Session terminated.\n",
                           "at most  16777216  bytes of memory", "KINETRA_MEMORY_LIMIT  sets another ceiling",
                           "Error: Abnormal program termination."}) {
    EXPECT_NE(shown.find(text), std::string::npos) << text << "\nin:\n" << shown;
  }
  EXPECT_EQ(shown.find("after = 1"), std::string::npos) << shown;
  EXPECT_EQ(folder.Read("_ktTmp.00"), commands);
  EXPECT_NE(folder.Read("_ktTmp.01").find("   (2) e = Expand((x + y + z + w + 1)^40)\n"), std::string::npos);
}

TEST_F(ProgramRunTest, AMemoryLimitThatIsNoSizeIsNotedAndTheDefaultCeilingTaken) {
  folder.Write("small.txt", "x = 1\nQuit\n");
  for (const char* value : {"lots", "1.5G", "0", "12KB"}) {
    Faults faults;
    faults.memoryLimit = value;
    EXPECT_EQ(RunToEnd({"small.txt"}, "out.log", faults), 0) << value;
    const std::string shown = folder.Read("out.log");
    EXPECT_NE(shown.find(std::string("Note: KINETRA_MEMORY_LIMIT = ") + value + "  is not a size"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("-> (2) x = 1"), std::string::npos) << shown;
  }
  Faults faults;
  faults.memoryLimit = "1M";  // enough for a small session
  EXPECT_EQ(RunToEnd({"small.txt"}, "out.log", faults), 0);
  EXPECT_EQ(folder.Read("out.log").find("is not a size"), std::string::npos);
}
