#include "codegen/languages/cpp_syntax_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "codegen/programs/pending_program_files.h"
#include "codegen/programs/program_file_names.h"
#include "codegen/programs/program_words.h"
#include "interpreter/messages/print_message.h"

CppSyntaxWriter::CppSyntaxWriter(const CodeWriterSetup& options)
    : CSyntaxWriter(options), headerStream_(options.headerFile) {
  lineWidth = 77;
  if (!options.extension) extension = "cc";
}

std::string CppSyntaxWriter::FileStem() const {
  const char* base = fileBaseName ? fileBaseName : "";
  const char* slash = std::strrchr(base, '/');
  return slash ? slash + 1 : base;
}

std::string CppSyntaxWriter::HeaderGuardName() const {
  std::string guard = "KINETRA_";
  for (char c : FileStem()) {
    guard += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_';
  }
  return guard + "_H";
}

// A quantity named like the file keeps its name: the class takes another one instead.
bool CppSyntaxWriter::IsProgramWord(std::string_view name) const {
  return IsCProgramWord(name, true) || name == HeaderGuardName();
}

void CppSyntaxWriter::WriteSeparatorLine(unsigned before, unsigned after) {
  for (unsigned i = 0; i < before; ++i) WriteRaw("\n");
  // The rule ends at the line width when SetLineWidth makes that narrower.
  const unsigned width = IsWrappingEnabled() ? std::min(77u, std::max(EffectiveLineWidth(), 12u)) : 77u;
  const std::string rule = std::string(CommentStart()) + std::string(width - 3, '-');
  WriteRaw(rule.c_str());
  for (unsigned i = 0; i < after; ++i) WriteRaw("\n");
}

// The header holds the class (every function of the program as a static member) and, in
// the namespace Kinetra, the program's quantities as inline variables, so main and the
// members name them alike. The program file includes the header, defines main and the
// members as Class::Function, and copies the support sources, which reach the members
// through two forwarding functions.
bool CppSyntaxWriter::Generate() {
  const char* base = fileBaseName ? fileBaseName : "";
  const char* slash = std::strrchr(base, '/');
  PlanProgram();
  // The class takes the file's name when that can name it; the names that would collide
  // with it are those the program declares in the namespace and at file scope.
  std::vector<std::string> taken;
  for (const Symbol* s : plan_.globals) taken.push_back(GetVariableName(*s));
  for (const auto& [name, prototype] : ProgramPrototypes(true)) taken.push_back(name);
  for (size_t f = 0; f <= static_cast<size_t>(WriterFunction::kFactorial); ++f) {
    taken.emplace_back(FunctionName(static_cast<WriterFunction>(f)));
  }
  std::string stem;
  MakeLoopIndexName(stem);
  taken.push_back(stem);
  const std::string fileName = slash ? slash + 1 : base;
  std::string why;
  const std::string className = MakeCppClassName(fileName, taken, &why);
  if (!why.empty()) PrintMessage("657", {fileName.c_str(), className.c_str(), why.c_str()});
  if (!WriteInputFile()) return false;

  // The header.
  std::FILE* header = headerStream_ ? headerStream_ : OpenProgramOutputFile(std::string(base) + ".h");
  headerStream_ = nullptr;
  if (!header) return false;
  std::FILE* program = outputStream;
  const char* programExtension = extension;
  outputStream = header;
  extension = "h";
  const unsigned savedColumn = Column();
  Column() = 0;
  const bool headerWritten = WriteWithinWidth([&] {
    WriteFileHeader();
    // Included twice (by two files of one program), the header declares everything once.
    const std::string guard = HeaderGuardName();
    WriteRaw(("\n#ifndef " + guard + "\n#define " + guard).c_str());
    WriteIncludes();
    WriteSeparatorLine(1, 0);
    WriteRaw("\nnamespace Kinetra {\n");
    WriteGlobalDeclarations("inline ");
    WriteSeparatorLine(1, 0);
    WriteRaw(("\nclass " + className + " {\n public:\n  " + className + "() {}\n").c_str());
    WritePrototypes("  static ", true);
    WriteRaw("\n};");
    WriteSeparatorLine(1, 0);
    WriteRaw("\n};  // namespace Kinetra\n");
    WriteRaw(("\n#endif  // " + guard + "\n").c_str());
  });
  CloseProgramOutputFile(header);
  outputStream = program;
  extension = programExtension;
  Column() = savedColumn;
  if (!headerWritten) return false;

  // The program file, its own text within the width.
  const bool written = WriteWithinWidth([&] {
    WriteProgramText(className, fileName);
    if (plan_.readsInput) WriteInputUnitTable();
  });
  if (!written) return false;
  if (plan_.readsInput || plan_.argumentCount) CopyProgramFile("StringToDouble.c", 2);
  if (plan_.readsInput) CopyProgramFile("ReadFormattedNumbers.c", 2);
  if (problemKind == kProblemNonlinear && subs && !NeedsLinearSolverRoutine()) CopyProgramFile("KtSolveLinearEquation.c", 1);
  return WriteAuxiliaryFiles();
}

void CppSyntaxWriter::WriteProgramText(const std::string& className, const std::string& fileName) {
  const std::string qualifier = className + "::";
  WriteFileHeader();
  WriteSessionComments();
  WriteRaw(("\n#include \"" + fileName + ".h\"\nusing namespace Kinetra;\n").c_str());
  // The support sources are file-scope functions: declared here, copied at the end.
  if (plan_.readsInput) {
    WriteRaw("\nstatic char*  ReadFormattedNumbers( FILE* Fptr, const char* name, ... );"
             "\nstatic char*  ReadFormattedString(  FILE* Fptr, double* numberToReturnToCallingFunction );");
  }
  if (plan_.readsInput || plan_.argumentCount) WriteRaw("\nstatic double StringToDouble( char *s );");
  if (UsesIntegratorRoutine()) {
    WriteRaw(("\nstatic " + PrototypeOf("KtIntegrateForwardOrBackward") + ";").c_str());
    WriteRaw(("\nstatic char*  Kteqns( double t, double VAR[], double VARp[], char isIntegratorBoundary )"
              "\n  { return " + qualifier + "Kteqns( t, VAR, VARp, isIntegratorBoundary ); }").c_str());
    if (plan_.outputCount) {
      WriteRaw(("\nstatic void  OutputToScreenOrFile( double t, double Output[], int isPrintToScreen, int isPrintToFile )"
                "\n  { " + qualifier + "OutputToScreenOrFile( t, Output, isPrintToScreen, isPrintToFile ); }").c_str());
    }
  }
  if (plan_.solver) WriteRaw(("\nstatic " + PrototypeOf("KtSolveLinearEquation") + ";").c_str());
  WriteHelperFunctions();
  WriteSeparatorLine(1, 0);
  WriteMainFunction(qualifier);
  WriteDefinitions(qualifier);
  if (UsesIntegratorRoutine()) {
    WriteRaw(("\n\n" + std::string("char*  ") + qualifier +
              "KtIntegrateForwardOrBackward( int numVariables, double varArrayToIntegrate[], double OutputToFill[], "
              "double tInitial, double tFinal, double tStep, double absError, double relError, int printIntScreen, "
              "int printIntFile )\n{\n  return ::KtIntegrateForwardOrBackward( numVariables, varArrayToIntegrate, "
              "OutputToFill, tInitial, tFinal, tStep, absError, relError, printIntScreen, printIntFile );\n}\n").c_str());
  }
  if (plan_.solver) {
    WriteRaw(("\n\nchar*  " + qualifier +
              "KtSolveLinearEquation( int size, double* a[], double b[], double x[] )\n{\n  return "
              "::KtSolveLinearEquation( size, a, b, x );\n}\n").c_str());
  }
}
