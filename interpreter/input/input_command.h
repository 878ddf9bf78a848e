#pragma once
// The Input, ClearInput and UNITS statements and their listings. Each command takes its line
// whole or not at all: 1 when every item was done; 0 when an item cannot be taken (every such
// item named, nothing stored); the listings return 254 (nothing stored).
#include <cstdint>

// Input, Inputs, SetInput: "name = value [units], ..." (a units text after a blank). An item
// written with ":=" replaces an existing value without asking. The text is cut in place.
uint8_t ExecuteInputCommand(char* arguments);
// ClearInput: "name, ..." removes the Input values and UNITS texts without asking.
uint8_t ExecuteClearInputCommand(char* arguments);
// UNITS (only under the legacy defaults): "name = units, ...", units kept per quantity.
uint8_t ExecuteUnitsCommand(char* arguments);

// The listing word Input: every Input value with its units.
uint8_t ExecuteInputListing();
// The listing word UNITS: every UNITS text; message 027 outside the UNITS style.
uint8_t ExecuteUnitsListing();
