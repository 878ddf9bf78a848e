/*
 * Reads the braced index part of a declared item into an IndexRange and spells the names the range
 * forms. ParseIndexRange splits the braces at a single comma into a row part and a column part.
 * ReadPart reads each part as "i" or "i:j" through ReadBound, and the dialect then decides whether
 * a lone number means just n or 1 to n. Every bound is capped by kMaxRangeIndex, and by
 * kMaxTwoRangeIndex when there are two indices. FormatIndexedName hands the spelling to the
 * scanner's FormIndexedName, so declared and scanned names match.
 */
#include "interpreter/declarations/index_ranges.h"

#include <cstdio>
#include <cstring>

#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/scanner/indexed_names.h"

namespace {

constexpr unsigned kTwoIndexLimit = kMaxTwoRangeIndex;

// One bound: a positive whole number in decimal digits.
bool ReadBound(const std::string& text, unsigned* value) {
  // At most nine digits keeps the number under a billion before the cast; signs, blanks and empty
  // text are refused here, and zero is refused below.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *value = static_cast<unsigned>(TextToWholeNumber(text.c_str()));
  return *value > 0 && *value <= kMaxRangeIndex;
}

struct Part {
  unsigned first = 0;
  unsigned last = 0;
  bool single = true;
};

// "i" or "i:j". Messages as ParseIndexRange's.
bool ReadPart(const std::string& whole, const std::string& text, Part* part) {
  const size_t colon = text.find(':');
  // A second colon is misplaced: for "1:2:3", message 150 quotes ":3".
  if (colon != std::string::npos && text.find(':', colon + 1) != std::string::npos) {
    const std::string rest = text.substr(text.find(':', colon + 1));
    return PrintMessage("150", {whole.c_str(), rest.c_str()}), false;
  }
  if (colon == std::string::npos) {
    if (!ReadBound(text, &part->first)) return PrintMessage("117", {whole.c_str()}), false;
    part->last = part->first;
    part->single = true;
    return true;
  }
  // Both sides of the colon must be valid bounds, so "1:" or ":3" gives 117. The order is not
  // checked: "3:1" is kept and later counted downwards.
  if (!ReadBound(text.substr(0, colon), &part->first) || !ReadBound(text.substr(colon + 1), &part->last)) {
    return PrintMessage("117", {whole.c_str()}), false;
  }
  part->single = false;
  return true;
}

// A single number n: the one index n, or 1 to n under the legacy defaults.
void ApplySingle(Part& part) {
  // Only a lone number is widened: in the legacy dialect {3} becomes 1 to 3, and otherwise it is
  // the single index 3.
  if (part.single && IsLegacyDialect()) part.first = 1;
}

}  // namespace

unsigned long IndexRange::Count() const {
  // The distance is taken either way because ranges may run downwards, so {3:1} has 3 rows.
  // {1:2,1:3} gives 2 × 3 = 6, and a one-index range counts one column.
  const unsigned long rows = (rowLast >= rowFirst ? rowLast - rowFirst : rowFirst - rowLast) + 1UL;
  const unsigned long columns =
      twoIndices ? (columnLast >= columnFirst ? columnLast - columnFirst : columnFirst - columnLast) + 1UL : 1UL;
  return rows * columns;
}

bool ParseIndexRange(const char* text, IndexRange* range, std::string* suffix) {
  *range = IndexRange{};
  // The text must begin at '{' and the first '}' closes it; a null text or a missing '}' gives
  // 095.
  const char* close = text && *text == '{' ? std::strchr(text, '}') : nullptr;
  if (!close) return PrintMessage("095", {text ? text : ""}), false;
  std::string inside(text + 1, close);
  // The suffix is stored before the contents are checked, so it is set even when a later message
  // makes the result false.
  if (suffix) *suffix = close + 1;
  const std::string whole(text, close + 1);
  const size_t comma = inside.find(',');
  if (comma != std::string::npos && inside.find(',', comma + 1) != std::string::npos) {
    const std::string rest = inside.substr(inside.find(',', comma + 1));
    return PrintMessage("119", {whole.c_str(), rest.c_str()}), false;
  }
  Part rows, columns;
  // Without a comma, substr(0, npos) passes the whole inside as the row part.
  if (!ReadPart(whole, inside.substr(0, comma), &rows)) return false;
  const bool two = comma != std::string::npos;
  if (two && !ReadPart(whole, inside.substr(comma + 1), &columns)) return false;
  // The notice is judged from the text as written, before ApplySingle, for example {3} or {1:3,2}.
  // It is only a notice, and reading goes on.
  if (!IsLegacyDialect()) {
    const bool lonelyNumber = !two && rows.single && rows.first != 1;
    const bool rowRangeSingleColumn = two && !rows.single && columns.single;
    if (lonelyNumber || rowRangeSingleColumn) PrintMessage("035", {whole.c_str()});
  }
  ApplySingle(rows);
  if (two) ApplySingle(columns);
  // This check comes after ApplySingle and only applies with two indices; a one-index range is
  // limited only by kMaxRangeIndex.
  if (two && (rows.first > kTwoIndexLimit || rows.last > kTwoIndexLimit || columns.first > kTwoIndexLimit ||
              columns.last > kTwoIndexLimit)) {
    return PrintMessage("126", {whole.c_str()}), false;
  }
  range->rowFirst = rows.first;
  range->rowLast = rows.last;
  // With one index the columns stay 0, so ForEachIndex visits column 0 once for each row.
  range->columnFirst = two ? columns.first : 0;
  range->columnLast = two ? columns.last : 0;
  range->twoIndices = two;
  return true;
}

std::string FormatIndexedName(std::string_view base, unsigned row, unsigned column, bool twoIndices,
                              std::string_view suffix) {
  // The one spelling of indexed names, shared with the scanner's index ranges; the bounds
  // were checked when the range was read.
  std::string name;
  FormIndexedName(&name, base, row, twoIndices ? column : 0, suffix);
  return name;
}
