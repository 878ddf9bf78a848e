#pragma once
// The declaration keywords and their recognisers. Each recogniser takes the word typed and
// returns its canonical keyword (compare by address) or null; an older word prints its
// notice as it is accepted. (s) below: the word, or the word with one s added.
#include "interpreter/keywords/keyword_words.h"  // kConstant, kVariable, kSpecified, ...

inline constexpr char kPoint[] = "Point";
inline constexpr char kParticle[] = "Particle";
inline constexpr char kRigidFrame[] = "RigidFrame";
inline constexpr char kRigidBody[] = "RigidBody";
inline constexpr char kNewtonianFrame[] = "NewtonianFrame";
inline constexpr char kSystem[] = "System";
inline constexpr char kMotionVariable[] = "MotionVariable";
inline constexpr char kMotionVariableDt[] = "MotionVariable'";
inline constexpr char kMass[] = "Mass";
inline constexpr char kInertia[] = "Inertia";
inline constexpr char kSetMass[] = "SetMass";
inline constexpr char kSetInertia[] = "SetInertia";
inline constexpr char kRigidSystem[] = "RigidSystem";
inline constexpr char kFlexibleBeam[] = "FlexibleBeam";
inline constexpr char kFlexiblePlate[] = "FlexiblePlate";
inline constexpr char kFlexibleShell[] = "FlexibleShell";
inline constexpr char kFlexibleBody[] = "FlexibleBody";
inline constexpr char kFlexibleFrame[] = "FlexibleFrame";

// The quantity words that look like declarations and are none (note 388).
inline constexpr char kPositionConstant[] = "PositionConstant";
inline constexpr char kPositionVariable[] = "PositionVariable";
inline constexpr char kPositionSpecified[] = "PositionSpecified";
inline constexpr char kVelocityConstant[] = "VelocityConstant";
inline constexpr char kVelocityVariable[] = "VelocityVariable";
inline constexpr char kVelocitySpecified[] = "VelocitySpecified";
inline constexpr char kAccelerationConstant[] = "AccelerationConstant";
inline constexpr char kAccelerationVariable[] = "AccelerationVariable";
inline constexpr char kAccelerationSpecified[] = "AccelerationSpecified";
inline constexpr char kForceConstant[] = "ForceConstant";
inline constexpr char kForceVariable[] = "ForceVariable";
inline constexpr char kForceSpecified[] = "ForceSpecified";
inline constexpr char kImpulseConstant[] = "ImpulseConstant";
inline constexpr char kImpulseVariable[] = "ImpulseVariable";
inline constexpr char kImpulseSpecified[] = "ImpulseSpecified";

const char* RecognisePoint(const char* w);     // (s)
const char* RecogniseParticle(const char* w);  // (s)
const char* RecogniseVariable(const char* w);  // (s)
const char* RecogniseConstant(const char* w);  // (s)
const char* RecogniseSystem(const char* w);    // (s)
// RigidFrame (s); FRAME, FRAMES (029); REFERENCEFRAME, REFERENCEFRAMES (030).
const char* RecogniseRigidFrame(const char* w);
// RigidBody, RigidBodies; BODY, BODIES (029).
const char* RecogniseRigidBody(const char* w);
// NewtonianFrame; NEWTONIAN (029); INERTIALFRAME, FIXEDFRAME, WORLDFRAME (030).
const char* RecogniseNewtonianFrame(const char* w);
// Specified, Specify; Prescribe, Prescribed with notice 029 in both dialects.
const char* RecogniseSpecified(const char* w);
// ConstantEncode (s); EncodeConstant with notice 029 in both dialects.
const char* RecogniseConstantEncode(const char* w);
// SpecifiedEncode (s); EncodeSpecified with notice 029 in both dialects.
const char* RecogniseSpecifiedEncode(const char* w);
// MotionVariable(s), and with a prime MotionVariable(s)': only under the legacy defaults;
// otherwise notice 030 naming SetGeneralizedSpeed and null.
const char* RecogniseMotionVariable(const char* w);
const char* RecogniseMotionVariableDt(const char* w);
// The legacy declarations Mass and Inertia: otherwise notice 030 naming SetMass or
// SetInertia and null.
const char* RecogniseMassDeclaration(const char* w);
const char* RecogniseInertiaDeclaration(const char* w);
// Position, Velocity, Acceleration, Force or Impulse directly followed by Constant, Variable
// or Specified: the canonical word, after note 388 with it.
const char* RecogniseQuantityDeclarationWord(const char* w);
// RigidSystem (s).
const char* RecogniseRigidSystem(const char* w);
// FlexBeam, FlexibleBeam, FlexPlate, FlexiblePlate, FlexShell, FlexibleShell, FlexBody,
// FlexibleBody, FlexBodies, FlexibleBodies, each (s): the Flexible... word.
const char* RecogniseFlexibleBodyWord(const char* w);
