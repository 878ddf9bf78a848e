#pragma once
// How the differentiation of a unit vector reaches the frames: whether a unit vector is
// fixed in a frame, and the rate of change of a unit vector in a frame (the angular
// velocity of its frame crossed with it). The frames connect their functions here; until
// they do, a unit vector is fixed only in its own frame and no angular velocity is known.
#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

struct FrameObject;

struct UnitVectorRateLinks {
  // The unit vector is fixed in the frame (the frame tree and stored rotations say so).
  bool (*isFixedIn)(const Symbol& unitVector, const FrameObject& frame) = nullptr;
  // omega x u for the unit vector's frame in frame: the angular velocity composed along the
  // relation path (variable null), or from the rotations with respect to variable. Null
  // when no angular velocity is known (no message: the caller reports).
  ExprNode* (*rateInFrame)(const Symbol& unitVector, const FrameObject& frame, const Symbol* variable) = nullptr;
  // The name of the frame a unit vector belongs to (for message 304).
  const char* (*frameNameOf)(const Symbol& unitVector) = nullptr;
};

void SetUnitVectorRateLinks(const UnitVectorRateLinks& links);
const UnitVectorRateLinks& GetUnitVectorRateLinks();
