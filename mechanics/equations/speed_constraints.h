#pragma once
// Speed constraints: Constrain(Dependent[...], Auxiliary[...]) solves the user's matrices of
// constraint equations named Dependent and Auxiliary for the listed speeds (and, when their
// derivatives are registered, for the speed derivatives), makes the solutions the speeds'
// values, and keeps the coefficient arrays that fold partial velocities of those speeds into
// the independent ones.
#include <cstdint>

// The text inside the parentheses of Constrain(...): an optional solve-method word, then
// one or two lists DEPENDENT[...] and AUXILIARY[...]. 1 on success, 0 after a message; a
// failed Constrain leaves nothing behind and may be repeated.
uint8_t ExecuteConstrainLists(char* arguments);
// The same with the command word for the messages.
bool ProcessSpeedConstraints(const char* command, char* arguments);
