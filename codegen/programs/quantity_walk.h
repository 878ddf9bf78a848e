#pragma once
// The walk over every scalar quantity a program may use, in name-tree order (the independent
// variable, constants, variables and their derivatives, specified quantities and theirs, the
// other scalars), followed by the intermediate z variables in their numbering order.
#include <functional>

#include "interpreter/symbols/symbol.h"

void ForEachProgramQuantity(const std::function<void(Symbol&)>& visit);
