#pragma once
// Stand-in for the statement dispatcher until it lands. It shows each statement it is
// given under a response prompt (so a session shows what was read) and counts it as done;
// only Quit and Exit, and the command-file statements (Run/Load with or without a file
// name, a bare name ending in ".txt" or ".vx", Pause with or without an argument, Stop
// while a file is read) are carried out, and, for
// the settings, Set commands written with a blank and the bare GetDefaults words.
#include <cstdint>

// Result code: 1 done (the statement shown), the command's own result, or the end of the
// program for Quit/Exit.
uint8_t ExecuteStatement(char* statement);
