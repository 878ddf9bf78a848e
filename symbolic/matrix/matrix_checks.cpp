// Checks and reports on matrices.
#include "symbolic/matrix/matrix_checks.h"

#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/matrix/symbolic_matrix.h"

// Builds the display name by splitting the storage index into row and column. A null name becomes
// "Matrix", and zero columns count as 1 so the division cannot be by zero. A row or column gets
// one index. In a 3 x 4 matrix, index 7 gives row 7/4 = 1 and column 7%4 = 3, both then shifted by
// FormatDisplayIndex to the display origin.
std::string FormatMatrixElementName(const Symbol& m, uint64_t index) {
  const ScreenSyntaxWriter& writer = GetScreenSyntaxWriter();
  const std::string name = m.name ? m.name : "Matrix";
  const uint32_t cols = m.cols ? m.cols : 1;
  if (m.rows == 1 || m.cols == 1) return name + "[" + writer.FormatDisplayIndex(static_cast<unsigned>(index)) + "]";
  return name + "[" + writer.FormatDisplayIndex(static_cast<unsigned>(index / cols)) + "," +
         writer.FormatDisplayIndex(static_cast<unsigned>(index % cols)) + "]";
}

void ReportMatrixElementError(const Symbol& m, uint64_t index, const char* number) {
  // The element goes into the message: on a line of its own it read as an error text.
  const ExprNode* cell = m.value.cells[index];
  // An empty cell is printed as the zero node's text, so the message always shows an element.
  const std::string element = ExpressionToText(cell ? cell : GetZeroNode());
  const std::string name = FormatMatrixElementName(m, index);
  PrintMessage(number, {name.c_str(), element.c_str()});
}

// Walks the cells in storage order and skips zero cells. It stops at the first failing element, so
// only one message is printed. For one element, the type test (568) comes before the value test
// (569).
bool CheckScalarElements(const Symbol& m, bool needValues) {
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) {
    const ExprNode* cell = m.value.cells[i];
    if (IsZeroCell(cell)) continue;
    if (GetExpressionType(cell) != kTypeScalar) {
      ReportMatrixElementError(m, i, "568");
      return true;
    }
    if (needValues && !IsNumberExpression(cell)) {
      ReportMatrixElementError(m, i, "569");
      return true;
    }
  }
  return false;
}

bool ReportNonScalarMatrix(const Symbol& m, const char* text, const char* quantity) {
  // With values not needed, only a non-scalar element refuses here. Messages 580 and 581 follow
  // only after its 568 report.
  if (!CheckScalarElements(m, false)) return false;
  PrintMessage("580", {quantity ? quantity : ""});
  PrintMessage("581", {text ? text : ""});
  return true;
}

// A matrix that is not square fails without any comparison. Otherwise each pair above the diagonal
// is compared with its mirror, and the diagonal itself is never compared.
bool CheckSymmetric(const Symbol& m, const char* text) {
  bool symmetric = m.rows == m.cols;
  for (uint32_t i = 0; symmetric && i < m.rows; ++i) {
    for (uint32_t j = i + 1; symmetric && j < m.cols; ++j) {
      const ExprNode* a = GetMatrixElement(m, i, j);
      const ExprNode* b = GetMatrixElement(m, j, i);
      // Two zero cells match. If only one of them is zero, the pair fails without a comparison.
      if (IsZeroCell(a) && IsZeroCell(b)) continue;
      symmetric = !IsZeroCell(a) && !IsZeroCell(b) && CompareExpressions(a, nullptr, b, nullptr) == 0;
    }
  }
  if (symmetric) return false;
  PrintMessage("583", {text ? text : ""});
  return true;
}

bool ReportNonNumberMatrix(const Symbol& m) {
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) {
    const ExprNode* cell = m.value.cells[i];
    // Only a lone number node passes. A cell whose number is followed by further nodes, as in a
    // sum, is reported by its position.
    if (IsZeroCell(cell) || (IsNumberNode(cell) && !cell->next)) continue;
    const std::string name = FormatMatrixElementName(m, i);
    PrintMessage("232", {name.c_str()});
    return true;
  }
  return false;
}

// A 1 x 1 matrix counts as 0, one with both sides above 1 counts as 2, and every other shape as 1:
// for example 1 x 5 gives 1.
int GetMatrixDimensionality(const Symbol& m) {
  if (m.rows > 1 && m.cols > 1) return 2;
  if (m.rows == 1 && m.cols == 1) return 0;
  return 1;
}

bool CheckMatrixDimensionality(const Symbol& m, const char* text, int expected, const char* rowText,
                               const char* columnText) {
  const int actual = GetMatrixDimensionality(m);
  if (actual == expected) return false;
  // A row, column or 1 x 1 matrix given two indices, one of them the text "1", is accepted where 2
  // was expected.
  if (expected == 2 && actual <= 1 && ((rowText && std::string(rowText) == "1") ||
                                       (columnText && std::string(columnText) == "1"))) {
    return false;
  }
  if (expected == 1 && actual == 0) return false;  // a 1 x 1 matrix is a row and a column
  const std::string a = std::to_string(actual), e = std::to_string(expected);
  PrintMessage("383", {text ? text : "", a.c_str(), e.c_str()});
  return true;
}

// The row is tested before the column, so at most one of 219 and 220 is printed. An index equal to
// the size passes, as fits 1-based counting.
bool CheckIndexInRange(const Symbol& m, const char* text, uint64_t row, uint64_t column, const char* rowText,
                       const char* columnText) {
  if (row > m.rows) {
    const std::string rows = std::to_string(m.rows);
    PrintMessage("219", {rowText, text, rows.c_str()});
    return true;
  }
  if (column > m.cols) {
    const std::string cols = std::to_string(m.cols);
    PrintMessage("220", {columnText, text, cols.c_str()});
    return true;
  }
  return false;
}

bool CheckSquare(const Symbol& m, const char* index, const char* text) {
  if (m.rows == m.cols) return false;
  const std::string rows = std::to_string(m.rows), cols = std::to_string(m.cols);
  PrintMessage("217", {index ? index : "", text ? text : "", rows.c_str(), cols.c_str()});
  return true;
}
