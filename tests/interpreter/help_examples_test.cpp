// Every example of the help runs, in a session of its own, as the help shows it: no error
// message, and the same results (the lines that begin with "->") in the same order. The
// examples of the entries and of the examples folder are run by the real program, four at a
// time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/help/help.h"
#include "interpreter/help/help_file.h"
#include "support/test_session.h"

namespace {

struct Example {
  std::string name;                  // the entry or the examples file
  std::vector<std::string> inputs;   // the command lines, in order
  std::vector<std::string> results;  // the "->" lines the help shows
  bool compareResults = true;
};

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

std::string TrimLeft(const std::string& s) {
  const size_t at = s.find_first_not_of(" \t");
  return at == std::string::npos ? std::string() : s.substr(at);
}

// A transcript as the console shows it: input lines "   (n) text" (and the continuation lines
// of a text that ends in &), result lines "-> (n) ...", and what else the program printed. A
// line numbered below an input before it is a listing of earlier commands (List), not input.
void ReadTranscript(const std::vector<std::string>& lines, Example& example) {
  static const std::regex input(R"(^\s+\((\d+)\) (.*)$)");
  unsigned long highest = 0;
  for (const std::string& raw : lines) {
    const std::string line = TrimRight(raw);
    std::smatch m;
    if (line.rfind("->", 0) == 0) {
      example.results.push_back(line);
    } else if (std::regex_match(line, m, input)) {
      const unsigned long number = std::stoul(m[1]);
      if (number < highest) continue;
      highest = number;
      example.inputs.push_back(m[2]);
    } else if (!example.inputs.empty() && TrimRight(example.inputs.back()).ends_with("&")) {
      example.inputs.push_back(TrimLeft(line));
    }
  }
}

// The examples of the entries: the lines after "Example:" (a transcript) or after
// "Example file:" (the lines of a command file), up to the next empty line.
std::vector<Example> EntryExamples(const char* helpFile) {
  std::vector<Example> examples;
  for (const HelpEntry& entry : ReadHelpFileEntries(helpFile)) {
    for (size_t i = 0; i < entry.lines.size(); ++i) {
      const std::string heading = TrimRight(entry.lines[i]);
      if (heading != " Example:" && heading != " Example file:") continue;
      std::vector<std::string> block;
      for (++i; i < entry.lines.size() && !TrimRight(entry.lines[i]).empty(); ++i) block.push_back(entry.lines[i]);
      Example example;
      example.name = std::string(helpFile) + " " + entry.name;
      if (heading == " Example:") {
        ReadTranscript(block, example);
      } else {
        for (const std::string& line : block) example.inputs.push_back(TrimLeft(line));
        example.compareResults = false;
      }
      examples.push_back(example);
    }
  }
  return examples;
}

std::vector<Example> ExamplesFolderFiles() {
  std::vector<Example> examples;
  const std::filesystem::path folder =
      std::filesystem::path(TestProgramFolder()) / "KtToolbox" / "KtProgramFiles" / kHelpExamplesFolder;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().extension() != ".all") continue;
    std::ifstream in(file.path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    Example example;
    example.name = file.path().filename().string();
    ReadTranscript(lines, example);
    examples.push_back(example);
  }
  return examples;
}

struct Run {
  const Example* example;
  std::string folder;
  pid_t pid = -1;
  int status = -1;
};

// Starts the program on the folder's example, output to out.txt there. posix_spawn: a fork of
// this (large, sanitized) test process for every example would cost more than the example.
pid_t StartProgram(const std::string& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // Examples never open windows: without a display the plot viewer is not started.
  std::vector<std::string> environment{"KINETRA_NO_WAIT=1"};
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "KINETRA_NO_WAIT=", 16) != 0) environment.emplace_back(*e);
  }
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = TestProgramPath();
  std::string file = "example.txt";
  char* argv[] = {program.data(), file.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

struct RunResult {
  std::string output;
  int exitCode = -1;
  std::string folder;  // where it ran (gone by now): its name is masked in transcripts
};

// Runs the examples, a few at a time; the result of each, by name.
std::map<std::string, RunResult> RunExamples(const std::vector<Example>& examples) {
  const std::filesystem::path base = std::filesystem::temp_directory_path() / "kinetra-help-examples";
  std::string pattern = (base.string() + "-XXXXXX");
  const char* made = mkdtemp(pattern.data());
  EXPECT_NE(made, nullptr);
  std::vector<Run> runs;
  for (size_t i = 0; i < examples.size(); ++i) {
    Run run{&examples[i], std::string(made) + "/" + std::to_string(i)};
    std::filesystem::create_directory(run.folder);
    std::ofstream file(run.folder + "/example.txt");
    for (const std::string& line : examples[i].inputs) file << line << "\n";
    file << "Quit\n";
    runs.push_back(run);
  }
  constexpr size_t kAtOnce = 4;
  size_t next = 0;
  size_t running = 0;
  while (next < runs.size() || running > 0) {
    while (running < kAtOnce && next < runs.size()) {
      runs[next].pid = StartProgram(runs[next].folder);
      EXPECT_GT(runs[next].pid, 0) << runs[next].example->name;
      if (runs[next].pid > 0) ++running;
      ++next;
    }
    if (running == 0) break;
    int status = 0;
    const pid_t done = waitpid(-1, &status, 0);
    if (done <= 0) break;
    for (Run& run : runs) {
      if (run.pid == done) run.status = status;
    }
    --running;
  }
  std::map<std::string, RunResult> results;
  for (const Run& run : runs) {
    std::ifstream in(run.folder + "/out.txt");
    std::stringstream text;
    text << in.rdbuf();
    // The prompt begins with a carriage return: it starts a line of its own.
    std::string output = text.str();
    for (char& c : output) {
      if (c == '\r') c = '\n';
    }
    results[run.example->name] = {output, WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1, run.folder};
  }
  std::filesystem::remove_all(made);
  return results;
}

// The session an example block shows: from its first command on, without blank lines, the
// lines that name its folders, and the closing Quit.
std::vector<std::string> ShownTranscript(const RunResult& run) {
  static const std::regex first(R"(^\s+\(1\) .*)");
  static const std::regex quit(R"(^\s+\(\d+\) Quit$)");
  const std::string programFolder = std::filesystem::path(TestProgramPath()).parent_path().string();
  std::vector<std::string> shown;
  std::istringstream lines(run.output);
  bool started = false;
  for (std::string line; std::getline(lines, line);) {
    line = TrimRight(line);
    started = started || std::regex_match(line, first);
    if (!started || line.empty() || line.find(run.folder) != std::string::npos ||
        line.find(programFolder) != std::string::npos || line.rfind("The current working directory is", 0) == 0) {
      continue;
    }
    shown.push_back(line);
  }
  if (!shown.empty() && std::regex_match(shown.back(), quit)) shown.pop_back();
  return shown;
}

// With KINETRA_UPDATE_EXPECTED=1 the example blocks of the help file in the source tree are
// written anew from the sessions (review the difference!). A line that differs from the old
// one only in the time an ODE run took keeps the old text.
void UpdateHelpFile(const char* helpFile, const std::map<std::string, RunResult>& results) {
  const std::filesystem::path path = std::filesystem::path(TestSourceFolder()) / "resources" / "KtProgramFiles" / helpFile;
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  in.close();
  static const std::regex seconds(R"(in  \S+  seconds)");
  std::vector<std::string> written;
  std::string entry;
  bool previousWasText = true;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (previousWasText && line.size() > 1 && line[0] == '%' && line[1] != ' ' && line[1] != '\t') {
      entry = line.substr(1, line.find_first_of(" \t") == std::string::npos ? std::string::npos : line.find_first_of(" \t") - 1);
    }
    previousWasText = line.empty() || line[0] != '%';
    written.push_back(line);
    const auto found = results.find(std::string(helpFile) + " " + entry);
    if (TrimRight(line) != "% Example:" || found == results.end()) continue;
    std::vector<std::string> old;
    while (i + 1 < lines.size() && lines[i + 1].size() > 1 && lines[i + 1][0] == '%') old.push_back(lines[++i]);
    for (const std::string& shown : ShownTranscript(found->second)) {
      std::string text = "%" + shown;
      for (const std::string& o : old) {
        if (o != text && std::regex_replace(o, seconds, "") == std::regex_replace(text, seconds, "")) text = o;
      }
      written.push_back(text);
    }
    previousWasText = false;
  }
  std::ofstream out(path);
  for (const std::string& line : written) out << line << "\n";
}

class HelpExamplesTest : public ::testing::Test {
 protected:
  // The help files are read from the build's program folder, as the program reads them.
  void SetUp() override { ResetSessionForTest(); }
  void TearDown() override { ResetSessionForTest(); }
};

TEST_F(HelpExamplesTest, EveryExampleRunsAndAnswersAsTheHelpShows) {
  std::vector<Example> examples = EntryExamples(kHelpFileName);
  for (const Example& e : EntryExamples(kLegacyHelpFileName)) examples.push_back(e);
  for (const Example& e : ExamplesFolderFiles()) examples.push_back(e);
  // Most entries show an example; the help would have lost them if only a few were found.
  ASSERT_GT(examples.size(), 150u);
  const std::map<std::string, RunResult> runs = RunExamples(examples);
  const char* update = std::getenv("KINETRA_UPDATE_EXPECTED");
  if (update && std::string(update) == "1") {
    UpdateHelpFile(kHelpFileName, runs);
    UpdateHelpFile(kLegacyHelpFileName, runs);
    GTEST_SKIP() << "the example blocks of the help files were written anew";
  }
  for (const Example& example : examples) {
    const std::string& output = runs.at(example.name).output;
    EXPECT_EQ(runs.at(example.name).exitCode, 0) << example.name << ":\n" << output;
    std::istringstream lines(output);
    std::vector<std::string> results;
    for (std::string line; std::getline(lines, line);) {
      line = TrimRight(line);
      EXPECT_FALSE(line.rfind("Error", 0) == 0 || line.find("Internal program error") != std::string::npos)
          << example.name << ": " << line << "\n" << output;
      if (line.rfind("->", 0) == 0) results.push_back(line);
    }
    if (example.compareResults) {
      EXPECT_EQ(results, example.results) << example.name << ":\n" << output;
    }
  }
}

}  // namespace
