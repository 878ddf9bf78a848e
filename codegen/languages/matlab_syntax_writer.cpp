#include "codegen/languages/matlab_syntax_writer.h"

#include "codegen/languages/matlab_line_wrap.h"
#include "symbolic/writer/memory_text_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

MatlabSyntaxWriter::MatlabSyntaxWriter(const CodeWriterSetup& options) {
  ResetSyntaxWriterFields();
  SetUpSyntaxWriter(options.kind, options.loops, options.arguments);
  outputStream = options.file;
  fileBaseName = options.baseName;
  extension = "m";
  modern = options.modernMatlab;
  equations = options.equations;
  solvedFor = options.unknowns;
  equationsGiven = options.equationsGiven;
  lineWidth = 128;
  numberDigits = 16;
  coupledThreshold = 1;
}

MatlabSyntaxWriter::~MatlabSyntaxWriter() { DestroySyntaxWriter(); }

void MatlabSyntaxWriter::IndexedName(unsigned long number, std::string& out) {
  MakeLoopIndexName(out);
  out += '(';
  out += std::to_string(number);
  out += ')';
}

void MatlabSyntaxWriter::ElementName(std::string& out, const char* name, bool isColumn, unsigned row, unsigned col) {
  // The element with its indices: the coefficient matrix, the right-hand side and the
  // integrator arrays are assigned element by element, and a bare name would assign the
  // whole array each time.
  MakeElementName(LanguageId(), out, name, isColumn, row, col);
}

const char* MatlabSyntaxWriter::FunctionName(WriterFunction function) const {
  // MATLAB has no function int: fix truncates toward zero.
  if (function == WriterFunction::kInt) return "fix";
  return SyntaxWriter::FunctionName(function);
}

void MatlabSyntaxWriter::WriteInputFileBorder(char c) {
  // A comment row with the given character where the columns of the input table meet.
  std::string row = "%";
  row.append(31, '-');
  row += c;
  row.append(26, '-');
  row += c;
  row.append(19, '-');
  row += c;
  row.append(20, '-');
  row += '\n';
  WriteRaw(row.c_str());
}

bool MatlabSyntaxWriter::OpenInputFile() {
  // The input values are statements at the top of the program file itself.
  inputFileStream = outputStream;
  return inputFileStream != nullptr;
}

void MatlabSyntaxWriter::WriteContinuation() {
  // The continuation line begins with a tab, though statements are not indented.
  if (walkOperation != 4) WriteRaw("  ...");
  text_.WriteVerbatim(*this, "\n\t");
}

bool MatlabSyntaxWriter::Generate() {
  // The program is written into memory, and its lines that are still too long are
  // continued on the way to the file.
  MemoryTextStream memory;
  if (!memory.file()) return WriteProgram();
  std::FILE* file = outputStream;
  bool written = false;
  {
    ScopedValue<std::FILE*> output(outputStream, memory.file());
    ScopedValue<std::FILE*> input(inputFileStream, inputFileStream);
    written = WriteProgram();
  }
  if (!written) return false;
  const std::string text = WrapMatlabLines(memory.Take(), EffectiveLineWidth());
  return file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

void MatlabSyntaxWriter::WriteSeparatorLine(unsigned before, unsigned after) {
  for (unsigned i = 0; i < before; ++i) WriteRaw("\n");
  // The rule ends at the line width when SetLineWidth makes that narrower.
  const unsigned width = IsWrappingEnabled() ? std::min(76u, std::max(EffectiveLineWidth(), 12u)) : 76u;
  WriteRaw(("%" + std::string(width - 1, '=')).c_str());
  for (unsigned i = 0; i < after; ++i) WriteRaw("\n");
}

void MatlabSyntaxWriter::WriteIndentedText(unsigned column, const char* text) {
  char blanks[512];
  const int n = std::snprintf(blanks, sizeof blanks, "%*s", static_cast<int>(column < 500 ? column : 500), "");
  if (n > 0) WriteRaw(blanks);
  WriteRaw(text);
}

void MatlabSyntaxWriter::WriteHelperFunctions() {
  struct Helper {
    unsigned flag;
    const char* name;
    const char* body;
  };
  // round and sign are MATLAB's own.
  static constexpr Helper kHelpers[] = {
      {8, "IsPositive", "if( x > 0 ), retValue = 1;  else retValue = 0; end"},
      {7, "IsPositiveOr0", "if( x >= 0 ), retValue = 1;  else retValue = 0; end"},
      {6, "IsNegativeOr0", "if( x <= 0 ), retValue = 1;  else retValue = 0; end"},
      {5, "IsNegative", "if( x < 0 ), retValue = 1;  else retValue = 0; end"},
      {4, "signDerivative", "if( x == 0 ), retValue = 1/0;  else retValue = 0; end"},
      {3, "sign0IsNegative1", "if( x <= 0 ), retValue = -1;  else retValue = 1; end"},
      {2, "sign0IsPositive1", "if( x >= 0 ), retValue = 1;  else retValue = -1; end"},
  };
  for (const Helper& helper : kHelpers) {
    if (!helperFunctionFlags[helper.flag]) continue;
    WriteRaw("\n\n%===========================================================================");
    WriteRaw("\nfunction retValue = ");
    WriteRaw(helper.name);
    WriteRaw("( x )\n");
    WriteRaw(helper.body);
    WriteFunctionEnd();
  }
}

void MatlabSyntaxWriter::WriteFunctionEnd() {
  if (modern) WriteRaw("\nend\n");
}

std::string MatlabSyntaxWriter::FunctionFileName() const {
  const char* base = fileBaseName ? fileBaseName : "";
  const char* slash = std::strrchr(base, '/');
  return slash ? slash + 1 : base;
}

bool MatlabSyntaxWriter::IsProgramWord(std::string_view name) const {
  return IsMatlabProgramWord(name, problemKind, IsSFunctionWriter()) || name == FunctionFileName();
}

void MatlabSyntaxWriter::SubclassOperation() {
  // Every function of the file ends on its own, so the closing rule is a comment.
  const std::string name = FunctionFileName();
  const std::string rule = "\n%" + std::string(name.size() + 25, '=');
  WriteRaw(rule.c_str());
  WriteRaw("\n%    End of function ");
  WriteRaw(name.c_str());
  WriteRaw(rule.c_str());
  WriteRaw("\n");
}

void MatlabSyntaxWriter::WriteOutputInit() {}

bool IsZeroFillWorthwhile(unsigned zeros, unsigned cells) {
  return (zeros >= 3 && cells < 2 * zeros) || (zeros >= 8 && cells < 3 * zeros) || (zeros >= 14 && cells < 4 * zeros) ||
         (zeros >= 20 && cells < 5 * zeros) || (zeros >= 30 && cells < 6 * zeros);
}

void MatlabSyntaxWriter::WriteMatrixZeros(const char* name, unsigned rows, unsigned cols, unsigned zeros) {
  char line[160];
  std::snprintf(line, sizeof line, "\n%s = zeros( %u, %u );", name, rows, cols);
  WriteRaw(line);
  if (IsZeroFillWorthwhile(zeros, rows * cols)) {
    std::snprintf(line, sizeof line, "\n%s(:) = 0;", name);
    WriteRaw(line);
  }
}
