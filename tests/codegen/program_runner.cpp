/*
 * Helpers for the codegen tests: a fresh scratch folder under the test program folder, byte-exact
 * file reads and writes, a shell command run inside a folder with its combined output and exit
 * status, and parsing and comparing the number tables that generated programs write.
 */
#include "program_runner.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/test_session.h"

std::string MakeScratchFolder(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(TestProgramFolder()) / "codegen_scratch" / name;
  std::error_code ignored;
  // The error_code overload keeps a missing folder from throwing; create_directories then makes
  // the whole path.
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  return folder.string();
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string ProgramFilePath(const char* name) {
  return std::string(TestProgramFolder()) + "/KtToolbox/KtProgramFiles/" + name;
}

CommandResult RunInFolder(const std::string& folder, const std::string& command) {
  CommandResult result;
  // The subshell and 2>&1 collect standard error from every part of the command into output.
  const std::string line = "cd '" + folder + "' && ( " + command + " ) 2>&1";
  std::FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  // A command ended by a signal also reports -1, the same as one that could not start.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::vector<std::vector<double>> ReadNumberRows(const std::string& path) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(ReadTextFile(path));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '%') continue;
    std::istringstream fields(line);
    std::vector<double> row;
    std::string field;
    while (fields >> field) {
      // Fortran may write a three-digit exponent without its letter (1.0-100); not expected
      // with the E3 edit descriptor, so any field that does not convert ends the row.
      char* end = nullptr;
      const double value = std::strtod(field.c_str(), &end);
      // No digits read, or text left after the number (as in "1.5x"), stops the row; the numbers
      // before it are kept.
      if (end == field.c_str() || *end) break;
      row.push_back(value);
    }
    // Header lines, which start with no number, add no row.
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

bool TablesAgree(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b,
                 double relative, std::string* why, double absolute) {
  auto fail = [&](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  if (a.size() != b.size()) return fail("row counts " + std::to_string(a.size()) + " and " + std::to_string(b.size()));
  for (size_t r = 0; r < a.size(); ++r) {
    if (a[r].size() != b[r].size()) return fail("column counts differ in row " + std::to_string(r));
    for (size_t c = 0; c < a[r].size(); ++c) {
      const double x = a[r][c], y = b[r][c];
      const double scale = std::fmax(std::fmax(std::fabs(x), std::fabs(y)), 1e-300);
      // Values differ only when both tests fail: with x = 1e-13, y = 0 and relative 1e-6, the gap
      // exceeds the relative bound but not the default absolute 1e-12, so they agree.
      if (std::fabs(x - y) > relative * scale && std::fabs(x - y) > absolute) {
        std::ostringstream text;
        text.precision(17);
        text << "row " << r << " column " << c << ": " << x << " and " << y;
        return fail(text.str());
      }
    }
  }
  return true;
}
