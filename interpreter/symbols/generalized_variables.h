#pragma once
// Registering generalized speeds and coordinates: the lists live in the dynamic system; this
// is where Symbols change their kind to the generalized-speed kinds.
#include "interpreter/symbols/symbol.h"

// Roles of a registration.
inline constexpr char kRoleSpeed = 'D';
inline constexpr char kRoleSpeedDerivative = 'I';
inline constexpr char kRoleCoordinate = '@';
inline constexpr char kRoleSpecified = ':';

// SetGeneralizedSpeed, SetGeneralizedCoordinate and their Reset forms: arguments is the
// NUL-separated list of count names (cut in place). Returns a reference node to the target
// list, or null after a message.
ExprNode* SetGeneralizedSpeedOrCoordinate(Symbol& targetList, const char* command, char* arguments, unsigned count,
                                          bool reset, char role);

// Stores newList in the target list (a copy when the target is empty or reset, else appended)
// and, for the speed roles, changes the kinds: role 'D' gives 'B' from a constant, 'C' from a
// specified quantity, 'D' from a variable; role 'I' gives 'H' from a specified quantity and
// 'I' from a variable. Every item is checked first: a list holding an unsuitable Symbol is
// refused as a whole and nothing changes. True when stored.
bool SetVariableRoleKinds(Symbol& targetList, bool reset, const Symbol& newList, char role);
