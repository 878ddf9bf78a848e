#pragma once
// The columns of a generated program's numbered output files: for each file, what each
// column computes (an expression and the factor of the units asked for) and its title and
// units, laid out as the in-program run lays them out, so both write the same files.
#include <string>
#include <vector>

#include "codegen/output/output_file_format.h"
#include "symbolic/writer/syntax_writer.h"

struct ProgramOutputValue {
  ExprNode* expression = nullptr;
  double scale = 1.0;     // into the column's units
  bool residual = false;  // the sum of the equations' absolute values (nonlinear problems)
  std::string units;      // the column's units, named in the comment on a conversion
  std::string name;       // the quantity as typed, named when its value is no finite number
};

struct ProgramOutputFile {
  std::vector<ProgramOutputValue> values;
  std::vector<OutputColumn> columns;
  // Blanks before each number of a row (one per column; at least 1).
  std::vector<unsigned> blanks;
};

// The files of the writer's problem, in file order (the default file first when there is
// one). Titles are kept as typed: each writer escapes them in its own literals.
std::vector<ProgramOutputFile> CollectProgramOutputFiles(SyntaxWriter& writer);
// Number of values over all files.
size_t CountProgramOutputValues(const std::vector<ProgramOutputFile>& files);
