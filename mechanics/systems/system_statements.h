#pragma once
// The function-style statements of the dynamic system: gravity on a System, the legacy
// Kane statement and SetWorkODE. (Constrain is in mechanics/equations/speed_constraints.h.)
#include <cstdint>

// The gravity vector applied to the System of the named members (count 0: the default
// System): every particle receives mass times gravity. 1, or 0 after a message.
uint8_t ApplyGravityToSystem(const char* gravityVectorText, const char* const* memberNames, unsigned count);
// The legacy Kane statement (the text inside its parentheses, may be empty): Kane's
// equations displayed one per element, or, with a list of the speed derivatives (and an
// optional solve method first), solved for them. 1, or 0 after a message.
uint8_t ExecuteKaneCommand(char* arguments);
// SetWorkODE(name, work): the work integral stored as the differential equation name' =
// work, the Input value of name set to 0. 1, or 0 after a message.
uint8_t ExecuteSetWorkOde(char* arguments);
