/*
 * Lays out the text of every numerical output file. FormatOutputColumnTitle fixes each column's
 * field, which is never narrower than the number width. CentredLine centres titles and units over
 * those fields, and FormatOutputRow centres each number in the same fields. A column's numbers
 * therefore line up under its heading only when the header and the rows get the same column
 * vector.
 */
#include "codegen/output/output_file_format.h"

#include <cstdio>

#include "interpreter/settings/settings.h"
#include "interpreter/units/unit_format.h"
#include "interpreter/units/unit_system.h"

namespace {

// Titles and units are centred in their fields: the text starts ceil(f/2) - floor(g/2)
// columns into the field; what the previous field left over, plus one separating blank,
// comes before it.
std::string CentredLine(const std::vector<OutputColumn>& columns, bool units) {
  // The leading % makes the line a MATLAB comment and takes the place of the blank that
  // FormatOutputRow puts before its first number.
  std::string line = "%";
  unsigned leftOver = 0;
  for (size_t c = 0; c < columns.size(); ++c) {
    const std::string& text = units ? columns[c].units : columns[c].title;
    const unsigned f = columns[c].field;
    const unsigned g = static_cast<unsigned>(text.size());
    // Example: a field of 14 and the title t (g = 1) give half 7 and lead 7, so t sits 7 columns
    // into the field, and 14 - 7 - 1 = 6 columns are carried into the next field's padding.
    const unsigned half = (f + 1) / 2;
    const unsigned lead = half > g / 2 ? half - g / 2 : 0;
    line.append(leftOver + (c ? 1 : 0) + lead, ' ');
    line += text;
    leftOver = f > lead + g ? f - lead - g : 0;
  }
  return line;
}

std::string Cut(std::string text, size_t n) {
  if (text.size() > n) text.resize(n);
  return text;
}

}  // namespace

// Example: 7 digits give a width of 14 and a precision of 6, so " 1.234567E+00", which is 13
// characters, fits the left-justified field.
unsigned GetNumberColumnWidth() { return GetSettings().digits + 7; }

std::string MakeNumberColumnFormat() {
  const unsigned w = GetNumberColumnWidth();
  char format[32];
  std::snprintf(format, sizeof format, "%%- %u.%uE", w, w - 8);
  return format;
}

OutputColumn FormatOutputColumnTitle(const std::string& title, const std::string& units) {
  // Outside the legacy dialect, titles and units are cut to the number width, so only legacy
  // titles longer than that widen the field. The parentheses are added before the cut and count
  // toward the limit.
  const size_t limit = GetSettings().legacyDefaults ? 200 : GetNumberColumnWidth();
  OutputColumn column;
  column.title = Cut(title, limit);
  // Units typed as GetLengthUnit and its like are shown in the active system's spelling.
  const std::string shown = units.empty() ? std::string("UNITS") : ReplaceGetUnitWords(GetActiveUnitSystem(), units.c_str());
  column.units = Cut("(" + shown + ")", limit);
  column.field = GetNumberColumnWidth();
  if (column.title.size() > column.field) column.field = static_cast<unsigned>(column.title.size());
  if (column.units.size() > column.field) column.field = static_cast<unsigned>(column.units.size());
  return column;
}

std::string FormatOutputFileHeader(const std::string& fileName, const std::vector<OutputColumn>& columns) {
  return "% FILE: " + fileName + "\n%\n" + CentredLine(columns, false) + "\n" + CentredLine(columns, true) + "\n\n";
}

std::string FormatOutputRow(const std::vector<double>& values, const std::vector<OutputColumn>& columns) {
  const unsigned w = GetNumberColumnWidth();
  const std::string format = MakeNumberColumnFormat();
  std::string row;
  unsigned leftOver = 0;
  for (size_t c = 0; c < values.size(); ++c) {
    const unsigned f = c < columns.size() ? columns[c].field : w;
    // Each number is centred in its field. For f = 17 and w = 14 it gets 1 + 1 blanks before it,
    // plus what the previous field left over, and 2 blanks are carried after it. For f = w there
    // is one separating blank and nothing is carried.
    row.append((f - w) / 2 + 1 + leftOver, ' ');
    char number[96];
    std::snprintf(number, sizeof number, format.c_str(), values[c]);
    row += number;
    leftOver = (f - w + 1) / 2;
  }
  return row + "\n";
}

std::string FormatOutputErrorLine(double t, const std::string& reason, const std::string& loopValues) {
  char line[96];
  std::snprintf(line, sizeof line, "\n%% ERROR: Numerical method failed at t = %15.8E", t);
  std::string text = line;
  if (!reason.empty()) text += " (" + reason + ")";
  return text + loopValues + "\n";
}

std::string FormatOutputStopLine(double t) {
  char line[96];
  std::snprintf(line, sizeof line, "\n%% ERROR: Run stopped by Control-C at t = %15.8E\n", t);
  return line;
}

std::string FormatOutputFileMessage(const std::string& baseName, unsigned n) {
  // Example with base ODE: n = 3 gives "Output is in the files ODE.i  (i=1,2,3).", and n = 6 gives
  // "ODE.i  (i=1, ..., 6)".
  if (n == 0) return {};
  std::string numbers;
  if (n == 1) {
    numbers = "1";
  } else if (n <= 4) {
    numbers = "i  (i=1";
    for (unsigned i = 2; i <= n; ++i) numbers += "," + std::to_string(i);
    numbers += ")";
  } else {
    numbers = "i  (i=1, ..., " + std::to_string(n) + ")";
  }
  return "Output is in the file" + std::string(n == 1 ? " " : "s ") + baseName + "." + numbers + ".";
}
