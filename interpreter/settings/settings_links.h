#pragma once
// What the settings read from other parts of the program: whether the SetAutoTaylorSeries
// statement has named its variables, and numbers as the console display writes them.
#include <string>

// True once the SetAutoTaylorSeries statement has stored its variables.
bool HaveTaylorSeriesVariables();

// A number as the console display writes it with the current digits.
std::string FormatDisplayNumber(double value);
