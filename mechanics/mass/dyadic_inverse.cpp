/*
 * Inverts a dyadic by reading it as a component matrix in one frame, inverting that matrix by the
 * chosen method, and rebuilding a dyadic in the same frame. The zero dyadic and c*1>> are handled
 * before any matrix work. Each result is compacted to the mark taken on entry.
 */
#include "mechanics/mass/dyadic_inverse.h"

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/vector_terms.h"
#include "symbolic/matrix/matrix_determinant.h"

ExprNode* InvertDyadic(const ExprNode* dyadic, int method) {
  if (!dyadic) return nullptr;
  const uint64_t mark = GetNodeArenaMark();
  bool zero = false, unit = false;
  FrameObject* frame = nullptr;
  // Along with the components come flags for the zero and unit cases and the frame that holds
  // them.
  Symbol* components = GetMatrixSymbolOfNode(GetDyadicMatrixAndFrame(dyadic, &zero, &unit, &frame));
  if (!components) return nullptr;
  if (zero) {
    if (method == 8) return CompactExpression(MakeZeroOfOrder(2), mark);
    PrintMessage("330", {"dyadic"});
    return nullptr;
  }
  if (unit) {
    // c*1>>: its inverse is (1/c)*1>>.
    const ExprNode* c = GetMatrixCell(*components, 0);
    // Example: 4*1>> gives 4 raised to -1, simplified, times 1>>, i.e. (1/4)*1>>.
    ExprNode* reciprocal = EvaluateAndSimplify(RaiseToNumericPower(CopyExpression(c, nullptr).first, -1.0, false));
    if (!reciprocal) return nullptr;
    ExprNode* result = MultiplyExpressions(reciprocal, NewSymbolNode(GetUnitDyadicPointer()));
    result = result ? CollectVectorByUnitVectors(result, nullptr) : nullptr;
    return result ? CompactExpression(result, mark) : nullptr;
  }
  Symbol* inverse = nullptr;
  {
    // The components' own reasons (a zero pivot, a zero diagonal element) are not the
    // user's: the dyadic has no inverse.
    const QuietMessagesScope quiet;
    inverse = InvertMatrix(*components, method);
  }
  if (!inverse) {
    // An empty name is shown when no frame came back.
    PrintMessage("332", {frame ? frame->name : ""});
    return nullptr;
  }
  ExprNode* result = MakeDyadicFromMatrix(*frame, *inverse, "", nullptr);
  return result ? CompactExpression(result, mark) : nullptr;
}
