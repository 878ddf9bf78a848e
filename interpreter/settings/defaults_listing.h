#pragma once
// The GetDefaults listing of the settings in force, and the default tolerance text.
#include <string>

// Prints the listing: the built-in names, every setting with its value, and the folders;
// each border flag adds a line of 79 '-' above or below it.
void ShowDefaults(bool topBorder, bool bottomBorder);
// The bare GetDefaults command (and every SetDefaults word alone): the listing between
// borders; 254 (nothing stored).
unsigned char ExecuteGetDefaults();
// The default relative tolerance of Input values: "1.0E-%.2u" with the display digits
// plus 1, or 4 when the digits are below 3 (7 digits give "1.0E-08").
std::string DefaultToleranceText();
