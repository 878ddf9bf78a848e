// Matrix literals: [a, b; c, d]. Elements end at ',' (next element), ';' (next row) or
// ']' (the end); brackets and parentheses inside an element are skipped.
#include <algorithm>
#include <cstring>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/matrix_operations.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// The character that ends the element at text (',', ';' or ']'), or null at the end of the
// text.
char* FindMatrixElementEnd(char* text) {
  int depth = 0;
  for (char* p = text; *p; ++p) {
    switch (*p) {
      case '(':
      case '[':
        ++depth;
        break;
      case ')':
        --depth;
        break;
      case ']':
        if (depth == 0) return p;
        --depth;
        break;
      case ',':
      case ';':
        if (depth == 0) return p;
        break;
      default:
        break;
    }
  }
  return nullptr;
}

}  // namespace

ExprNode* ParseMatrixLiteral(char* text, char** end) {
  // "[]" is the empty matrix: no rows and no columns.
  char* after = text;
  while (*after == ' ') ++after;
  if (*after == ']') {
    *end = after + 1;
    return NewSymbolNode(NewMatrix(0, 0));
  }
  uint32_t rows = 0;
  uint32_t cols = 0;
  uint32_t inRow = 0;
  char* p = text;
  for (;;) {
    char* e = FindMatrixElementEnd(p);
    if (!e) {
      PrintMessage("324", {p});
      return nullptr;
    }
    ++inRow;
    if (*e != ',') {
      ++rows;
      cols = std::max(cols, inRow);
      inRow = 0;
    }
    p = e + 1;
    if (*e == ']') break;
  }
  if (rows == 0 || cols == 0) return nullptr;
  Symbol* matrix = NewMatrix(rows, cols);
  std::vector<uint32_t> rowCounts(rows, 0);
  p = text;
  for (uint32_t row = 0; row < rows; ++row) {
    uint32_t col = 0;
    char closer = ',';
    while (closer == ',') {
      char* e = FindMatrixElementEnd(p);
      closer = *e;
      *e = '\0';
      char kind = 0;
      ExprNode* element = ParseExpression(p, &kind, nullptr);
      *e = closer;
      if (!element) return nullptr;
      matrix->value.cells[uint64_t{row} * cols + col] = IsZeroExpression(element) ? GetZeroNode() : element;
      ++col;
      p = e + 1;
    }
    rowCounts[row] = col;
  }
  *end = p;
  // Elements that are matrices themselves are laid out as blocks, and block rows may
  // hold different numbers of blocks; plain rows that are short are filled with zeros.
  const int blocks = HasMatrixElements(*matrix);
  if (blocks < 0) return nullptr;
  if (blocks > 0) {
    Symbol* flat = FlattenBlockMatrix(*matrix, rowCounts.data());
    return flat ? NewSymbolNode(flat) : nullptr;
  }
  for (uint32_t row = 0; row < rows; ++row) {
    if (rowCounts[row] == cols) continue;
    PrintMessage("245");
    for (uint32_t col = rowCounts[row]; col < cols; ++col) {
      matrix->value.cells[uint64_t{row} * cols + col] = GetZeroNode();
    }
  }
  return NewSymbolNode(matrix);
}
