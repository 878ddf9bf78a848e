/*
 * Builds plain-text listings of the unit table and the prefix table, returned as strings for the
 * caller to print.
 */
#include "interpreter/units/unit_listing.h"

#include <cstdio>

#include "interpreter/units/unit_table.h"

namespace {

constexpr size_t kCategoryRuleColumn = 48;

void AppendFormatted(std::string& text, const char* format, const char* a) {
  char piece[128];
  const int n = std::snprintf(piece, sizeof piece, format, a);
  if (n > 0 && static_cast<size_t>(n) < sizeof piece) text += piece;
}

}  // namespace

std::string ListUnitTable() {
  std::string text;
  for (const UnitCategory& category : GetUnitTable()) {
    const size_t start = text.size();
    text += category.name;
    text += "  ";
    while (text.size() - start < kCategoryRuleColumn) text += '-';
    text += '\n';
    for (const UnitRow& row : category.rows) {
      size_t written = 0;
      for (const char* name : row.names) {
        // Empty names leave no gap. The first two names written take 17 columns each, and later
        // ones take 9.
        if (!*name) continue;
        AppendFormatted(text, written < 2 ? "%-17s" : "%-9s", name);
        ++written;
      }
      text += '\n';
    }
    text += '\n';
  }
  return text;
}

std::string ListUnitPrefixes() {
  std::string text;
  for (const UnitPrefix& prefix : GetUnitPrefixTable()) {
    char line[96];
    const int n =
        std::snprintf(line, sizeof line, "%-7s %-7s %-7.1E\n", prefix.name, prefix.symbol, prefix.factor);
    // A line that would not fit in 96 bytes is left out.
    if (n > 0 && static_cast<size_t>(n) < sizeof line) text += line;
  }
  return text;
}
