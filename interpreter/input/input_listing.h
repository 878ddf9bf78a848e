#pragma once
// The listings of Input values and of UNITS texts.
#include "interpreter/symbols/symbol.h"

// " \n", "INPUT has been assigned as follows:\n", one row per quantity with an Input value in
// the order of the quantity walk, then tInitial, tFinal, tStep, absError, relError,
// printIntScreen and printIntFile.
void ListInputAssignments();
// One row " %-24s %-24s %s\n" (name, value, units) or " %-24s %s\n" (name, value) for a
// quantity with an Input value (given by Symbol or else by name); a value that is a number of
// 0 or more gets one leading blank. To the console with wrapping, or as a response comment.
void PrintInputAssignmentRow(const Symbol* symbol, const char* name, bool toConsole);
// Only while UNITS assignments are in force (else message 027): "\n UNITS have been assigned
// as follows:\n" and a row " %-24s %s\n" per quantity, then tInitial, tFinal, tStep, absError.
// False after the message.
bool ListUnitsAssignments();
