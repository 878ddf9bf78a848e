#pragma once
// Gravity between particles: the inverse-square attraction and its potential energy.
#include "mechanics/objects/object_records.h"
#include "symbolic/expr_node.h"

// With force, files -G*mP*mQ*r/|r|^3 on P from Q (notice 882 when G holds a constant of
// kind '3') and returns it; otherwise the energy -G*mP*mQ/|r|. Null after a message.
ExprNode* AddMutualGravityOrGetEnergy(PointObject& p, PointObject& q, const char* constantText, bool force,
                                      const char* command);
// The legacy GRAVITY statement's pairs: the attraction between the two named particles
// filed on the first. False after a message.
bool AddInverseSquareGravity(const char* constantText, const char* firstParticle, const char* secondParticle);
