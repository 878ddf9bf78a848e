/*
 * Checks a 3x3 numeric matrix for orthonormality by reading its nine cells into doubles, with
 * absent or zero cells as 0, and comparing each product of two rows with the identity. A matrix
 * with any symbolic cell is accepted without the numeric test. A failed test prints warning 584
 * with the matrix, but the result stays true.
 */
#include "mechanics/rotations/rotation_matrix_check.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "interpreter/messages/print_message.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_predicates.h"

namespace {

// Largest allowed difference between a row product and the identity entry it should equal.
constexpr double kOrthonormalTolerance = 3.7252903e-9;

std::string FormatNumber15(double x) {
  char buffer[64];
  // A formatting error or an overlong result shows as "?" rather than as truncated text.
  const int n = std::snprintf(buffer, sizeof buffer, "%.15g", x);
  return n > 0 && static_cast<size_t>(n) < sizeof buffer ? std::string(buffer) : std::string("?");
}

}  // namespace

bool CheckRotationMatrixOrthonormal(const Symbol& m, const char* text) {
  if (m.kind != kKindMatrix || m.rows != 3 || m.cols != 3) return PrintMessage("578", {text}), false;
  double v[9];
  for (unsigned k = 0; k < 9; ++k) {
    const ExprNode* cell = GetMatrixCell(m, k);
    if (!cell || IsZeroExpression(cell)) {
      v[k] = 0.0;
    } else if (IsNumberExpression(cell)) {
      v[k] = cell->Number();
    } else {
      return true;  // a symbolic matrix is not checked numerically
    }
  }
  bool orthonormal = true;
  for (unsigned i = 0; i < 3; ++i) {
    for (unsigned j = 0; j < 3; ++j) {
      // Dot product of row i and row j, with cells stored row by row (cell i*3+k); for the row 1,
      // 0, 0 taken with itself this is 1, and with 0, 1, 0 it is 0.
      const double dot = v[i * 3] * v[j * 3] + v[i * 3 + 1] * v[j * 3 + 1] + v[i * 3 + 2] * v[j * 3 + 2];
      if (std::fabs(dot - (i == j ? 1.0 : 0.0)) > kOrthonormalTolerance) orthonormal = false;
    }
  }
  if (orthonormal) return true;
  std::string shown;
  for (unsigned i = 0; i < 3; ++i) {
    // First row indented by two spaces, each later row on a new indented line.
    shown += i ? "\n  " : "  ";
    for (unsigned j = 0; j < 3; ++j) shown += (j ? ", " : "") + FormatNumber15(v[i * 3 + j]);
  }
  PrintMessage("584", {text, shown.c_str()});
  return true;
}
