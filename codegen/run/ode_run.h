#pragma once
// The in-program ODE run: an ODE command without a target language compiles the statements a
// generated program would hold into instructions, integrates them with the Kutta-Merson
// integrator (once for every combination of the loop values, when loops are given) and
// writes the numbered output files.
#include <cstdint>

#include "codegen/language_writers.h"

// Builds the run writer on its stack, runs GenerateCode and destroys it. Success.
bool RunOdeInProgram(const CodeWriterSetup& setup);

// The numeric tape of the runs (see numeric_tape.h), for tests and measurements: whether the
// runs use it, and how their instructions were evaluated (counted over every run). With
// compareWithTree set, every number the tape gives is also evaluated by the tree and compared
// to the bit.
struct OdeRunTapeControl {
  bool enabled = true;
  bool compareWithTree = false;
  uint64_t tapeValues = 0;   // instructions of a point evaluated by the tape
  uint64_t treeValues = 0;   // by the tree while the tape served the pass
  uint64_t pointsAside = 0;  // points at which the tape stepped aside
  uint64_t compared = 0;
  uint64_t mismatches = 0;
};
OdeRunTapeControl& GetOdeRunTapeControl();
