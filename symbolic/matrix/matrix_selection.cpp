// Elements and blocks of a matrix value chosen by indices: M[2], M[1,3], M[1:2,3].
#include "symbolic/matrix/matrix_selection.h"

#include <string>

#include "interpreter/messages/print_message.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/matrix/matrix_checks.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/scanner/expression_text.h"

namespace {

struct IndexRange {
  unsigned long first = 0;
  unsigned long last = 0;
};

// "i" or "i:j" with whole numbers from 1 to 65535, i <= j.
bool ParseIndexRange(const char* text, IndexRange* range) {
  // The text splits at its first colon; without a colon both ends are read from the same text.
  const std::string whole(text);
  const size_t colon = whole.find(':');
  const std::string a = whole.substr(0, colon);
  const std::string b = colon == std::string::npos ? a : whole.substr(colon + 1);
  range->first = ParseMatrixIndexArgument(a.c_str());
  if (range->first == 0) return false;
  // A single index is read once, so a bad one is reported once.
  range->last = colon == std::string::npos ? range->first : ParseMatrixIndexArgument(b.c_str());
  // A zero first index, a zero or smaller last index, or a last index above 65535 fails the whole
  // range.
  return range->first > 0 && range->last >= range->first && range->last <= 65535;
}

}  // namespace

ExprNode* SelectMatrixElements(const Symbol& matrix, const char* name, char** indexTexts, unsigned count) {
  // The call text, such as M[1:2,3], is rebuilt only to be shown in message 225.
  std::string call = std::string(name) + "[";
  for (unsigned i = 0; i < count; ++i) call += (i > 0 ? "," : "") + std::string(indexTexts[i]);
  call += "]";
  // Columns default to 1..1, so a single index selects within the first column.
  IndexRange rows, cols{1, 1};
  if (count < 1 || count > 2 || !ParseIndexRange(indexTexts[0], &rows) ||
      (count == 2 && !ParseIndexRange(indexTexts[1], &cols))) {
    PrintMessage("225", {call.c_str()});
    return nullptr;
  }
  if (count == 1) {
    if (CheckMatrixDimensionality(matrix, name, 1, nullptr, nullptr)) return nullptr;
    // On a row vector a single index chooses columns. For example, M[2:3] on a 1 x 4 matrix
    // becomes rows 1..1 and columns 2..3.
    if (matrix.rows == 1) std::swap(rows, cols);
  }
  const std::string rowText = std::to_string(rows.last), colText = std::to_string(cols.last);
  // Only the last indices are checked, since parsing already ensured first <= last.
  if (CheckIndexInRange(matrix, name, rows.last, cols.last, rowText.c_str(), colText.c_str())) return nullptr;
  if (rows.first == rows.last && cols.first == cols.last) {
    const ExprNode* element = GetMatrixElement(matrix, static_cast<uint32_t>(rows.first - 1),
                                               static_cast<uint32_t>(cols.first - 1));
    if (IsZeroCell(element)) return GetZeroNode();
    return CopyExpression(element, nullptr).first;
  }
  // The 1-based inclusive ranges become 0-based inclusive bounds for ExtractSubmatrix.
  Symbol* block = ExtractSubmatrix(matrix, static_cast<uint32_t>(rows.first - 1), static_cast<uint32_t>(rows.last - 1),
                                   static_cast<uint32_t>(cols.first - 1), static_cast<uint32_t>(cols.last - 1));
  return NewMatrixReferenceNode(block);
}
