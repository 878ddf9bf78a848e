#pragma once
// The choice of the language writer for a Code command. Each writer is built on the stack of
// RunLanguageWriter, set up from the command, run through GenerateCode and destroyed on every
// path. A new target language is one more case there.
#include <cstdint>
#include <cstdio>

#include "symbolic/writer/syntax_writer.h"

// Writer numbers chosen from the output file's extension.
enum CodeWriterNumber : int32_t {
  kWriterOdeRun = 1,
  kWriterFortran = 2,
  kWriterC = 3,
  kWriterCpp = 4,
  kWriterMatlab = 5,
  kWriterMatlabSFunction = 6,
  kWriterCSFunction = 7,
};

// Everything the Code command hands to the writer it builds.
struct CodeWriterSetup {
  CodeWriterNumber writer = kWriterOdeRun;
  CodeProblemKind kind = kProblemNone;
  LoopRange* loops = nullptr;
  CodeArgument* arguments = nullptr;
  std::FILE* file = nullptr;          // the opened output file
  std::FILE* headerFile = nullptr;    // C++: the opened header file
  const char* baseName = nullptr;     // output file name with its folder, without extension
  const char* extension = nullptr;    // the extension the file is written with
  bool fixedForm = false;             // Fortran: fixed-form source, width 72, hard breaks
  bool subs = true;                   // C family and Fortran (legacy SUBS/NOSUBS)
  bool modernMatlab = true;           // MATLAB syntax
  Symbol* equations = nullptr;
  Symbol* unknowns = nullptr;
  bool equationsGiven = false;
};

// The writer an extension names and the extension the file is written with. Extensions are
// typed in any case, but on Linux the toolchains read the case of a file's extension (gcc
// compiles x.C as C++, gfortran preprocesses .F and .FOR), so each file is written with the
// extension its toolchain reads as intended: .c for C and C S-functions, .cc for C++, .for
// for fixed-form and .f90 for free-form Fortran, .m for every MATLAB form.
struct CodeExtensionChoice {
  CodeWriterNumber writer;
  const char* written;
  bool fixedForm;     // Fortran "FOR"
  bool modernMatlab;  // "M" and "MSFunction"; "M2004" is the older syntax
};
// False for an extension that names no language.
bool ChooseCodeWriter(const char* typedExtension, CodeExtensionChoice* out);

enum class WriterRunResult : uint8_t { kFailed = 0, kDone = 1, kNotAvailable = 2 };

// Builds the writer of setup.writer, runs GenerateCode and destroys it. kNotAvailable (nothing
// printed) for a language this version does not write yet.
WriterRunResult RunLanguageWriter(const CodeWriterSetup& setup);

// What the user is told when a language is not available: "C code", "Fortran code", ...
const char* DescribeCodeWriter(CodeWriterNumber writer);
