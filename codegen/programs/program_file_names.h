#pragma once
// What a program's file name may be in each language. Where the language reads the file
// name as a name of the program (a MATLAB function, an S-function), a name the language
// cannot take is refused before any file is written; where the name only appears inside
// the program's strings and comments, it is escaped there; the C++ class, which takes its
// name from the file, gets a changed name when the file's name cannot be a class name.
#include <string>
#include <vector>

#include "codegen/language_writers.h"

// False, after message 653, 654, 655 or 656, when the writer cannot write a program under
// this base name (with its folder, without extension).
bool CheckProgramFileName(CodeWriterNumber writer, const std::string& baseName);

// A letter first, then letters, digits and '_', at most 63 characters: the names MATLAB
// takes for functions (and so for the files that hold them).
bool IsMatlabFunctionName(const std::string& name);

// The class name of a C++ program whose file is named name (without folder): the name
// itself when it is a C++ name that neither the language, nor the program's own names
// (taken), nor the libraries it includes use; otherwise a name made from it that is none
// of these. *why, when given, says why the name was changed (empty when it was not).
std::string MakeCppClassName(const std::string& name, const std::vector<std::string>& taken, std::string* why);
