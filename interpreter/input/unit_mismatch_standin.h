#pragma once
// Stand-in for the assignment's units warning until the assignment lands.

// Message 460 (name, declared units, value's units, both written in the unit system) when the
// declared units can be read and the dimensions of the two differ by more than 1e-7.
void WarnUnitMismatch(const char* name, const char* declaredUnits, const char* valueUnits);
