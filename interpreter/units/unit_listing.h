#pragma once
// The printable listings of the unit table and of the SI prefixes.
#include <string>

// Per category: its name, two blanks and dashes to column 48; one line per row with its
// names; an empty line after the category.
std::string ListUnitTable();
// One line per prefix: name, symbol and factor.
std::string ListUnitPrefixes();
