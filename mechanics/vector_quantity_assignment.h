#pragma once
// What an assignment asks of the mechanics records when the value is a vector, dyadic,
// triadic or matrix quantity: the Symbol that receives it (named quantities and the
// automatic kinematic names), the post-processing every stored quantity receives, and the
// checks tied to frames and bodies.
#include "interpreter/symbols/symbol.h"

// The Symbol a vector ('X'), dyadic ('Z') or triadic ('[') value named so is assigned to,
// or null after a message. Automatic names (v_P_N>, I_B_P>>, ...) file the quantity with
// their objects.
Symbol* CheckVectorQuantityAssignment(ExprNode* value, const char* name, char requiredKind);
// The same for a named matrix ('^'), rotation matrices A_B included.
Symbol* CheckNamedQuantityAssignment(ExprNode* value, const char* name, char requiredKind);
// The post-processing of a value stored into a vector-valued Symbol (AutoZee by the
// quantity's speed or acceleration class, AutoExpress of angular velocities and
// accelerations); consumes the value; null after a message.
ExprNode* PostProcessVectorQuantity(Symbol& quantity, ExprNode* value);
// True when the massive object named like a basis vector's frame has a first inertia dyadic
// that is axisymmetric (assigning that basis vector is then expected).
bool HasAxisymmetricInertiaOfFrame(const Symbol& basisVector);
// An angular velocity assigned along a single unit vector of a body: the warning when the
// body has zero central inertia about that axis.
void CheckRotationAboutZeroInertiaAxis(const Symbol& angularVelocity, const ExprNode* value);
