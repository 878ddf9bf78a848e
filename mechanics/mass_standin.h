#pragma once
// Stand-in for mass, charge and inertia until they land: a particle's mass set from a text,
// and the legacy Inertia declaration (which reports that inertia cannot be set yet).
#include <cstdint>

#include "mechanics/object_records.h"

// Declares the text's names (AssignMassPropertyValue), evaluates the value and stores it as
// the particle's mass. Null after message 180 (text, command).
ExprNode* SetMassFromText(PointObject& particle, const char* command, const char* objectName, const char* text);
// "Inertia B(F)_P, I1, I2, I3[, I4, I5, I6]": result code.
uint8_t ExecuteInertiaDeclaration(const char* command, char* text);
