/*
 * Replaces #...# references in a command-file line with the argument count, the Newtonian frame
 * name, or the n-th argument. The arguments arrive as one block of NUL-ended strings, which
 * GetRunFileArgument walks. The line is rebuilt in a separate string and copied back only when it
 * fits, so on any failure the line stays as it was.
 */
#include "interpreter/session/run_file_arguments.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"

namespace {

constexpr unsigned long kLargestArgumentNumber = 65534;

// The argument number a reference names, or 0 when it is no whole number in range.
unsigned long ArgumentNumber(const std::string& reference) {
  // Five digits at most, and at most 65534. "00003" gives 3, while "65535" and "x1" give 0, so 0
  // never names an argument.
  if (reference.empty() || reference.size() > 5) return 0;
  unsigned long n = 0;
  for (char c : reference) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<unsigned long>(c - '0');
  }
  return n <= kLargestArgumentNumber ? n : 0;
}

}  // namespace

const char* GetRunFileArgument(const char* arguments, uint32_t count, uint32_t n) {
  if (!arguments || n == 0 || n > count) return nullptr;
  const char* p = arguments;
  // Skips n - 1 NUL-ended strings: with the block "a\0bc\0" and n = 2, p lands on "bc".
  for (uint32_t i = 1; i < n; ++i) p += std::strlen(p) + 1;
  return p;
}

bool SubstituteRunFileArguments(char* line, size_t capacity, uint32_t count, const char* arguments) {
  // A line without '#' is left as it is.
  if (!line || capacity == 0 || !std::strchr(line, '#')) return true;
  std::string out;
  for (const char* p = line; *p;) {
    if (*p != '#') {
      out += *p++;
      continue;
    }
    const char* close = std::strchr(p + 1, '#');
    // An unmatched '#' stops with message 186. The result is PrintMessage's value tested against
    // zero.
    if (!close) return PrintMessage("186") != 0;
    const std::string reference(p + 1, close);
    if (CompareNoCase(reference.c_str(), "NUM_ARGS") == 0) {
      char number[16];
      const int written = std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(count));
      if (written <= 0 || static_cast<size_t>(written) >= sizeof number) return false;
      out += number;
    } else if (CompareNoCase(reference.c_str(), "NEWTONIAN") == 0 ||
               CompareNoCase(reference.c_str(), "NEWTONIANFRAME") == 0) {
      const char* frame = GetNewtonianFrameNameOrReport();
      if (!frame) return false;
      out += frame;
    } else if (const unsigned long n = ArgumentNumber(reference)) {
      const char* argument = GetRunFileArgument(arguments, count, static_cast<uint32_t>(n));
      if (!argument) return PrintMessage("182", {p + 1}) != 0;
      out += argument;
    } else {
      return PrintMessage("171", {reference.c_str()}) != 0;
    }
    // Scanning resumes after the closing '#', so text between references is kept: "#1#-#2#" with
    // arguments a and b gives "a-b".
    p = close + 1;
  }
  // The result must fit together with its ending NUL; otherwise message 172 is printed and the
  // line is left unchanged.
  if (out.size() >= capacity) return PrintMessage("172") != 0;
  std::memcpy(line, out.c_str(), out.size() + 1);
  return true;
}
