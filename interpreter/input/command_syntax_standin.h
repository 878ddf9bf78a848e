#pragma once
// Stand-in for the statement dispatcher's syntax check until it lands.
#include <cstdint>

// 0 error (message printed), 1 a correct expression or statement, 2 correct with an
// assignment '=' at parenthesis depth 0. The stand-in accepts every text (1).
uint8_t CheckCommandSyntax(const char* text);
