/*
 * Reads decimal numbers and identifiers at a scan position, each function returning the position
 * after what it read, or null. FindDecimalNumberEnd fixes the extent of a number by its own
 * grammar, and ReadDecimalNumber converts only that span with strtod. IsNegatableNumber builds on
 * ReadDecimalNumber, and ReadPlainIdentifier supplies a character test to ReadIdentifierChars.
 */
#include "symbolic/scanner/scanner_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the decimal number at text, or null.
const char* FindDecimalNumberEnd(const char* text) {
  const char* p = text;
  bool digits = false;
  while (IsDigit(*p)) {
    ++p;
    digits = true;
  }
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) {
      ++p;
      digits = true;
    }
  }
  if (!digits) return nullptr;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    // An exponent counts only with digits after it: in "2e" or "2e+" the number ends before the e.
    if (IsDigit(*q)) {
      while (IsDigit(*q)) ++q;
      p = q;
    }
  }
  return p;
}

}  // namespace

const char* ReadDecimalNumber(const char* text, double* value) {
  const char* end = FindDecimalNumberEnd(text);
  if (!end) return nullptr;
  // strtod reads more forms than a decimal number (hexadecimal, inf): it only sees the span.
  const std::string span(text, end);
  errno = 0;
  char* stop = nullptr;
  const double v = std::strtod(span.c_str(), &stop);
  if (stop != span.c_str() + span.size()) return nullptr;
  // Overflow gives ERANGE with an infinite value and is refused; underflow gives ERANGE with a
  // value near zero and is kept.
  if (errno == ERANGE && std::isinf(v)) return nullptr;
  if (!std::isfinite(v)) return nullptr;
  *value = v;
  return end;
}

char* ReadDecimalNumber(char* text, double* value) {
  return const_cast<char*>(ReadDecimalNumber(static_cast<const char*>(text), value));
}

bool IsNegatableNumber(const char* text) {
  double value = 0.0;
  const char* end = ReadDecimalNumber(text, &value);
  return end && *end != '^' && *end != '>';
}

const char* ReadIdentifierChars(const char* text, char* buffer, size_t size, bool (*accepts)(char)) {
  size_t n = 0;
  while (accepts(text[n])) {
    // One byte is kept for the terminator, so a size of 80 holds at most 79 characters.
    if (n + 1 >= size) {
      PrintMessage("244", {text});
      return nullptr;
    }
    buffer[n] = text[n];
    ++n;
  }
  buffer[n] = '\0';
  return text + n;
}

const char* ReadPlainIdentifier(const char* text, char* buffer, size_t size) {
  return ReadIdentifierChars(text, buffer, size, [](char c) {
    return IsLetterOrDigit(static_cast<unsigned char>(c)) || c == '_';
  });
}
