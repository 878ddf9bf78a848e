#pragma once
// What assignment asks of named vectors, dyadics, triadics and matrices, and of the automatic
// kinematic, force and inertia quantities filed with the objects: finding (or creating) the
// Symbol a name stands for, the checks a value must pass for its quantity, the post-processing
// of a stored vector quantity, and the filing of computed quantities.
#include <cstdint>

#include "interpreter/symbols/symbol.h"

// The Symbol that an assignment to a vector ('X'), dyadic ('Z') or triadic ('[') name stores
// into (the name as typed, with its '>' marks): a named vector, dyadic or triadic, a frame's
// basis vector, or an automatic quantity such as v_P_N> or I_B_Bcm>> (created in its
// object's slot). Null after a message: missing objects, or a value refused by
// CheckForceTorqueAssignment.
Symbol* CheckVectorQuantityAssignment(const ExprNode* value, const char* name, char requiredKind);
// The same for a value that must have the required kind ('^' a matrix, 'Y' or 'Z' a dyadic,
// '[' a triadic, anything else a vector): a named matrix, rotation matrices A_B included. A
// value of another kind is refused with the kind mismatch report and message 228 (name).
Symbol* CheckNamedQuantityAssignment(ExprNode* value, const char* name, char requiredKind);
// CheckNamedQuantityAssignment, where a 1x1 matrix holding one element of the required kind
// is also accepted through that element (*value then becomes it).
Symbol* CheckNamedQuantityValue(ExprNode** value, const char* name, char requiredKind, bool allowSoleElement);
// The checks of a quantity by its kind, applied to vector values (and to every value of a
// rotation matrix): 760 a point's nonzero position from itself; 961 a position that the
// positions through other points fix otherwise; 758/759 nonzero angular
// velocity or acceleration between frames of one rigid root; 943/941 nonzero angular
// acceleration of a frame whose rotation matrix is constant or whose angular velocity is
// known to be 0>; 396 a pair already stored the
// other way round; 761/762 nonzero velocity or acceleration of a point in its own frame;
// 756 a force or torque of an object on itself; notice 754 when the reverse force or torque
// is stored. Returns the Symbol to assign, or null after a refusal.
Symbol* CheckForceTorqueAssignment(const ExprNode* value, const char* name, char requiredKind);

// After a quantity is stored: a position filed before the other way round takes the negative
// of the new value (notice 959), so that both directions keep one value; an angular velocity
// filed as 0> makes the angular acceleration filed for the pair 0> too (notice 944).
void KeepReverseQuantityInStep(const Symbol& stored);

// The finished value of a stored quantity, by the quantity's kind: AutoZee with the speed or
// acceleration class, AutoRhs, AutoExpress of angular quantities, then the collection of
// terms by unit vectors. Consumes the value; null after a message.
ExprNode* PostprocessNamedVectorQuantity(ExprNode* value, char kind, const char* quantityName);
// The same for a value about to be stored into the vector-valued Symbol.
ExprNode* PostProcessVectorQuantity(Symbol& quantity, ExprNode* value);
// Assigning to a frame's basis vector: no warning is due when the frame's massive object has
// an axisymmetric first inertia dyadic (the axis of symmetry may be redefined freely).
bool HasAxisymmetricInertiaOfFrame(const Symbol& basisVector);
// An angular velocity assigned about a single unit vector of a body: the one-time warning
// when the body turns about an axis of zero central inertia.
void CheckRotationAboutZeroInertiaAxis(const Symbol& angularVelocity, const ExprNode* value);

// The checks that MakeNamedVectorQuantity makes of a value for the quantity of the kind (its
// kind, a 1x1 matrix taken through its element, and the refusals of
// CheckForceTorqueAssignment), made before anything is filed by a command that files this
// value after another quantity. Nothing is created or filed; notices are left to the filing.
// False after the refusal's message.
bool CheckQuantityBeforeFiling(ExprNode** value, char kind, const char* firstName, const char* secondName);

// Files a computed value as the quantity of the kind for the two objects (the second ignored
// for 'T' and 'V'): the value is checked, the redefinition confirmed unless noConfirm, the
// value assigned and displayed under its automatic name; then the node arena is reset to
// mark and a fresh copy of the stored value is returned (for '^' a matrix reference node).
// Null after a message or a refusal.
ExprNode* MakeNamedVectorQuantity(ExprNode* value, char kind, const char* firstName, const char* secondName,
                                  uint64_t mark, bool noConfirm);

// A statement such as R[2,3] = value: the element of a matrix (a rotation matrix included,
// which is always 3x3) receives the value, which is displayed under the element's name when
// asked. elementText is the name with its bracketed indices. Null after message 228 (not a
// matrix), 225 (bad indices), 219/220 (outside the matrix) or a refused rotation element.
ExprNode* AssignMatrixElement(ExprNode* value, const char* elementText, bool display);

// The Symbol that FindSymbol finds for the name when it has a declared role (constants,
// specified quantities, variables, speeds), else null.
Symbol* FindNamedKinematicQuantity(const char* name);
