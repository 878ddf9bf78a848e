#pragma once
// Quantities composed along the relation registry's shortest path: sums of positions and of
// angular velocities, sums of angular accelerations with their transport terms, and products
// of rotation matrices.
#include <cstdint>

#include "symbolic/expr_node.h"

struct FrameObject;

enum class ComposeMode : uint8_t {
  kCompose = 0,   // form the quantity
  kTestZero = 1,  // the zero vector when every link's value is the zero vector, else null
};

// The quantity of kind 'O', 'P', 'R' or '^' of the first object relative to the second
// (for '^' a matrix reference node, A_B x B_C x ... x Y_Z). With collect, vector results are
// collected and ordered with the kind's AutoZee class. Null when no path joins the two (the
// caller reports) or a link failed. For 'P' without a path of angular velocities, links of
// rotation matrices are used (notice 007, the angular velocity formed from the matrix).
ExprNode* ComposeRelationAlongPath(const char* from, const char* to, char kind, bool collect, ComposeMode mode);
// The angular velocity of from in to summed link by link over a rotation-matrix path, each
// link's angular velocity formed from its matrix. The zero vector for the same frame.
ExprNode* ComposeRotationAngularVelocity(FrameObject& from, FrameObject& to);
// The transport term w_Y_Z> x w_X_Y> of the angular acceleration of start in end could not
// be formed: message 953 names the rotation matrix its Cross needs when each angular velocity
// lies in one frame; otherwise the Cross is tried again and says why itself.
void ReportTransportTermFailure(const FrameObject& x, const FrameObject& y, const FrameObject& z, const ExprNode* wYZ,
                                const ExprNode* wXY, const char* start, const char* end);
