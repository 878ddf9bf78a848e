/*
 * Turns raw input bytes into text that can be echoed: printable ASCII passes through, a
 * well-formed UTF-8 sequence at U+00A0 or above is copied whole, and every other byte becomes
 * \xNN. DecodeUtf8 validates the sequence, and PrintableUtf8Length adds the printable threshold.
 * MakeVisibleText and DescribeLeadingCharacter both ask PrintableUtf8Length, so they agree on what
 * counts as one character.
 */
#include "interpreter/text/visible_text.h"

#include <cstdio>

namespace {

unsigned char ByteAt(std::string_view text, size_t i) { return static_cast<unsigned char>(text[i]); }

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point of the well-formed UTF-8 sequence at the start, with its length; 0 when the
// text does not start with one (overlong forms and surrogates included).
char32_t DecodeUtf8(std::string_view text, size_t* length) {
  *length = 0;
  if (text.empty()) return 0;
  const unsigned char c = ByteAt(text, 0);
  size_t n = 0;
  char32_t code = 0;
  char32_t least = 0;
  // 0xC0 and 0xC1 are left out because every two-byte form they start is overlong, and 0xF4 is the
  // highest lead byte that can stay at or below U+10FFFF. Each branch keeps the lead byte's
  // payload bits and the smallest code point its length may encode.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, code = c & 0x1F, least = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, code = c & 0x0F, least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, code = c & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the view is refused rather than read past.
  if (text.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if (!IsContinuation(ByteAt(text, i))) return 0;
    code = (code << 6) | (ByteAt(text, i) & 0x3F);
  }
  // Example: E0 80 80 decodes to 0, which is below least 0x800, so the overlong form is refused.
  // ED A0 80 gives 0xD800, a surrogate, and is refused as well.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  *length = n;
  return code;
}

std::string Hex(unsigned char c) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(c));
  return text;
}

}  // namespace

size_t PrintableUtf8Length(std::string_view text) {
  size_t length = 0;
  const char32_t code = DecodeUtf8(text, &length);
  // U+0080 to U+009F are control characters a terminal may act on, like the C0 ones.
  return code >= 0xA0 ? length : 0;
}

std::string MakeVisibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = ByteAt(text, i);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Only bytes of 0x80 and above are tried as UTF-8, so a C0 control or 0x7F goes straight to
    // the escape. A stray continuation byte or a broken sequence gives 0 and is escaped one byte
    // at a time, which lets the next byte start a character of its own.
    if (const size_t n = c >= 0x80 ? PrintableUtf8Length(text.substr(i)) : 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    out += Hex(c);
    ++i;
  }
  return out;
}

std::string DescribeLeadingCharacter(std::string_view text) {
  if (text.empty()) return {};
  if (const size_t n = PrintableUtf8Length(text)) {
    size_t unused = 0;
    char code[16];
    // The code point is decoded again for display. Example: C2 B5 gives length 2 and code 0xB5, so
    // the result is "µ (U+00B5)".
    std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(DecodeUtf8(text, &unused)));
    return std::string(text.substr(0, n)) + code;
  }
  const unsigned char c = ByteAt(text, 0);
  char code[32];
  std::snprintf(code, sizeof code, " (unsigned char %u)", static_cast<unsigned>(c));
  return (c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : Hex(c)) + code;
}
