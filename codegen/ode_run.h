#pragma once
// The in-program ODE run: an ODE command without a target language compiles the statements a
// generated program would hold into instructions, integrates them with the Kutta-Merson
// integrator (once for every combination of the loop values, when loops are given) and
// writes the numbered output files.
#include "codegen/language_writers.h"

// Builds the run writer on its stack, runs GenerateCode and destroys it. Success.
bool RunOdeInProgram(const CodeWriterSetup& setup);
