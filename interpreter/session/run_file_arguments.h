#pragma once
// Argument references in the lines of a macro file: #NUM_ARGS# (the argument count),
// #n# (argument n, from 1), #NEWTONIAN# and #NEWTONIANFRAME# (the Newtonian frame's name).
#include <cstddef>
#include <cstdint>

// Argument n (from 1) of a list of texts each ended by a zero byte, one after another;
// null when there are fewer than n.
const char* GetRunFileArgument(const char* arguments, uint32_t count, uint32_t n);

// Replaces every reference of the line in place (capacity bytes with the terminator).
// False after a report: message 186 (a '#' without its closing '#'), 171 (other text
// between two '#'), 182 (an argument beyond the count), 172 (the result does not fit), or
// the report that no Newtonian frame is declared.
bool SubstituteRunFileArguments(char* line, size_t capacity, uint32_t count, const char* arguments);
