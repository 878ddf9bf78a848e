/*
 * Classifies names by the marks that follow their letters and checks names that are about to be
 * declared. ClassifyIdentifier reads a letter, then letters, digits and underscores, and picks the
 * kind from what comes next: nothing, apostrophes, an exact run of '>', or a square bracket that
 * closes at the end. CheckNewIdentifier applies the length, underscore and apostrophe limits
 * first, then compares ClassifyIdentifier's kind with the expected one. Every refusal prints a
 * numbered message and returns 0.
 */
#include "interpreter/names/name_classification.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"

bool IsIdentifierChar(int c) { return IsLetterOrDigit(c) || c == '\'' || c == '>' || c == '_'; }

// Each basis subscript is compared as a one-character string, ignoring case, and an empty slot
// never matches. For example, with subscripts "xyz", 'Y' gives 2.
int GetBasisSubscriptIndex(char c) {
  const char* subscripts = GetSettings().basisSubscripts;
  const char t[2] = {c, 0};
  for (int i = 0; i < 3; ++i) {
    const char s[2] = {subscripts[i], 0};
    if (s[0] && CompareNoCase(t, s) == 0) return i + 1;
  }
  return 0;
}

char ClassifyIdentifier(const char* name, size_t maxLength, size_t* length) {
  size_t ignored;
  // The length output is optional: when it is null, a local variable takes the writes.
  size_t& len = length ? *length : ignored;
  len = 0;
  if (!name || !IsAsciiLetter(static_cast<unsigned char>(name[0]))) return 0;
  const char* p = name + 1;
  while (IsLetterOrDigit(static_cast<unsigned char>(*p)) || *p == '_') ++p;
  char kind = 0;
  if (*p == 0) {
    kind = 'M';
  } else if (*p == '\'') {
    const char* q = p;
    while (*q == '\'') ++q;
    // The apostrophes must end the name: "x'" gives 'F', "x'''" gives 'K', and "x'a" gives 0.
    if (*q == 0) kind = q - p == 1 ? 'F' : 'K';
  } else if (*p == '>') {
    // Only these exact suffixes count, so "v>>>>" and "v>a" give 0.
    if (std::strcmp(p, ">") == 0) kind = 'X';
    else if (std::strcmp(p, ">>") == 0) kind = 'Z';
    else if (std::strcmp(p, ">>>") == 0) kind = '[';
  } else if (*p == '[') {
    const char* close = FindClosingBracket(p, '[');
    // The bracket must close on the last character. "M[2,3]" gives '^' with length 1, because only
    // the stem is counted and limited, while "M[2]x" gives 0.
    if (close && close[1] == 0) {
      len = static_cast<size_t>(p - name);
      return maxLength && maxLength < len ? 0 : '^';
    }
  }
  if (kind == 0) return 0;
  // Every other kind counts the whole name, marks included, so "v>" has length 2 against
  // maxLength.
  len = std::strlen(name);
  return maxLength && maxLength < len ? 0 : kind;
}

namespace {

// Prints the message and returns 0, so a caller can return the refusal directly.
char Refuse(const char* number, std::initializer_list<const char*> arguments = {}) {
  PrintMessage(number, arguments);
  return 0;
}

// The number of top-level arguments inside the first parenthesis, or -1 when none closes.
int CountParenthesisArguments(const char* name) {
  const char* open = std::strchr(name, '(');
  if (!open) return -1;
  const char* close = FindClosingBracket(open, '(');
  if (!close) return -1;
  // "f()" counts 0 arguments. The split runs with messages quieted so that its own complaints stay
  // hidden, and a failed split gives -1.
  std::string inside(open + 1, close);
  if (inside.empty()) return 0;
  unsigned count = 0;
  QuietMessagesScope quiet;
  if (!SplitArguments(inside.data(), &count, 0, false, false)) return -1;
  return static_cast<int>(count);
}

bool HasClosedSquareBracket(const char* name) {
  const char* open = std::strchr(name, '[');
  return open && FindClosingBracket(open, '[');
}

}  // namespace

char CheckNewIdentifier(const char* name, size_t maxLength, char expectedKind, bool underscoreAllowed,
                        bool apostropheAllowed) {
  if (!name || !*name) return Refuse("107");
  if (!IsAsciiLetter(static_cast<unsigned char>(name[0]))) return Refuse("108", {name});
  // The length stops at the first '[', so a matrix element's subscript does not count toward the
  // limit.
  const size_t length = std::strcspn(name, "[");
  if (maxLength && length > maxLength) {
    char limit[24];
    // If the limit cannot be formatted, an empty text is passed in its place.
    const int n = std::snprintf(limit, sizeof limit, "%u", static_cast<unsigned>(maxLength));
    return Refuse("135", {name, n > 0 && static_cast<size_t>(n) < sizeof limit ? limit : ""});
  }
  if (!underscoreAllowed && std::strchr(name, '_')) return Refuse("783", {name});
  if (!apostropheAllowed && std::strchr(name, '\'')) return Refuse("784", {name});
  const char form = ClassifyIdentifier(name, 0, nullptr);
  if (form != 0) {
    // A scalar declaration also accepts the derivative forms. A matrix-element name gets message
    // 143 before the refusal 106.
    if (expectedKind == 'M') {
      if (form == '^') {
        PrintMessage("143", {name});
        return Refuse("106", {name});
      }
      if (form != 'F' && form != 'K' && form != 'M') return Refuse("106", {name});
    } else if (expectedKind != 0 && expectedKind != form) {
      return Refuse("106", {name});
    }
    return form;
  }
  // Names of no known form that hold a call with one or two arguments get their own messages, for
  // example "f(x)" gives 250.
  const int arguments = CountParenthesisArguments(name);
  if (arguments == 1) return Refuse("250", {name});
  if (arguments == 2) return Refuse("251", {name});
  if (expectedKind == 'M' && HasClosedSquareBracket(name)) PrintMessage("143", {name});
  return Refuse("106", {name});
}
