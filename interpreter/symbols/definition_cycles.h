#pragma once
// Definitions that lead back to where they started (a = b + 1 with b = a): the circle, as
// the quantities' own names, so a message can say which definitions form it.
#include <vector>

#include "interpreter/symbols/symbol.h"

// The circle of definitions through the Symbol: the Symbol, each quantity whose value the
// one before uses, up to one whose value uses the Symbol again (the Symbol is not repeated
// at the end). Empty when its value does not lead back to it.
std::vector<const Symbol*> FindDefinitionCycle(const Symbol& symbol);
