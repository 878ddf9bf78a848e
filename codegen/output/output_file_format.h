#pragma once
// The one plain-text layout of every numerical output file: a file line, a blank comment
// line, the centred column titles and units, an empty line, then one row of numbers per
// output point (and, after a failure, an empty line and the error line).
#include <string>
#include <vector>

class SyntaxWriter;

struct OutputColumn {
  std::string title;  // the quantity as typed, cut to the number width
  std::string units;  // "(" units ")", cut likewise
  unsigned field = 0; // the column's field width
};

// W: the displayed digits + 7 (14 with the default 7 digits).
unsigned GetNumberColumnWidth();
// The row format of one number, "%- 14.6E" with the default digits.
std::string MakeNumberColumnFormat();
// A column for a title and a units text (without parentheses; empty: "UNITS").
OutputColumn FormatOutputColumnTitle(const std::string& title, const std::string& units);
// The five header lines of file "name" (the name as written after "% FILE: ").
std::string FormatOutputFileHeader(const std::string& fileName, const std::vector<OutputColumn>& columns);
// One row of numbers.
std::string FormatOutputRow(const std::vector<double>& values, const std::vector<OutputColumn>& columns);
// The error line written into every file when the run fails at t; what failed follows it
// in parentheses when it is known ("the output lg is not a finite real number"), and the loop
// values of the pass after that (" for b = 1.00000000E+01").
std::string FormatOutputErrorLine(double t, const std::string& reason = {}, const std::string& loopValues = {});
// The line written instead when the user stopped the run (Control-C): "% ERROR: Run stopped
// by Control-C at t = ...", after an empty line.
std::string FormatOutputStopLine(double t);
// "Output is in the file ODE.1." and its forms for several files; empty when n is 0.
std::string FormatOutputFileMessage(const std::string& baseName, unsigned n);
// The same for the files of the writer's problem; empty when no file holds a scalar
// quantity (a nonlinear problem always names its one file).
std::string FormatOutputFileMessage(const SyntaxWriter& writer);
