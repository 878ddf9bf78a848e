#pragma once
// Automatic names of the kinematic and force quantities given for objects: p_Q_P> (position
// of P from Q), v_P_N>, a_P_N>, w_B_N>, alf_B_N>, Force_P>, Force_P_Q>, Torque_B>,
// Torque_B_C>, I_B_P>> and B_N (rotation matrix). A quantity is filed with its first object
// under the second object's name; its Symbol carries the automatic name without the '>'
// marks (v_P_N, Force_P, B_N), as the display writer adds them by kind.
#include <string>
#include <string_view>

#include "interpreter/names/object_lookup.h"
#include "interpreter/symbols/symbol.h"

// The automatic name of a quantity kind for objects a and b; empty for any other kind.
std::string FormatKinematicQuantityName(char kind, std::string_view a, std::string_view b);
// The kind letter of an automatic name ('O' to 'W', 'Y', '^'), cutting the name in place at
// its underscores; with suffix, the '>' count must suit the kind and the name is cut at the
// '>' too. 0 (name unchanged) when the name is not one. For '^' the parts are A_B; for the
// others prefix_A_B or prefix_A, and *secondUnderscore is null for the one-object kinds.
char SplitKinematicQuantityName(char* name, char** firstUnderscore, char** secondUnderscore, char** suffix);
// The kind of an automatic name whose objects exist, with the two objects (second empty for
// 'T' and 'V'); 0 otherwise. The name itself is not changed.
char ParseKinematicQuantityName(const char* name, ObjectRef* first, ObjectRef* second, bool suffixExpected);
// "%s.%s(%s)" with the object, the kind's getter method and the argument, wrapped in AutoZeeV,
// AutoZeeA or AUTOZ while SetAutoZee is ON. Empty for a kind without a getter.
std::string FormatKinematicMethodCall(char kind, std::string_view objectName, std::string_view argument);
// The getter method of a kind, or null.
const char* GetQuantityGetterName(char kind);
// Looks the quantity up without creating it; for 'O', 'P', 'R', 'U', 'W' and '^' a miss is
// retried with the objects exchanged, and *swapped tells whether that found it.
Symbol* FindNamedQuantity(char kind, const char* a, const char* b, bool* swapped);
// The Symbol kept for the pair, created when absent unless lookOnly. Missing objects are
// reported (messages 005, 006 and the object-type report) only when creating.
Symbol* GetQuantityOwnerSlot(char kind, const char* a, const char* b, bool lookOnly);
