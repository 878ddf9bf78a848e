/*
 * Builds the value stored by AutoExpress. The input is copied and flattened into terms by unit
 * vector. It is then re-expressed in one frame when the settings allow and a frame is known, and
 * optionally passed through AutoZee. Work done after the SetAutoZee check uses nodes above a mark
 * taken at that point, and the result is compacted down to that mark so intermediate nodes are
 * dropped.
 */
#include "mechanics/vectors/auto_express.h"

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// The zero sentinel is replaced by the shared zero node instead of being copied.
ExprNode* Copy(const ExprNode* e) { return IsZeroSentinel(e) ? GetZeroNode() : CopyExpression(e, nullptr).first; }

// The value with named vectors read through and its terms collected, so that every unit
// vector stands in the list itself.
ExprNode* Flatten(const ExprNode* value) {
  if (GetExpressionKind(value) == kTypeScalar) return Copy(value);
  return CollectVectorByUnitVectors(Copy(value), nullptr);
}

}  // namespace

ExprNode* AutoExpressAndZeeVector(const ExprNode* value, FrameObject* frame, const ExprNode* frameVector, bool zee) {
  if (!value) return nullptr;
  if (GetSettings().autoZee != kOn) return Copy(value);
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* result = Flatten(value);
  if (!result) return nullptr;
  if (GetSettings().autoExpress == kOn && GetExpressionKind(result) != kTypeScalar) {
    if (!frame && frameVector) {
      ExprNode* flatFrameVector = Flatten(frameVector);
      if (!flatFrameVector) return nullptr;
      uint32_t count = 0;
      // A frame is taken from frameVector only when all of its unit vectors belong to one frame.
      // Mixed frames, or none, leave frame null, and the value is not re-expressed.
      frame = GetSoleFrameOfVector(flatFrameVector, &count);
    }
    if (frame && CanExpressVectorInFrame(result, *frame)) {
      result = ExpressVectorInFrame(result, *frame);
      if (!result) return nullptr;
    }
  }
  if (zee) result = ApplyAutoZee(result, 0);
  return result ? CompactExpression(result, mark) : nullptr;
}
