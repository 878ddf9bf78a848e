#pragma once
// Animation output: for each animated point the components, in the Newtonian frame, of its
// position from a reference point, kept as a matrix p_Q_P; for each animated frame or body
// also its rotation matrix from the Newtonian frame. Output requests list them with the time,
// so that every run and every generated program writes one file per animated object.
struct PointObject;
struct FrameObject;

// The matrix p_Q_P of the components of P's position from Q in the Newtonian frame; with
// addOutput, the Output request "t,P_Q_P[1] ...,P_Q_P[2] ...,P_Q_P[3] ..." too. False after
// message 570 (the position cannot be formed) or 571 (the name is held by a non-matrix).
bool AnimateFramePoint(PointObject& p, PointObject& q, bool addOutput);
// The position of F's origin (or, for a body whose origin has no position path to Q, of its
// mass centre) and the rotation matrix N_F, listed in one Output request. Nothing for the
// Newtonian frame with its own origin as reference. False after a message.
bool WriteAnimateOutputList(FrameObject& f, PointObject& q);
