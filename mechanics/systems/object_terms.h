#pragma once
// The term that one particle or one body contributes to a System-wide sum: masses, first
// moments, momenta, kinetic energies and their parts of degree 0, 1 and 2 in the speeds,
// effective forces and their moments, generalized momenta, effective and active forces per
// generalized speed, gravity forces and potential energies, and energy-check terms.
//
// n is the current reference frame. A particle here is a particle or a body's mass centre.
// Each returns a new expression in the node arena (the zero of its order when the member
// contributes nothing), or null after a message; the caller adds it to its running sum. The
// per-speed routines fill one scalar per listed speed (speeds: a column list of generalized
// speed Symbols) and return false after a message.
#include <vector>

#include "interpreter/names/object_lookup.h"
#include "interpreter/symbols/symbol.h"
#include "mechanics/objects/object_records.h"
#include "symbolic/expr_node.h"

// Kinetic-energy variants (the System operation codes): the whole m v.v, and its parts of
// degree 0 (R.R), 1 (2 R.V) and 2 (V.V) with V the terms in the independent speeds and R the
// rest. The one half is not applied here.
enum class KineticEnergyPart : int { kWhole = 14, kDegree0 = 15, kDegree1 = 16, kDegree2 = 17 };

// Particle terms.
ExprNode* GetParticleMassTerm(PointObject& particle);                                      // m; 258
ExprNode* GetParticleFirstMoment(PointObject& particle, PointObject& x);                  // m r_P/X
ExprNode* GetParticleTranslationalMomentum(PointObject& particle, FrameObject& n);        // m v
ExprNode* GetParticleEffectiveForce(PointObject& particle, FrameObject& n);               // m a
ExprNode* GetParticleAngularMomentum(PointObject& particle, PointObject& x, FrameObject& n);  // m r x v; 471
ExprNode* GetParticleMomentOfEffectiveForce(PointObject& particle, PointObject& x, FrameObject& n);  // 491
// For a body's mass centre, at the body's representative point; 473.
ExprNode* GetParticleKineticEnergy(PointObject& particle, FrameObject& n, KineticEnergyPart part);
// m*g filed as an added force on the particle without reaction point; the force.
ExprNode* GetParticleGravityForce(PointObject& particle, const ExprNode* g);
// -m g.r with r the position of the particle from x (the Newtonian origin when x is null).
ExprNode* GetParticleGravityPotentialEnergy(PointObject& particle, const ExprNode* g, PointObject* x);
// m v_P.(d/dt R_P) with R_P the velocity remainder; 176.
ExprNode* GetParticleEnergyCheckTerm(PointObject& particle, FrameObject& n);

// Body terms (the rotational parts; a body's translation is its mass centre's particle term,
// except where stated).
// The point whose inertia and velocity stand for the body's kinetic energy.
PointObject* GetBodyRepresentativePoint(FrameObject& body, FrameObject& n);
// I_Y . w, the zero vector when the body does not turn or has no inertia about Y.
ExprNode* GetBodyRotationalAngularMomentum(FrameObject& body, PointObject& y, FrameObject& n);
// The whole angular momentum about X: I_C . w + m r_C/X x v_C; 471.
ExprNode* GetBodyAngularMomentum(FrameObject& body, PointObject& x, FrameObject& n);
// I_Y . alf + w x (I_Y . w); 240, 335.
ExprNode* GetBodyRotationalMomentOfEffectiveForce(FrameObject& body, PointObject& y, FrameObject& n);
// The whole moment of the effective forces about X: the rotational moment about X plus
// m r_C/X x a_X when X moves with the body, else about C plus m r_C/X x a_C; 472.
ExprNode* GetBodyMomentOfEffectiveForce(FrameObject& body, PointObject& x, FrameObject& n);
// w . I_Y . w at the representative point, by part; 473.
ExprNode* GetBodyRotationalKineticEnergy(FrameObject& body, FrameObject& n, KineticEnergyPart part);
// w . I_C . (d/dt W_R) + w . (W_R x I_C . w), W_R the angular velocity remainder; 176.
ExprNode* GetBodyEnergyCheckTerm(FrameObject& body, FrameObject& n);

// A member (particle or body, its mass centre included): the whole kinetic energy.
ExprNode* GetMemberKineticEnergy(ObjectRef member, FrameObject& n, KineticEnergyPart part);
// I about X of a particle or body (GetInertiaDyadicAboutPoint).
ExprNode* GetMemberInertiaDyadic(ObjectRef member, PointObject& x);

// Per speed. A particle: m v.v_r (momentum) and m a.v_r (effective force). A body: the
// momentum's rotational part (I_C . w).w_r, and the whole effective force
// M_Y.w_r + (m a_C).v_Y,r with M_Y = I_Y . alf + w x (I_Y . w) + m r_C/Y x a_Y, Y a point of
// the body whose acceleration or velocity is known (else the mass centre). 470, 406.
bool GetGeneralizedMomentumTerms(ObjectRef member, FrameObject& n, const Symbol& speeds, std::vector<ExprNode*>& out);
bool GetGeneralizedEffectiveForceTerms(ObjectRef member, FrameObject& n, const Symbol& speeds,
                                       std::vector<ExprNode*>& out);
// The applied forces and torques of the object (point, particle, frame or body) dotted with
// the partial velocities of the velocity through which each does work.
bool GetGeneralizedActiveForceTerms(ObjectRef object, FrameObject& n, const Symbol& speeds,
                                    std::vector<ExprNode*>& out);
// The power of the object's applied forces and torques: sum of load . velocity.
ExprNode* GetAppliedPowerTerm(ObjectRef object, FrameObject& n);
