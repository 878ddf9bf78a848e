#pragma once
// The text channel the code writers share: tabs become the language's indent, line ends
// reset the column, and a line that reaches the width is continued in the language's way.
// No string literal is broken: C and MATLAB cannot continue one, and a Fortran literal
// continued in fixed form takes the blanks up to column 72 into its text. A Fortran literal
// that reaches the end of the line is closed and goes on as a second one, joined by "//"
// (by "," inside a FORMAT, whose quoted texts are items of their own).
#include <cstdio>
#include <string>

#include "symbolic/writer/syntax_writer.h"

enum class CodeQuoteRule : unsigned char {
  kFortranQuoted,     // Fortran: '...' with '' inside, split in two where it must go on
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
  // The language's continuation: its line end does not end the statement.
  void WriteContinuationText(SyntaxWriter& writer, const char* text);
  // Text as it is: a tab stays a tab.
  void WriteVerbatim(SyntaxWriter& writer, const char* text);
  bool InsideQuotes() const { return inQuote_; }
  // Appends a program file of KtToolbox/KtProgramFiles to the writer's output after
  // `before` line ends; a missing file is skipped (the program then needs it linked).
  void CopyProgramFile(SyntaxWriter& writer, const char* fileName, unsigned before);

 private:
  void Put(SyntaxWriter& writer, char c);
  // Writes a text that needs no break test and changes no literal or comment state at once;
  // false, with nothing written, for any other.
  bool WritePlain(SyntaxWriter& writer, const char* text);
  unsigned WriteFortran(SyntaxWriter& writer, const char* text);
  // Fortran: text[i], a quote or a character of a literal, and what must stay with it (a
  // doubled apostrophe), continued first where the line has no room for it; the count of
  // characters taken.
  size_t WriteFortranQuoted(SyntaxWriter& writer, const char* text, size_t i, unsigned limit);
  bool InsideFormat() const;
  CodeQuoteRule rule_;
  unsigned hardLimit_;
  bool inQuote_ = false;
  bool lineComment_ = false;   // MATLAB: the rest of the line is a comment
  bool continuing_ = false;    // a continuation's line end is being written
  unsigned quotedOnLine_ = 0;  // characters of the open literal on this line
  std::string statementHead_;  // the first characters of the statement (blanks left out)
};
