/*
 * Scans argument texts left to right and jumps over bracketed spans, and quoted ones when asked,
 * with FindClosingBracket, so separators inside them are never seen. ScanArgumentEnd does the scan
 * for every public entry and reports through EndStatus whether the text ran out or an opener had
 * no closer; only FindArgumentEndOrReport acts on that status. SplitArguments repeats the search
 * once per comma, and FindAssignment reuses it with '=' as the separator and quotes ignored.
 */
#include "interpreter/arguments/argument_split.h"

#include <cstring>

#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"

namespace {

enum class EndStatus { kFound, kNotFound, kUnmatched };

const char* ScanArgumentEnd(const char* text, char separator, bool stopAtComma, bool respectQuotes,
                            EndStatus* status) {
  *status = EndStatus::kFound;
  // An empty or null text comes back as it is, with the status left at found, so no message
  // follows.
  if (!text || !*text) return text;
  for (const char* p = text;;) {
    const char c = *p;
    // Tested before the NUL check, so a separator of NUL returns a pointer to the terminator
    // instead of failing.
    if (c == separator) return p;
    if (c == 0) {
      *status = EndStatus::kNotFound;
      return nullptr;
    }
    if (stopAtComma && c == ',') return p;
    const char* close = nullptr;
    if (c == '(' || c == '[' || c == '{') {
      close = FindClosingBracket(p, c);
    } else if (c == '"' && respectQuotes) {
      // The search for the closing quote begins after the opening quote.
      close = FindClosingBracket(p + 1, '"');
    } else {
      ++p;
      continue;
    }
    if (!close) {
      const char bracket[2] = {c, 0};
      PrintMessage("279", {bracket, p});
      *status = EndStatus::kUnmatched;
      return nullptr;
    }
    // Scanning resumes just past the closer, so nothing inside the span is tested.
    p = close + 1;
  }
}

}  // namespace

const char* FindArgumentEnd(const char* text, char separator, bool stopAtComma, bool respectQuotes) {
  EndStatus status;
  return ScanArgumentEnd(text, separator, stopAtComma, respectQuotes, &status);
}

char* FindArgumentEnd(char* text, char separator, bool stopAtComma, bool respectQuotes) {
  EndStatus status;
  return const_cast<char*>(ScanArgumentEnd(text, separator, stopAtComma, respectQuotes, &status));
}

char* FindArgumentEndOrReport(char* text, char separator, bool stopAtComma, bool respectQuotes, bool report) {
  EndStatus status;
  char* end = const_cast<char*>(ScanArgumentEnd(text, separator, stopAtComma, respectQuotes, &status));
  if (status == EndStatus::kNotFound && report) {
    const char sep[2] = {separator, 0};
    PrintMessage("278", {sep, text});
  }
  return end;
}

char* SplitArguments(char* text, unsigned* count, char terminator, bool cut, bool report, bool respectQuotes) {
  unsigned ignored;
  unsigned& n = count ? *count : ignored;
  n = 0;
  if (!text) return nullptr;
  char* p = text;
  // A text that starts with the terminator holds no items, and the count stays 0.
  if (*p == 0 || *p == terminator) return p;
  for (;;) {
    char* end = FindArgumentEndOrReport(p, terminator, true, respectQuotes, report);
    ++n;
    if (!end) return nullptr;
    // Anything but a comma here is the terminator or the text's end, so the list is finished.
    if (*end != ',') {
      if (cut) *end = 0;
      return end;
    }
    if (cut) *end = 0;
    p = end + 1;
    // Example: "a,b,)" with terminator ')' stops at 'a' and 'b' and then meets ')' right after the
    // last comma, so the count is 2 and there is no empty third item.
    if (*p == terminator) {
      if (cut) *p = 0;
      return p;
    }
  }
}

char* FindAssignment(char* text, char* compoundOperator) {
  return const_cast<char*>(FindAssignment(static_cast<const char*>(text), compoundOperator));
}

const char* FindAssignment(const char* text, char* compoundOperator) {
  char ignored;
  char& op = compoundOperator ? *compoundOperator : ignored;
  op = 0;
  if (!text || !*text) return nullptr;
  const char* equals = FindArgumentEnd(text, '=', false, false);
  if (!equals || *equals != '=') return nullptr;
  // The equals > text test keeps the read inside the text; "x+=1" sets op to '+' and returns the
  // '='.
  if (equals > text && std::strchr("*+-/:^", equals[-1])) op = equals[-1];
  return equals;
}

unsigned CountPrimes(char* name, bool cut) {
  if (!name) return 0;
  unsigned n = 0;
  char* const end = name + std::strlen(name);  // cutting must not end the walk early
  for (char* p = name; p < end; ++p) {
    if (*p == '\'') {
      ++n;
      if (cut) *p = 0;
    }
  }
  return n;
}
