#pragma once
// The MATLAB writer: one function file that holds the whole program (the input values as
// assignments, the computations, the direct solution of algebraic problems, a generated
// line-search Newton solver for nonlinear problems, ode45 for ODEs, output to screen and
// files, plotting of OutputPlot files). The MATLAB S-function writer derives from it.
#include <string>
#include <vector>

#include "codegen/programs/code_text_output.h"
#include "codegen/language_writers.h"
#include "codegen/programs/program_output_columns.h"
#include "codegen/programs/program_words.h"
#include "symbolic/writer/syntax_writer.h"

// Whether the zero elements of a matrix of cells elements are set together ("name(:) = 0")
// rather than one by one: when they are many, and many of all.
bool IsZeroFillWorthwhile(unsigned zeros, unsigned cells);

class MatlabSyntaxWriter : public SyntaxWriter {
 public:
  explicit MatlabSyntaxWriter(const CodeWriterSetup& options);
  ~MatlabSyntaxWriter() override;

  void IndexedName(unsigned long number, std::string& out) override;
  // Every statement on a line of its own, whatever the section wrote before it.
  void WriteAssignment(const char* name, ExprNode* expression, std::FILE* stream) override {
    if (Column() != 0) WriteRaw("\n");
    SyntaxWriter::WriteAssignment(name, expression, stream);
  }
  void ElementName(std::string& out, const char* name, bool isColumn, unsigned row, unsigned col) override;
  void WriteOutputInit() override;
  const char* LoopsComment() const override { return "\nBegin for-loop(s)"; }
  SyntaxLanguage LanguageId() const override { return kLanguageMatlab; }
  const char* CommentStart() const override { return "% "; }
  const char* ListSeparator(bool first) const override { return first ? "" : " "; }
  const char* StatementEnd() const override { return ";"; }
  const char* DerivativeArrayName() const override { return "SolutionToAlgebraicEquations"; }
  // The program's own solver decides singularity as the other languages and the in-program
  // run decide it (MATLAB's backslash would only warn and go on with what it got); its
  // reason ends the computation (WriteCoupledEquations).
  const char* LinearSolveStatement() const override {
    return "\t[SolutionToAlgebraicEquations, solveFailure] = KtSolveLinearEquation( COEF, RHS );";
  }
  const char* Indent() const override { return ""; }
  const char* FunctionName(WriterFunction function) const override;
  void WriteInputFileBorder(char c) override;
  bool OpenInputFile() override;
  bool IsModernMatlab() const override { return modern; }
  unsigned WriteText(const char* text) override { return text_.Write(*this, text); }
  void WriteContinuation() override;
  void WriteSeparatorLine(unsigned before, unsigned after) override;
  void WriteIndentedText(unsigned column, const char* text) override;
  // The program (WriteProgram), its long lines continued within the width.
  bool Generate() final;
  // The whole program file; the S-function writer writes its own.
  virtual bool WriteProgram();
  void WriteHelperFunctions() override;
  // The end of the file: the closing rule around the name of the function.
  void SubclassOperation() override;
  // The integration loop of an ODE program (ode45 from output point to output point).
  void MatlabIntegrationLoop() override;
  // The MATLAB and Octave words, and the program's own function, named after its file.
  bool IsProgramWord(std::string_view name) const override;
  size_t MaxNameLength() const override { return kMaxFortranOrMatlabNameLength; }

  void WriteRaw(const char* text) { text_.WriteRaw(*this, text); }
  // "function" ends with "end" in the modern syntax only.
  void WriteFunctionEnd();
  bool modern = true;

 protected:
  // The name of the program file without folder and extension: the function's name.
  std::string FunctionFileName() const;
  struct ProgramPlan {
    std::vector<ProgramOutputFile> files;
    size_t outputCount = 0;
    uint32_t stateCount = 0;
    uint32_t zCount = 0;
    std::vector<Symbol*> globals;    // every quantity the functions share
    std::vector<Symbol*> constants;  // the input values of the program's head
    std::vector<Symbol*> states;
    std::string time;
  };
  void PlanProgram();
  // "function results = name( arguments )", and with arguments the check of their number.
  void WriteFunctionHead(const std::string& results);
  // The main function's global declarations, its arguments among them.
  void WriteMainGlobals();
  // withParameters: the integration parameters too when expressions use them (not in the
  // integration function, whose arguments they are).
  void WriteGlobals(bool withParameters = true);
  void WriteInputRow(const std::string& name, const std::string& value, const std::string& units,
                     const std::string& description);
  void WriteInputSection();
  void WriteOutputAssignments();
  void WriteOutputFunctions();
  // What the program prints after the output-file message on how to plot its output (none
  // when it plots, or has nothing to plot against).
  std::vector<std::string> PlotHintLines() const;
  // A rule, the function line and the global declarations.
  void OpenFunction(const std::string& head, bool withParameters = true);
  // The subfunctions of an ODE program (the integration loop only for a program of its own).
  void WriteOdeProgram(bool withIntegrator);
  ProgramPlan plan_;
  // Plotting of the OutputPlot files: the call at the end of the main function and the
  // function that draws each file.
  std::vector<size_t> PlotFileIndices() const;
  void WritePlotCall();
  void WritePlotOutputFiles();
  // Nonlinear problems: the main function, then the equations, their Newton step, the
  // solver, its line search and the error norm.
  bool GenerateNonlinearProgram();
  void WriteNonlinearFunctions();
  // "name = zeros( rows, cols );", and "name(:) = 0;" when the zero elements are better set
  // together than one by one.
  void WriteMatrixZeros(const char* name, unsigned rows, unsigned cols, unsigned zeros);
  // The solver of the coupled linear equations, when the program has them.
  void WriteLinearSolver();
  // The function that names the first output that is no finite real number, and the main
  // function's handling of a failure: the error into every file, the files closed, and the
  // error raised (a non-zero exit status where the program runs on its own).
  void WriteOutputCheckFunction();
  void WriteFailureHandler();
  // sprintf of the loop values of the current pass (" for a = ..."), or '' without loops.
  std::string LoopValuesExpression();

 private:
  CodeTextOutput text_{CodeQuoteRule::kKeepSingleQuoted};
};
