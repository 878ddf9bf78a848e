#pragma once
// Index ranges of declared names: q{1:3} declares q1, q2, q3; M{1:2,1:3} declares M11 to M23.
#include <string>
#include <string_view>

struct IndexRange {
  unsigned rowFirst = 0;
  unsigned rowLast = 0;
  unsigned columnFirst = 0;
  unsigned columnLast = 0;
  bool twoIndices = false;
  // The number of names the range forms.
  unsigned long Count() const;
};

// Reads the braces of an item (text begins at '{'): "{i:j}", "{i:j,k:l}" (positive whole
// numbers), a single number
// (the one index n, or 1 to n under the legacy defaults), and the text after '}' as the
// suffix. Messages: 095 unclosed brace, 117 a number that cannot be read, 119 a misplaced
// comma, 150 a misplaced colon, 126 an upper bound above 9 with two indices; notice 035 for a
// single number other than 1, or a row range with a single column number (not under the
// legacy defaults). False after a message.
bool ParseIndexRange(const char* text, IndexRange* range, std::string* suffix);

// The name formed by the base, the indices and the suffix, spelt as the scanner spells the
// names of its index ranges.
std::string FormatIndexedName(std::string_view base, unsigned row, unsigned column, bool twoIndices,
                              std::string_view suffix);

// Calls visit(row, column) for every index pair of the range, rows outer, each counted from
// its first to its last bound (downwards when the last is smaller).
template <typename Visit>
bool ForEachIndex(const IndexRange& range, Visit visit) {
  const int rowStep = range.rowLast >= range.rowFirst ? 1 : -1;
  const int columnStep = range.columnLast >= range.columnFirst ? 1 : -1;
  for (long row = range.rowFirst;; row += rowStep) {
    for (long column = range.columnFirst;; column += columnStep) {
      if (!visit(static_cast<unsigned>(row), static_cast<unsigned>(column))) return false;
      if (!range.twoIndices || column == static_cast<long>(range.columnLast)) break;
    }
    if (row == static_cast<long>(range.rowLast)) break;
  }
  return true;
}
