/*
 * Routes assigned values through the automatic Taylor series step. A scalar value goes to
 * ApplyAutoZee, except when it is empty or zero, or when its target is the z variable. A matrix
 * value is copied, and each nonzero cell of the copy is expanded, so the source matrix keeps its
 * cells. Both return their input unchanged while the series is inactive.
 */
#include "symbolic/calculus/assignment_series.h"

#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/symbolic_matrix.h"

ExprNode* ApplyAutoZeeStepForAssignment(Symbol& target, ExprNode* value) {
  if (!value || !IsAutoTaylorSeriesActive() || IsZeroSentinel(value)) return value;
  // A z variable is assigned what it stands for; expanding it again would undo the step
  // that made it.
  if (target.name == kZeeVariableName) return value;
  return ApplyAutoZee(value, 0, nullptr);
}

ExprNode* ApplyMatrixTaylorSeries(ExprNode* matrixValue) {
  if (!matrixValue || !IsAutoTaylorSeriesActive()) return matrixValue;
  const Symbol* source = GetMatrixSymbolOfNode(matrixValue);
  if (!source) return matrixValue;
  Symbol* expanded = CopyMatrix(*source);
  for (uint64_t i = 0; i < CountMatrixCells(*expanded); ++i) {
    ExprNode*& cell = expanded->value.cells[i];
    if (IsZeroCell(cell)) continue;
    cell = ApplyAutoZee(cell, 0, nullptr);
    if (!cell) return nullptr;
    // A cell that expands to zero is given the shared zero node, so later IsZeroCell checks see it
    // as empty.
    if (IsZeroCell(cell)) cell = GetZeroNode();
  }
  return NewMatrixReferenceNode(expanded);
}
