#pragma once
// The values a loop of the Code command takes: start, start + step, ... for as long as they
// have not passed the stop. The in-program run counts its passes by this rule, and a
// program is not written for a loop that would take no value or never end.
#include "symbolic/writer/syntax_writer.h"

// The number of values from start by step up to stop (a billionth of a step of rounding is
// allowed at the stop); 0 for a step of 0, a step that leads away from the stop, or bounds
// that are not finite.
double CountLoopValues(double start, double stop, double step);

// Message 981 for a loop that takes no value, with its bounds in the loop's own units.
void ReportLoopWithoutValues(const LoopRange& range, double start, double stop, double step);

// Every loop whose bounds are known before the program runs (numbers, and constants with
// their Input values or the 0 their input file gives them; not the variables of other loops)
// takes at least one value. False after message 981.
bool CheckLoopValuesBeforeWriting(const LoopRange* loops);
