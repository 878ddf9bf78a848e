#pragma once
// What the Code command hands a code writer when it builds it: the problem, its loops and
// program arguments, the open output file and its name, the language options and the
// equations with their unknowns.
#include <cstdio>

#include "symbolic/writer/syntax_writer.h"

struct CodeWriterOptions {
  CodeProblemKind kind = kProblemAlgebraic;
  LoopRange* loops = nullptr;
  CodeArgument* arguments = nullptr;
  std::FILE* output = nullptr;       // the program file, opened by the command
  const char* baseName = nullptr;    // folder and name without extension
  const char* extension = nullptr;   // as typed: "c", "FOR", "M", ...
  bool subs = true;                  // copy the support sources into the program
  bool modernMatlab = true;          // "M" and "MSFunction" (false for "M2004")
  Symbol* equations = nullptr;
  Symbol* unknowns = nullptr;
  bool equationsGiven = false;
};
