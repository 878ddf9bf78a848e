#pragma once
// Compiling and running generated programs in the tests: a scratch folder per test under the
// build folder, the real compilers and Octave, and readers for the numbered output files.
#include <string>
#include <vector>

// An empty folder for one test (removed and made again), under the build folder.
std::string MakeScratchFolder(const std::string& name);
// The text of a file, or empty when it cannot be read.
std::string ReadTextFile(const std::string& path);
void WriteTextFile(const std::string& path, const std::string& text);
// A program file of KtToolbox/KtProgramFiles in the build folder.
std::string ProgramFilePath(const char* name);

struct CommandResult {
  int status = -1;     // exit status, -1 when the command could not run
  std::string output;  // standard output and standard error together
};
// Runs a shell command in folder (the test's own command line, no user text in it).
CommandResult RunInFolder(const std::string& folder, const std::string& command);

// The rows of numbers of an output file ('%' lines and empty lines skipped).
std::vector<std::vector<double>> ReadNumberRows(const std::string& path);
// Whether two tables agree within the relative tolerance, or within the absolute one (near
// zero, or in a column that carries an integrator's absolute error); the first difference is
// described in why.
bool TablesAgree(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b,
                 double relative, std::string* why, double absolute = 1e-12);
