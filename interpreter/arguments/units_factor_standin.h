#pragma once
// Stand-in until the unit table lands: the conversion factor of a units text.

// The factor that converts the units text into the active unit system; 0 (after a message)
// for a text that is not a unit, and for a null or empty text.
double ParseUnitsTextFactor(const char* text, const void* codeWriter, bool direction);
