#pragma once
// Numbered names declared for other operations (Lagrange multipliers, the energy check).
#include <string>
#include <vector>

#include "interpreter/declarations/declare.h"
#include "interpreter/symbols/symbol.h"

// Message 440 and the names: every name followed by two blanks, or for more than three the
// first, " ... " and the last; then two newlines.
void AnnounceDeclaredNames(const std::vector<std::string>& names);

// Names base + n + suffix for n = 1..count ("%s%u%c"; a single name with makeList is base +
// suffix). With makeList nothing is declared when the base name or any of the names already
// exists; the names are declared with the code, collected in a count x 1 column of
// references (the result) and announced by message 440 followed by the names. Without it only
// the last name must be new, only the first is declared and its Symbol is the result. Null
// after a message.
Symbol* DeclareNumberedNameList(const char* keyword, const char* baseName, char suffix, DeclarationCode code,
                                unsigned count, bool makeList);
