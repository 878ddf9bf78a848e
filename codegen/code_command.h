#pragma once
// The Code command family: Code, ODE, Algebraic, Nonlinear (and the legacy Dynamics word)
// turn the current symbolic state into a numerical program, or integrate an ODE at once
// inside the program when no target language is named.
#include <cstdint>

#include "symbolic/writer/syntax_writer.h"

// The whole statement, beginning with the kind word. 1 when the program was written or the
// run completed, 0 after a numbered message.
uint8_t CodeCommand(char* statement);

// "ODE" with an optional plural "s", ignoring case.
bool IsOdeWord(const char* word);

// The loop ranges of the text between "[" and "]" ("x = 0, 10, 1; y = 1, 2, 0.5"), or null
// after message 420 (or the message of a bad bound).
LoopRange* ParseLoopRanges(char* text);
// Classifies the quantities and runs the writer's Generate; the shared driver of every writer.
bool GenerateCode(SyntaxWriter& writer);
