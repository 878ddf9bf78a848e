#pragma once
// Stand-ins for what the settings read from parts of the program that are not there yet:
// the Taylor-series statement and the display writer's numbers. Each gives the answer those
// parts give in a fresh workspace.
#include <string>

// True once the SetAutoTaylorSeries statement has named its variables (it cannot yet).
bool HaveTaylorSeriesVariables();

// A number as the console display writes it with the current digits.
std::string FormatDisplayNumber(double value);
