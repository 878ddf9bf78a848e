#pragma once
// Stand-ins for code generation, the in-program ODE run and the output requests until they
// land: each reports with message 965 that its command is not available yet and fails (0).
#include <cstdint>

// Code generation and the in-program ODE run: the whole statement (Code, ODE, Algebraic and
// Nonlinear forms).
uint8_t CodeCommand(char* statement);

// Output request types: 0 OutputEncode, 1 Output, 2 OutputPlot.
uint8_t ClearOutputRange(const char* keyword, char* range, uint8_t requestType);
uint8_t ClearAllOutputRequests(uint8_t requestType);
uint8_t AddOutputRequest(uint8_t requestType, char* arguments);
