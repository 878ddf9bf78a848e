/*
 * Turns the brace text of an indexed name into index ranges and expands name{ranges}suffix into a
 * matrix of Symbol references. ParseIndexRanges reads one or two ranges through ReadRange and
 * ReadIndex, each advancing a shared string_view so that whatever is left over marks the text
 * malformed. GetRangeRowIndex and GetRangeColumnIndex walk each range in its written direction
 * through Step, and FormIndexedName joins base, indices and suffix. ExpandIndexedNameRange chains
 * these: it finds the closing brace, parses the ranges, reads the suffix, then looks up every
 * formed name before it builds the matrix.
 */
#include "symbolic/scanner/indexed_names.h"

#include <cstring>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// A positive whole number of at most kMaxRangeIndex; advances text.
bool ReadIndex(std::string_view& text, uint32_t* value) {
  size_t i = 0;
  uint64_t v = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    v = v * 10 + static_cast<uint64_t>(text[i] - '0');
    // The limit is checked after each digit, so the value stays within uint64_t however many
    // digits follow; "100000000" is refused at its ninth digit.
    if (v > kMaxRangeIndex) return false;
    ++i;
  }
  // No digits, or a value of 0, is refused; leading zeros are accepted, so "007" reads as 7.
  if (i == 0 || v == 0) return false;
  text.remove_prefix(i);
  *value = static_cast<uint32_t>(v);
  return true;
}

// "i" or "i:j"; advances text.
bool ReadRange(std::string_view& text, uint32_t* first, uint32_t* last) {
  if (!ReadIndex(text, first)) return false;
  *last = *first;
  if (!text.empty() && text.front() == ':') {
    text.remove_prefix(1);
    if (!ReadIndex(text, last)) return false;
  }
  return true;
}

// With first 3 and last 1, i = 0, 1, 2 gives 3, 2, 1; the loops that call it keep i below the
// count of the range.
uint32_t Step(uint32_t first, uint32_t last, uint32_t i) { return first <= last ? first + i : first - i; }

constexpr size_t kSuffixBufferSize = 80;  // at most 79 characters

}  // namespace

IndexRangeError ParseIndexRanges(std::string_view text, IndexRanges* ranges) {
  IndexRanges r;
  if (!ReadRange(text, &r.rowFirst, &r.rowLast)) return IndexRangeError::kMalformed;
  if (!text.empty() && text.front() == ',') {
    text.remove_prefix(1);
    if (!ReadRange(text, &r.colFirst, &r.colLast)) return IndexRangeError::kMalformed;
    r.twoRanges = true;
  }
  // Anything after the ranges, such as ",3" after two ranges, makes the whole text malformed.
  if (!text.empty()) return IndexRangeError::kMalformed;
  if (r.twoRanges && (r.rowFirst > kMaxTwoRangeIndex || r.rowLast > kMaxTwoRangeIndex ||
                      r.colFirst > kMaxTwoRangeIndex || r.colLast > kMaxTwoRangeIndex)) {
    return IndexRangeError::kTwoRangeDigits;
  }
  *ranges = r;
  return IndexRangeError::kNone;
}

uint32_t GetRangeRowIndex(const IndexRanges& ranges, uint32_t i) { return Step(ranges.rowFirst, ranges.rowLast, i); }

uint32_t GetRangeColumnIndex(const IndexRanges& ranges, uint32_t j) {
  return ranges.twoRanges ? Step(ranges.colFirst, ranges.colLast, j) : 0;
}

bool FormIndexedName(std::string* out, std::string_view base, uint32_t row, uint32_t col, std::string_view suffix) {
  if (col != 0 && (row > kMaxTwoRangeIndex || col > kMaxTwoRangeIndex)) return false;
  std::string name(base);
  name += std::to_string(row);
  if (col != 0) name += std::to_string(col);
  name += suffix;
  *out = std::move(name);
  return true;
}

ExprNode* ExpandIndexedNameRange(const char* name, char* open, char** end) {
  // The first '}' closes the range: braces do not nest here.
  char* close = std::strchr(open, '}');
  if (!close) {
    PrintMessage("224", {name, open});
    return nullptr;
  }
  const std::string rangeText(open + 1, close);
  IndexRanges ranges;
  switch (ParseIndexRanges(rangeText, &ranges)) {
    case IndexRangeError::kNone:
      break;
    case IndexRangeError::kMalformed:
      PrintMessage("224", {name, rangeText.c_str()});
      return nullptr;
    case IndexRangeError::kTwoRangeDigits:
      PrintMessage("967", {name, rangeText.c_str()});
      return nullptr;
  }
  char suffix[kSuffixBufferSize];
  char* after = ReadIdentifier(close + 1, suffix, sizeof suffix);
  if (!after) return nullptr;

  // Every name must exist before anything is allocated: a range over indices nobody
  // declared stops at its first missing name, whatever its size.
  const uint32_t rows = ranges.CountRows();
  const uint32_t cols = ranges.CountColumns();
  std::string cellName;
  // Pass 1 repeats the lookups of pass 0 and stores each reference in row-major order, so x{3:1}
  // gives the cells x3, x2, x1.
  for (int pass = 0; pass < 2; ++pass) {
    Symbol* matrix = pass == 1 ? NewMatrix(rows, cols) : nullptr;
    for (uint32_t i = 0; i < rows; ++i) {
      for (uint32_t j = 0; j < cols; ++j) {
        FormIndexedName(&cellName, name, GetRangeRowIndex(ranges, i), GetRangeColumnIndex(ranges, j), suffix);
        Symbol* s = FindSymbol(cellName.c_str(), false, false);
        if (!s) {
          PrintMessage("223", {cellName.c_str()});
          return nullptr;
        }
        if (matrix) matrix->value.cells[uint64_t{i} * cols + j] = NewSymbolNode(s);
      }
    }
    if (matrix) {
      *end = after;
      return NewSymbolNode(matrix);
    }
  }
  return nullptr;
}
