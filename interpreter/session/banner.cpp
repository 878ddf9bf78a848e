/*
 * Prints the session's opening banner on the console: a frame of solid blocks kBannerWidth wide,
 * with the product title and the version centered inside, then three lines of hints and a dashed
 * rule. Text goes out through the console output functions, one border block or blank at a time.
 */
#include "interpreter/session/banner.h"

#include <cstdio>
#include <cstring>

#include "interpreter/console/console_output.h"

namespace {

// The solid block of the console code page, written as UTF-8 (U+2588).
constexpr char kBorder[] = "\xE2\x96\x88";

void PutBorder(unsigned count) {
  for (unsigned i = 0; i < count; ++i) PutConsoleText(kBorder);
}

void PutBlanks(unsigned count) {
  for (unsigned i = 0; i < count; ++i) PutConsoleChar(' ');
}

}  // namespace

// Example: a 21-character text gives left = 27 and field = 48, so the line is two borders, 27
// blanks, the text, a blank, 26 blanks and two borders, 79 columns in all. A text of 75 characters
// or more gets no padding.
void PrintBannerLine(const char* text) {
  if (!text) {
    PutBorder(kBannerWidth);
    PutConsoleChar('\n');
    return;
  }
  // Two borders, the text right-aligned in (75 - left) columns, a blank, the border
  // right-aligned in left columns, a border: 79 characters for a text that fits.
  const unsigned length = static_cast<unsigned>(std::strlen(text));
  const unsigned left = length < 75 ? (75 - length) / 2 : 0;
  const unsigned field = 75 - left;
  PutBorder(2);
  PutBlanks(length < field ? field - length : 0);
  PutConsoleText(text);
  PutConsoleChar(' ');
  PutBlanks(left > 1 ? left - 1 : 0);
  PutBorder(2);
  PutConsoleChar('\n');
}

void PrintBanner() {
  char title[128];
  int n = std::snprintf(title, sizeof title, "%s %s %u.%u: Symbolic solutions for forces and motion.", kProductName,
                        kProductTitleWord, kVersionMajor, kVersionMinor);
  // snprintf answers the length it needed, so a negative or too-long result blanks the title
  // instead of printing a cut one.
  if (n < 0 || static_cast<size_t>(n) >= sizeof title) title[0] = '\0';
  char version[96];
  n = std::snprintf(version, sizeof version, "Version %u.%u for Linux, built %s", kVersionMajor, kVersionMinor,
                    kBuildDate);
  if (n < 0 || static_cast<size_t>(n) >= sizeof version) version[0] = '\0';

  PutConsoleText("\n\n");
  PrintBannerLine(nullptr);
  // An empty text prints a framed line of blanks, while null prints a solid border line.
  PrintBannerLine("");
  PrintBannerLine(title);
  PrintBannerLine(version);
  PrintBannerLine("");
  PrintBannerLine(nullptr);
  PutConsoleText("\n");
  PutConsoleText("  Type QUIT to end this session.\n");
  PutConsoleText("  Type HELP for a list of commands.\n");
  PutConsoleText("  Type PLOT (or drag-and-drop data file onto Kinetra icon).\n");
  for (unsigned i = 0; i < kBannerWidth; ++i) PutConsoleChar('-');
  PutConsoleChar('\n');
}
