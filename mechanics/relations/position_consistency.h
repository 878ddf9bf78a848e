#pragma once
// Positions given between points must tell one story: the composer takes each link of a
// path from whichever position was filed first for its pair, so a position given the other
// way round, or one that closes a loop through other points with a different value, would
// leave later queries answering from different data. These checks keep every query on the
// last position given.
#include "symbolic/expr_node.h"

// The position of b from a (p_a_b>) may be filed as value: true unless positions already
// given join a and b through other points (not by the pair itself, either way round) and fix
// it otherwise, which message 961 reports. Positions that agree with the value are accepted.
bool CheckPositionAgreesWithPaths(const char* a, const char* b, const ExprNode* value);
// After p_a_b> is stored: a p_b_a> given before is replaced by the negative of the new value,
// with notice 959 when that changes it, so that both directions keep one value.
void KeepReversePositionInStep(const char* a, const char* b);
// The rotation matrix a_b may be filed as value: true unless rotation matrices already given
// join a and b through other frames and make an element of it certainly different, which
// message 663 reports (the orientation of b would otherwise depend on the path to it).
bool CheckRotationAgreesWithPaths(const char* a, const char* b, const ExprNode* value);
// The point o named as the point of a body where p is must be there: when positions already
// given join q and o, the position of o from q is value, the position of p from q; else
// message 703 names the body. A coinciding point elsewhere would give p the body's velocity
// at the wrong place.
bool CheckCoincidingPointIsThere(const char* q, const char* o, const char* body, const char* p,
                                 const ExprNode* value);
