#pragma once
// The words a generated program gives a meaning of its own, by target language: the
// language's keywords, the library names the program declares or calls, and the program's
// own identifiers where they meet the quantities. A quantity whose name is such a word is
// written under another name (SyntaxWriter::AssignProgramNames).
#include <string_view>

#include "symbolic/writer/syntax_writer.h"

// C, or C++ with its keywords and namespace as well.
bool IsCProgramWord(std::string_view name, bool cpp);
// Fortran names ignore letter case.
bool IsFortranProgramWord(std::string_view name);
// MATLAB and Octave; the identifiers of the nonlinear solver and of the S-function count in
// those programs only.
bool IsMatlabProgramWord(std::string_view name, CodeProblemKind kind, bool sFunction);

// The longest name Fortran and MATLAB take (63 characters); C and C++ have no limit.
inline constexpr size_t kMaxFortranOrMatlabNameLength = 63;
