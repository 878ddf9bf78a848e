#pragma once
// The report of a command whose work this version does not carry yet.
#include <cstdint>

// Message 965 with the command word; 0.
uint8_t ReportCommandNotAvailable(const char* command);
