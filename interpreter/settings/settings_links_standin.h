#pragma once
// Stand-ins for what the settings read from parts of the program that are not there yet:
// the mechanics (bodies, the Newtonian frame), the Taylor-series statement and the display
// writer's numbers. Each gives the answer those parts give in a fresh workspace.
#include <string>

// True once any rigid body has been declared (none can be yet).
bool AnyBodyExists();
// True once the SetAutoTaylorSeries statement has named its variables (it cannot yet).
bool HaveTaylorSeriesVariables();
// Forgets the declared Newtonian frame (none can be declared yet).
void ClearNewtonianFrame();

// A number as the console display writes it with the current digits.
std::string FormatDisplayNumber(double value);
