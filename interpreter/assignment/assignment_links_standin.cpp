// Stand-ins until AutoZee, Taylor series and symbolic matrices land.
#include "interpreter/assignment/assignment_links_standin.h"

#include "interpreter/console/console_output.h"
#include "interpreter/dispatch/later_commands_standin.h"
#include "interpreter/memory/segmented_array.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"

ExprNode* ApplyAutoZeeStepForAssignment(Symbol&, ExprNode* value) { return value; }

bool AcceptMatrixTaylorSeries(ExprNode*) { return true; }

bool RedefineMatrixValue(Symbol& target, const Symbol& source, const char* name) {
  const uint64_t oldCells = target.kind == kKindMatrix && target.value.cells ? CountMatrixCells(target) : 0;
  if (name && oldCells > 0 && GetSettings().screenDisplay == kOn) {
    PutConsoleText("\n ");
    PutConsoleText(name);
    PutConsoleText(" is being redefined as follows:\n\n");
  }
  const uint64_t count = CountMatrixCells(source);
  // The new elements are copied before the old ones go: the source may share their nodes.
  auto* cells = static_cast<ExprNode**>(AllocateMemory(count ? count * sizeof(ExprNode*) : sizeof(ExprNode*), true));
  for (uint64_t i = 0; i < count; ++i) {
    const ExprNode* cell = source.value.cells[i];
    cells[i] = !cell || IsZeroSentinel(cell) ? GetZeroNode() : MakePersistentExpression(cell);
  }
  for (uint64_t i = 0; i < oldCells; ++i) FreeMatrixCell(target, i);
  if (target.kind == kKindMatrix && target.value.cells) FreeMatrixElementArray(target);
  SetMatrixStorage(target, cells, source.rows, source.cols);
  return true;
}
