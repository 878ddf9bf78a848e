/*
 * Decides whether a basis vector of one frame matches an axis of another frame by reading the
 * stored 3x3 rotation matrix between them. EntrySign sorts each cell into 0, +1, -1 or "other".
 * OnlyUnitEntry uses it to find a row or column that holds exactly one +-1. GetAxisCorrespondence
 * checks u's row and then the column it points to, so the mapping must hold in both directions.
 * AreCorrespondingBasisVectors builds on that and also handles the shared split unit dyad and
 * vectors of the same frame.
 */
#include "interpreter/names/basis_correspondence.h"

#include "interpreter/names/quantity_names.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"

namespace {

// +1, -1, 0, or 2 for anything else.
int EntrySign(const ExprNode* cell) {
  // A cell that is not a single numeric node, such as a symbol or a sum, counts as 2, so it blocks
  // an exact axis mapping.
  if (IsZeroExpression(cell)) return 0;
  if (cell && !cell->next && cell->kind == kNodeNumber) {
    if (cell->Number() == 1.0) return 1;
    if (cell->Number() == -1.0) return -1;
  }
  return 2;
}

// Entry (i, j) of the rotation matrix from u's frame to the other frame.
const ExprNode* Entry(const Symbol& matrix, bool swapped, unsigned i, unsigned j) {
  // A matrix that is not 3x3, or has no cells, gives null for every position. swapped reads the
  // transpose, for when the matrix is stored in the other direction.
  if (!matrix.value.cells || matrix.rows != 3 || matrix.cols != 3) return nullptr;
  return swapped ? matrix.value.cells[j * 3 + i] : matrix.value.cells[i * 3 + j];
}

// The signed position of the only +-1 entry of row i (or column j) when the rest is 0.
int OnlyUnitEntry(const Symbol& matrix, bool swapped, unsigned index, bool alongRow) {
  int found = 0;
  for (unsigned k = 0; k < 3; ++k) {
    const int sign = EntrySign(alongRow ? Entry(matrix, swapped, index, k) : Entry(matrix, swapped, k, index));
    if (sign == 0) continue;
    // Any non-numeric cell, or a second nonzero cell, means there is no single unit entry.
    if (sign == 2 || found != 0) return 0;
    // For example, a row [0, -1, 0] gives -2: the sign of the entry times its 1-based position.
    found = sign * static_cast<int>(k + 1);
  }
  return found;
}

}  // namespace

int GetAxisCorrespondence(const Symbol& u, const char* frameName) {
  if (!IsFrameBasisVector(u) || !frameName) return 0;
  // u.rows holds u's axis as a 0-based index, so axis 0 gives 1.
  if (CompareNames(u.name, frameName) == 0) return static_cast<int>(u.rows) + 1;
  bool swapped = false;
  const Symbol* matrix = FindNamedQuantity('^', u.name, frameName, &swapped);
  if (!matrix || matrix->kind != kKindMatrix) return 0;
  const int position = OnlyUnitEntry(*matrix, swapped, u.rows, true);
  if (position == 0) return 0;
  const unsigned column = static_cast<unsigned>(position < 0 ? -position : position) - 1;
  // The reverse check only needs the axis to match, not the sign. For example, if u is axis 1
  // (rows 0) and its row is [0, 0, 1], column 2 must have its only unit entry in row 0.
  const int back = OnlyUnitEntry(*matrix, swapped, column, false);
  const int backAxis = back < 0 ? -back : back;
  return backAxis == static_cast<int>(u.rows) + 1 ? position : 0;
}

bool AreCorrespondingBasisVectors(const Symbol& u, const Symbol& w, bool signedDirection) {
  if (u.kind != kKindUnitVector || w.kind != kKindUnitVector) return false;
  const Symbol* split = &GetSplitUnitDyadSymbol();
  if (&u == split || &w == split) return true;
  if (!IsFrameBasisVector(u) || !IsFrameBasisVector(w)) return false;
  // Two vectors with the same frame name match only when they are on the same axis.
  if (CompareNames(u.name, w.name) == 0) return u.rows == w.rows;
  int correspondence = GetAxisCorrespondence(u, w.name);
  if (!signedDirection && correspondence < 0) correspondence = -correspondence;
  // When signedDirection is set, a negative correspondence never matches, because w.rows + 1 is at
  // least 1.
  return correspondence != 0 && static_cast<int>(w.rows) + 1 == correspondence;
}
