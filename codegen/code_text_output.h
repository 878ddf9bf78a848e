#pragma once
// The text channel the code writers share: tabs become the language's indent, line ends
// reset the column, and a line that reaches the width is continued in the language's way.
// A string literal of C or MATLAB is never broken (neither language can continue one);
// Fortran may break inside one, as both of its source forms allow.
#include <cstdio>

#include "symbolic/writer/syntax_writer.h"

enum class CodeQuoteRule : unsigned char {
  kBreakAnywhere,   // Fortran
  kKeepDoubleQuoted,  // C and C++: "..." with backslash escapes
  kKeepSingleQuoted,  // MATLAB: '...' with '' inside
};

class CodeTextOutput {
 public:
  // hardLimit, when non-zero, is the column at which a line is continued whatever it holds
  // (free-form Fortran, whose lines may not pass column 132, continues even inside a name).
  explicit CodeTextOutput(CodeQuoteRule rule, unsigned hardLimit = 0) : rule_(rule), hardLimit_(hardLimit) {}
  // The code writers' WriteText: the column after the text (a null text: the column).
  unsigned Write(SyntaxWriter& writer, const char* text);
  // Text without any break test (continuation texts, fixed program pieces); tabs still
  // become the indent.
  void WriteRaw(SyntaxWriter& writer, const char* text);
  // Text as it is: a tab stays a tab.
  void WriteVerbatim(SyntaxWriter& writer, const char* text);
  bool InsideQuotes() const { return inQuote_; }
  // Appends a program file of KtToolbox/KtProgramFiles to the writer's output after
  // `before` line ends; a missing file is skipped (the program then needs it linked).
  void CopyProgramFile(SyntaxWriter& writer, const char* fileName, unsigned before);

 private:
  void Put(SyntaxWriter& writer, char c);
  CodeQuoteRule rule_;
  unsigned hardLimit_;
  bool inQuote_ = false;
};
