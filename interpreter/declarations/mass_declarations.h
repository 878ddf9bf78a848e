#pragma once
// The value side of SetMass, SetCharge and SetInertia, and the legacy Mass declaration.
#include <cstdint>

#include "interpreter/units/unit_dimensions.h"

// The units of the quantity being set: the factor into the active unit system and the
// exponents of the base dimensions.
struct QuantityUnits {
  double factor = 1.0;
  UnitExponents exponents{};
};
// The units of a mass (kg in the active system) and of a moment of inertia (kg*m^2).
QuantityUnits MassUnits();
QuantityUnits InertiaUnits();

// kValue: the text is a value (a number or an expression) that names nothing to declare.
enum class MassPropertyResult : uint8_t { kFailed = 0, kCreated = 1, kExisted = 2, kValue = 3 };

// Declares the names of a mass, charge or inertia text ("name", "name = value" or a value)
// as constants where needed: a new plain name becomes a constant (kind '3' for unit-free
// and inertia-like quantities outside the legacy defaults, else '4') with the sign mark; a
// plain number after "name =" becomes the constant's Input value; any other value is
// assigned. The result says whether a Symbol was created or existed, the text was a value, or
// it failed; it
// is not a statement result code, and callers translate it.
MassPropertyResult AssignMassPropertyValue(const char* keyword, const char* text, int32_t sign,
                                           const QuantityUnits& units);

// The legacy "Mass name = value, ..." declaration: each name is a body (its mass centre takes
// the mass) or a particle (created when missing). 1 when every item was set, 253 when some
// were, 0 when none (messages 180, 173, 177).
uint8_t ExecuteSetMassList(const char* keyword, char* list);
