#pragma once
// The Input command, its clearing, and the older per-quantity UNITS command.
#include <cstdint>

// Input assignments "name = value [units]", comma-separated: 1 all done, 253 some, 0 none.
uint8_t ExecuteInputCommand(char* arguments);
// ClearInput of the listed names: results as for Input.
uint8_t ExecuteClearInputCommand(char* arguments);
// The UNITS command (the older dialect's per-quantity units).
uint8_t AssignUnits(char* arguments);
