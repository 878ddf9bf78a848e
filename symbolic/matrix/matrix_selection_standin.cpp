// Stand-in until the symbolic-matrix operations land: one element chosen by whole-number
// indices is taken; every other selection is reported as not available yet.
#include "symbolic/matrix/matrix_selection.h"

#include <string>

#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/expr/expr_copy.h"

namespace {

// A plain decimal index from 1 to limit, else 0.
uint64_t ReadPlainIndex(const char* text, uint64_t limit) {
  const char* end = nullptr;
  const unsigned long value = ParseDecimalUnsigned(text, &end);
  if (!end || end == text || *end || value == 0 || value > limit) return 0;
  return value;
}

}  // namespace

ExprNode* SelectMatrixElements(const Symbol& matrix, const char* name, char** indexTexts, unsigned count) {
  uint64_t cell = UINT64_MAX;
  if (count == 1 && (matrix.rows == 1 || matrix.cols == 1)) {
    if (const uint64_t i = ReadPlainIndex(indexTexts[0], CountMatrixCells(matrix))) cell = i - 1;
  } else if (count == 2) {
    const uint64_t i = ReadPlainIndex(indexTexts[0], matrix.rows);
    const uint64_t j = ReadPlainIndex(indexTexts[1], matrix.cols);
    if (i && j) cell = (i - 1) * matrix.cols + (j - 1);
  }
  if (cell == UINT64_MAX) {
    const std::string call = std::string(name) + "[...]";
    PrintMessage("965", {call.c_str()});
    return nullptr;
  }
  const ExprNode* element = matrix.value.cells[cell];
  if (!element || IsZeroSentinel(element)) return GetZeroNode();
  return CopyExpression(element, nullptr).first;
}
