// The indirect form of a rotation matrix: two or three vectors known both in A and in B
// (the same physical vectors, each written in its own frame's basis). With a^k the
// reciprocal basis of a1, a2, a3 (a^1 = a2 x a3 / a1.(a2 x a3) and its cyclic companions),
// the dyadic D = sum a^k b_k is the unit dyadic written with A's vectors on the left and
// B's on the right, so that a_i . D . b_j is element (i, j) of A_B.
#include <string>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/rotations/rotation_matrices.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/vector_terms.h"
#include "symbolic/scanner/expression_text.h"

namespace {

ExprNode* Copy(const ExprNode* e) { return IsZeroSentinel(e) ? GetZeroNode() : CopyExpression(e, nullptr).first; }

ExprNode* Zee(ExprNode* e) { return e && GetSettings().autoZee == kOn ? ApplyAutoZee(e, 0) : e; }

// The text as a vector written in the frame's basis.
ExprNode* VectorIn(const char* text, FrameObject& frame) {
  ExprNode* v = EvaluateExpressionCopy(text, true, nullptr, kTypeVector, ReportMode::kFull);
  return v ? ExpressVectorInFrame(v, frame) : nullptr;
}

}  // namespace

Symbol* MakeIndirectRotationMatrix(FrameObject& a, FrameObject& b, const char* const* aTexts,
                                   const char* const* bTexts, int count, const char* command) {
  if (count != 2 && count != 3) return nullptr;
  ExprNode* va[3] = {};
  ExprNode* vb[3] = {};
  for (int k = 0; k < count; ++k) {
    if (!(va[k] = VectorIn(aTexts[k], a)) || !(vb[k] = VectorIn(bTexts[k], b))) return nullptr;
  }
  if (count == 2) {
    va[2] = Zee(CrossVectors(va[0], va[1]));
    vb[2] = Zee(CrossVectors(vb[0], vb[1]));
    if (!va[2] || !vb[2]) return nullptr;
  }
  // The triple product, a3.a3 when a3 is a1 x a2.
  ExprNode* den = count == 3 ? DotVectors(va[0], CrossVectors(va[1], va[2])) : DotVectors(va[2], va[2]);
  den = den ? EvaluateAndSimplify(den) : nullptr;
  if (!den) return nullptr;
  if (IsZeroExpression(den)) {
    // Parallel or coplanar vectors fix no orientation (and the reciprocal basis would divide
    // by zero).
    PrintMessage("998", {command, "Indirect"});
    return nullptr;
  }
  ExprNode* sum = nullptr;
  for (int k = 0; k < 3; ++k) {
    ExprNode* reciprocal = CrossVectors(va[(k + 1) % 3], va[(k + 2) % 3]);
    ExprNode* dyad = reciprocal ? MultiplyExpressions(reciprocal, Copy(vb[k])) : nullptr;
    if (!dyad) return nullptr;
    sum = sum ? AddExpressions(sum, dyad, '+', false) : dyad;
  }
  ExprNode* d = sum ? MultiplyExpressions(RaiseToNumericPower(Copy(den), -1.0, false), sum) : nullptr;
  d = d ? Zee(CollectVectorByUnitVectors(d, nullptr)) : nullptr;
  if (!d) return nullptr;
  Symbol* m = NewMatrix(3, 3);
  for (unsigned i = 0; i < 3; ++i) {
    ExprNode* row = DotVectors(NewSymbolNode(&a.basis[i]), d);
    if (!row) return nullptr;
    for (unsigned j = 0; j < 3; ++j) {
      ExprNode* cell = DotVectors(row, NewSymbolNode(&b.basis[j]));
      cell = cell ? AutoZeeOrSimplify(cell, 0) : nullptr;
      if (!cell) return nullptr;
      SetMatrixCell(*m, i * 3 + j, IsZeroExpression(cell) ? GetZeroNode() : cell);
    }
  }
  return m;
}
