#pragma once
// Which basis vectors of two frames correspond, through the stored rotation matrix between
// the frames.
#include "interpreter/symbols/symbol.h"

// 0 when u is not a frame's basis vector; u's axis index plus 1 when it belongs to the
// frame; otherwise the signed axis (plus or minus 1, 2, 3) of the frame that the stored
// rotation matrix maps u onto exactly (one entry of plus or minus 1 in u's row, the rest 0,
// and the same from that axis back to u), else 0.
int GetAxisCorrespondence(const Symbol& u, const char* frameName);
// Both unit vectors; the split unit dyad matches anything, the zero vector and the unit
// dyadic nothing; in one frame the axes are equal; across frames w's axis plus 1 equals the
// correspondence of u to w's frame (its absolute value unless signedDirection).
bool AreCorrespondingBasisVectors(const Symbol& u, const Symbol& w, bool signedDirection);
