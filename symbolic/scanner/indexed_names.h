#pragma once
// Indexed names: a base name with one or two index ranges in braces, x{1:3}' or M{1:2,1:3}.
// The names they stand for are the base name, the row index, the column index (with two
// ranges) and the suffix, indices in decimal: M{1:2,1:3} is M11 ... M23. With two ranges
// every index must be a single digit (1 to 9): x{1:11,1:11} would name x111 twice (row 1,
// column 11 and row 11, column 1), so it is refused rather than joined ambiguously. The
// scanner, the declarations and the writers all form these names through FormIndexedName.
#include <cstdint>
#include <string>
#include <string_view>

struct IndexRanges {
  uint32_t rowFirst = 0;
  uint32_t rowLast = 0;
  uint32_t colFirst = 0;  // 0 when there is no second range
  uint32_t colLast = 0;
  bool twoRanges = false;

  uint32_t CountRows() const { return (rowFirst <= rowLast ? rowLast - rowFirst : rowFirst - rowLast) + 1; }
  uint32_t CountColumns() const {
    if (!twoRanges) return 1;
    return (colFirst <= colLast ? colLast - colFirst : colFirst - colLast) + 1;
  }
};

// The largest index of a range. Larger indices are refused: nothing else can hold that many
// names.
inline constexpr uint32_t kMaxRangeIndex = 99999999;
// The largest index with two ranges.
inline constexpr uint32_t kMaxTwoRangeIndex = 9;

enum class IndexRangeError : uint8_t {
  kNone,
  kMalformed,      // not "i", "i:j" or "i:j,k:l" with positive whole numbers
  kTwoRangeDigits  // two ranges with an index above 9
};

// Reads the text between the braces: "i", "i:j", "i,k", "i:j,k:l" (a single index i means
// i:i). Positive whole numbers up to kMaxRangeIndex.
IndexRangeError ParseIndexRanges(std::string_view text, IndexRanges* ranges);
// The i-th row index and j-th column index of the ranges in their written direction
// (counting down when the range is written downwards), both from 0.
uint32_t GetRangeRowIndex(const IndexRanges& ranges, uint32_t i);
uint32_t GetRangeColumnIndex(const IndexRanges& ranges, uint32_t j);
// base + row (+ column when col is not 0) + suffix. False (out untouched) when a column is
// given and either index is above 9.
bool FormIndexedName(std::string* out, std::string_view base, uint32_t row, uint32_t col,
                     std::string_view suffix);

// The matrix of the Symbols that name{ranges}suffix stands for, at the scan position just
// after the name (at the "{"); *end receives the position after the suffix. Messages: 224
// (malformed range), 967 (two ranges with an index above 9), 244 (suffix too long), 223
// (a name that is not a Symbol). Every name is checked before the matrix is made.
struct ExprNode;
ExprNode* ExpandIndexedNameRange(const char* name, char* open, char** end);
