/*
 * Small text, number and platform helpers shared by the interpreter: bounded copies and in-place
 * edits of NUL-terminated buffers, quoting, bracket and word searches, case-folded comparison,
 * number parsing that maps failure to marker values, and wrappers for the clock, random source and
 * environment. Most helpers write into buffers the caller sizes; FormatMonthAndYear instead reuses
 * one static buffer. StringsEqualN follows the name-case setting, while StringsEqual always
 * compares exact bytes.
 */
#include "interpreter/text/text_utils.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "interpreter/console/console_output.h"
#include "interpreter/platform/environment.h"
#include "interpreter/platform/random_source.h"
#include "interpreter/platform/sleep.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/expr_node.h"

namespace {
int Upper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
bool IsWhite(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

bool IsAsciiLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsLetterOrDigit(int c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }

// Copies at most n characters and always terminates, so dst needs n + 1 bytes; the result is the
// length copied, or n + 1 when src was longer, so "abcdef" with n 3 leaves "abc" and returns 4.
size_t CopyStringBounded(char* dst, const char* src, size_t n) {
  if (!dst) return 0;
  size_t i = 0;
  if (src) {
    while (i < n && src[i]) {
      dst[i] = src[i];
      ++i;
    }
  }
  dst[i] = '\0';
  if (src && i == n && src[i]) return n + 1;
  return i;
}

char* CopyStringIfFits(char* dst, const char* src, size_t limit) {
  if (!dst || !src) return nullptr;
  const size_t length = std::strlen(src);
  // Copies nothing unless the text and its terminator fit within limit bytes.
  if (length >= limit) return nullptr;
  std::memcpy(dst, src, length + 1);
  return dst;
}

void AppendChar(char* text, char c) {
  // The buffer must have room for one more character and the terminator.
  const size_t length = std::strlen(text);
  text[length] = c;
  text[length + 1] = '\0';
}

char* GetLastChar(char* text) {
  if (!text || !*text) return nullptr;
  return text + std::strlen(text) - 1;
}

const char* SkipBlanks(const char* text) {
  while (text && IsWhite(static_cast<unsigned char>(*text))) ++text;
  return text;
}
char* SkipBlanks(char* text) {
  while (text && IsWhite(static_cast<unsigned char>(*text))) ++text;
  return text;
}

void StripLeadingBlanks(char* text) {
  if (!text) return;
  char* start = SkipBlanks(text);
  if (start != text) std::memmove(text, start, std::strlen(start) + 1);
}

void TrimTrailingWhiteSpace(char* text) {
  if (!text) return;
  size_t length = std::strlen(text);
  while (length > 0 && IsWhite(static_cast<unsigned char>(text[length - 1]))) text[--length] = '\0';
}

void ShiftStringRight(char* text, size_t n) {
  if (!text || n == 0) return;
  // Moves the text and its terminator n places right, then zero-fills the gap; the buffer needs n
  // more bytes.
  std::memmove(text + n, text, std::strlen(text) + 1);
  std::memset(text, 0, n);
}

const char* IsQuotedString(const char* text) {
  if (!text || text[0] != '"') return nullptr;
  const char* close = std::strchr(text + 1, '"');
  // Only a text that opens with a quote and whose next quote is its last character counts; the
  // result points at that closing quote.
  if (close && close[1] == '\0') return close;
  return nullptr;
}

char* QuoteIfContainsSpace(char* buffer, const char* text, size_t size) {
  if (!buffer || !text || size < 3) return nullptr;
  const size_t length = std::strlen(text);
  // The length check covers both branches, so even text copied unquoted must leave room for two
  // quotes; memmove lets buffer and text overlap when nothing is added.
  if (length > size - 3) return nullptr;  // room for two quotes and the terminator
  if (std::strchr(text, ' ') && !IsQuotedString(text)) {
    buffer[0] = '"';
    std::memcpy(buffer + 1, text, length);
    buffer[length + 1] = '"';
    buffer[length + 2] = '\0';
  } else {
    std::memmove(buffer, text, length + 1);
  }
  return buffer;
}

char* StripQuotes(char* buffer, const char* text, size_t size) {
  if (!buffer || !text) return nullptr;
  const size_t length = std::strlen(text);
  if (length >= size) return nullptr;
  if (length >= 2 && text[0] == '"' && text[length - 1] == '"') {
    std::memmove(buffer, text + 1, length - 2);
    buffer[length - 2] = '\0';
  } else {
    std::memmove(buffer, text, length + 1);
  }
  return buffer;
}

const char* FindSubstring(const char* text, const char* part, bool exact) {
  if (!text || !part || !*part) return nullptr;
  const size_t n = std::strlen(part);
  for (const char* p = text; *p; ++p) {
    // Near the end of text the shorter remainder reaches its terminator and compares unequal, so
    // the match stops there.
    if (exact ? std::strncmp(p, part, n) == 0 : CompareNoCaseN(p, part, n) == 0) return p;
  }
  return nullptr;
}

const char* FindClosingBracket(const char* text, char opener) {
  if (!text) return nullptr;
  if (opener == '"') return std::strchr(text, '"');
  char closer;
  switch (opener) {
    case '(': closer = ')'; break;
    case '[': closer = ']'; break;
    case '{': closer = '}'; break;
    default: return nullptr;
  }
  // A closer met before any opener drives depth below zero and is not returned; for "(a(b)c)" the
  // depth goes 1, 2, 1, 0 and the last ')' is returned.
  int depth = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == '"') {
      // A bracket inside a quoted text ("a)b") is part of the text; a quote that no other
      // closes is a character like any other.
      if (const char* end = std::strchr(p + 1, '"')) {
        p = end;
        continue;
      }
    }
    if (*p == opener) {
      ++depth;
    } else if (*p == closer) {
      if (--depth == 0) return p;
    }
  }
  return nullptr;
}
char* FindClosingBracket(char* text, char opener) {
  return const_cast<char*>(FindClosingBracket(static_cast<const char*>(text), opener));
}

char* MakeFileName(char* out, size_t outSize, const char* name, const char* extension) {
  if (!out || outSize == 0) return nullptr;
  out[0] = '\0';
  if (!name || !*name || !extension || !*extension) return nullptr;
  const int written = std::snprintf(out, outSize, "%s.%s", name, extension);
  // A result cut to fit is not used: the output is emptied and null returned.
  if (written < 0 || static_cast<size_t>(written) >= outSize) {
    out[0] = '\0';
    return nullptr;
  }
  return out;
}

bool StringsEqual(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

bool StringsEqualN(const char* a, const char* b, size_t n) {
  if (!a || !b) return false;
  if (GetSettings().nameCaseSensitive == kOn) return std::strncmp(a, b, n) == 0;
  return CompareNoCaseN(a, b, n) == 0;
}

void PutString(const char* text, std::FILE* stream) {
  if (!text) return;
  // A null stream means standard output, and standard output goes through the console writer.
  if (!stream || stream == stdout) {
    PutConsoleText(text);
  } else {
    std::fputs(text, stream);
  }
}

bool SubstituteWords(char* out, size_t outSize, const char* text, const char* const* words,
                     bool exact, const char* const* replacements, size_t wordCount,
                     bool dropEmptyCall) {
  if (!out || outSize == 0) return false;
  size_t o = 0;
  bool replaced = false;
  const char* p = text ? text : "";
  auto put = [&](char c) {
    // Characters beyond outSize - 1 are dropped silently; the return value still reports a
    // replacement.
    if (o + 1 < outSize) out[o++] = c;
  };
  while (*p) {
    size_t matched = wordCount;
    // Words are tried in list order and the first that matches wins, so a word that is a prefix of
    // a later one hides it; empty words never match.
    for (size_t w = 0; w < wordCount; ++w) {
      const size_t n = std::strlen(words[w]);
      if (n > 0 && (exact ? std::strncmp(p, words[w], n) == 0 : CompareNoCaseN(p, words[w], n) == 0)) {
        matched = w;
        break;
      }
    }
    if (matched == wordCount) {
      put(*p++);
      continue;
    }
    replaced = true;
    for (const char* r = replacements[matched]; *r; ++r) put(*r);
    p += std::strlen(words[matched]);
    // With dropEmptyCall a "()" straight after a replaced word goes too, so "f()" with f replaced
    // by g gives "g".
    if (dropEmptyCall && p[0] == '(' && p[1] == ')') p += 2;
  }
  out[o] = '\0';
  return replaced;
}

void FormatBasisSubscripts(char* out, size_t outSize) {
  const char* s = GetSettings().basisSubscripts;
  if (!out || outSize == 0) return;
  // Uses the first three characters of the basis-subscript setting, so "xyz" gives "x, y, z".
  const int written = std::snprintf(out, outSize, "%c, %c, %c", s[0], s[1], s[2]);
  if (written < 0 || static_cast<size_t>(written) >= outSize) out[0] = '\0';
}

// Equal bytes are equal letters whatever their case: only bytes that differ are folded. Two
// bytes that fold alike are letters, never the end of a text.
int CompareNoCase(const char* a, const char* b) {
  // A null argument gives 32767, a value that is neither -1, 0 nor 1.
  if (!a || !b) return 32767;
  for (;; ++a, ++b) {
    const unsigned char x = static_cast<unsigned char>(*a);
    const unsigned char y = static_cast<unsigned char>(*b);
    if (x == y) {
      if (x == 0) return 0;
      continue;
    }
    const int ca = Upper(x);
    const int cb = Upper(y);
    // Differing bytes are ordered by their upper-case codes, so 'a' (compared as 'A', 65) sorts
    // before '_' (95).
    if (ca != cb) return ca < cb ? -1 : 1;
  }
}

int CompareNoCaseN(const char* a, const char* b, size_t n) {
  if (!a || !b) return 32767;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    if (x == y) {
      if (x == 0) return 0;
      continue;
    }
    const int ca = Upper(x);
    const int cb = Upper(y);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

namespace {
// strtod accepts "inf", "nan" and hexadecimal numbers; the program's numbers are decimal.
bool LooksDecimal(const char* p) {
  p = SkipBlanks(p);
  if (*p == '+' || *p == '-') ++p;
  if (*p == '0' && (p[1] == 'x' || p[1] == 'X')) return false;
  return (*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9');
}
}  // namespace

double StringToDouble(const char* text, const char** end) {
  if (end) *end = nullptr;
  // Text that is not decimal, or where strtod reads nothing, returns kNoInputValueMarker with end
  // left null.
  if (!text || !LooksDecimal(text)) return kNoInputValueMarker;
  errno = 0;
  char* stop = nullptr;
  const double value = std::strtod(text, &stop);
  const bool rangeError = errno == ERANGE;
  errno = 0;
  if (stop == text) return kNoInputValueMarker;
  // Overflow to infinity becomes a signed kNotANumberMarker; an underflow keeps strtod's small
  // result and counts as success.
  if (rangeError && std::isinf(value)) return value > 0 ? kNotANumberMarker : -kNotANumberMarker;
  if (end) *end = stop;
  return value;
}

double TextToDouble(const char* text) {
  const char* end = nullptr;
  const double value = StringToDouble(text, &end);
  // The whole text must be one number; trailing text or any failure, including overflow where end
  // stays null, gives kNotANumberMarker.
  if (!end || *end != '\0') return kNotANumberMarker;
  return value;
}

long ParseDecimalLong(const char* text, const char** end) {
  if (end) *end = nullptr;
  if (!text) return 0;
  errno = 0;
  char* stop = nullptr;
  const long long value = std::strtoll(text, &stop, 10);
  // Values at or beyond either 32-bit limit are clamped, so "2147483647" and "9999999999" both
  // give INT32_MAX with end left null; text with no digits gives 0.
  const bool bad = stop == text || errno == ERANGE || value >= INT32_MAX || value <= INT32_MIN;
  errno = 0;
  if (bad) return stop == text ? 0 : static_cast<long>(value > 0 ? INT32_MAX : INT32_MIN);
  if (end) *end = stop;
  return static_cast<long>(value);
}

unsigned long ParseDecimalUnsigned(const char* text, const char** end) {
  if (end) *end = nullptr;
  if (!text) return 0;
  const char* p = SkipBlanks(text);
  if (*p == '-') return 0;  // a negative text is no unsigned number
  errno = 0;
  char* stop = nullptr;
  const unsigned long long value = std::strtoull(text, &stop, 10);
  // Values of UINT32_MAX or more come back as UINT32_MAX with end left null.
  const bool bad = stop == text || errno == ERANGE || value >= UINT32_MAX;
  errno = 0;
  if (bad) return stop == text ? 0 : UINT32_MAX;
  if (end) *end = stop;
  return static_cast<unsigned long>(value);
}

unsigned long TextToWholeNumber(const char* text) {
  // Unlike ParseDecimalUnsigned, leading blanks or a sign give 0, as does any trailing character.
  if (!text || !(*text >= '0' && *text <= '9')) return 0;
  const char* end = nullptr;
  const unsigned long value = ParseDecimalUnsigned(text, &end);
  if (!end || *end != '\0') return 0;
  return value;
}

bool IsNearInteger(double x, long* n, double tolerance) {
  if (n) *n = 0;
  // Magnitudes that with the tolerance pass 2147483645 are refused, keeping the rounded result
  // within 32-bit range.
  if (std::fabs(x) + tolerance > 2147483645.0) return false;
  const double f = std::fabs(std::fmod(x, 1.0));
  if (f <= tolerance) {
    if (n) *n = static_cast<long>(std::trunc(x));
    return true;
  }
  // A fraction within tolerance of 1 rounds away from zero: -2.9999999 with tolerance 1e-6 has f
  // 0.9999999, so n is -2 - 1 = -3.
  if (1.0 - f <= tolerance) {
    if (n) *n = static_cast<long>(std::trunc(x)) + (x < 0 ? -1 : 1);
    return true;
  }
  return false;
}

int CountNumbersInDataLine(const char* line) {
  int count = 0;
  const char* p = line;
  for (;;) {
    p = SkipBlanks(p);
    // A '%' ends the line's numbers, so "1 2.5 % note" counts 2; a token that is not a number
    // makes the result -1.
    if (!p || *p == '\0' || *p == '%') return count;
    const char* end = nullptr;
    StringToDouble(p, &end);
    if (!end || end == p) return -1;
    ++count;
    p = end;
  }
}

// The tick count is passed on as milliseconds.
void WaitClockTicks(unsigned long n) { SleepMilliseconds(n); }

void GetDateTimeString(char* out, size_t outSize) {
  if (!out || outSize == 0) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  if (!asctime_r(&local, text)) {
    out[0] = '\0';
    return;
  }
  // asctime_r ends its text with a newline, trimmed here; copying at most outSize - 1 characters
  // leaves room for the terminator.
  TrimTrailingWhiteSpace(text);
  CopyStringBounded(out, text, outSize - 1);
}

namespace {
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
char gMonthYearBuffer[32];
}  // namespace

const char* GetMonthName(unsigned monthIndex) { return monthIndex < 12 ? kMonthNames[monthIndex] : ""; }

const char* FormatMonthAndYear(unsigned monthIndex, unsigned year) {
  // The static buffer is overwritten by each call; an index of 12 or more leaves the month name
  // empty.
  const int written = std::snprintf(gMonthYearBuffer, sizeof gMonthYearBuffer, "%s %u", GetMonthName(monthIndex), year);
  if (written < 0 || static_cast<size_t>(written) >= sizeof gMonthYearBuffer) gMonthYearBuffer[0] = '\0';
  return gMonthYearBuffer;
}

// Keeps the low 15 bits, giving 0 to 32767.
int GetRandomInteger() { return static_cast<int>(DrawSystemRandom() & 0x7fffu); }

const char* GetEnvironmentVariableTrimmed(const char* name) {
  const char* value = name ? GetEnvironmentValue(name) : nullptr;
  // Leading blanks are skipped; a missing variable or null name gives null.
  return value ? SkipBlanks(value) : nullptr;
}

const char* GetNonEmptyEnvironmentValue(const char* name) {
  const char* value = GetEnvironmentVariableTrimmed(name);
  // A value of only blanks is treated like a missing one.
  return (value && *value) ? value : nullptr;
}
