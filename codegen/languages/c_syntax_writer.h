#pragma once
// The C writer: a complete, self-contained C program that reads its input file, computes
// the classified quantities, solves the coupled linear equations, integrates or iterates
// with the support routines copied into the file, and writes the numbered output files.
// The C++ and C S-function writers derive from it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "codegen/programs/code_text_output.h"
#include "codegen/language_writers.h"
#include "codegen/programs/program_output_columns.h"
#include "symbolic/writer/syntax_writer.h"

class CSyntaxWriter : public SyntaxWriter {
 public:
  explicit CSyntaxWriter(const CodeWriterSetup& options);
  ~CSyntaxWriter() override;

  const char* PiName() const override { return "Pi"; }
  void IndexedName(unsigned long number, std::string& out) override;
  // Every statement on a line of its own, whatever the section wrote before it.
  void WriteAssignment(const char* name, ExprNode* expression, std::FILE* stream) override {
    if (Column() != 0) WriteRaw("\n");
    SyntaxWriter::WriteAssignment(name, expression, stream);
  }
  bool WriteAuxiliaryFiles() override;
  const char* LoopsComment() const override { return "\n\n\tBegin FOR-loop(s)"; }
  unsigned IndexOrigin() const override { return 0; }
  SyntaxLanguage LanguageId() const override { return kLanguageC; }
  const char* CommentStart() const override { return "/* "; }
  const char* CommentEnd() const override { return " */"; }
  unsigned CommentWidth() const override { return 72; }
  const char* ListSeparator(bool first) const override { return first ? "" : ", "; }
  const char* StatementEnd() const override { return ";"; }
  const char* IndexOpen() const override { return "["; }
  const char* IndexClose() const override { return "]"; }
  const char* DerivativeArrayName() const override;
  const char* LinearSolveStatement() const override;
  const char* Indent() const override { return "   "; }
  const char* FunctionName(WriterFunction function) const override;
  const char* PowerOperator() const override { return ","; }
  const char* PowerPrefix() const override { return "pow("; }
  const char* PowerSuffix() const override { return ")"; }
  unsigned WriteText(const char* text) override { return text_.Write(*this, text); }
  void WriteContinuation() override { text_.WriteRaw(*this, "\n\t    "); }
  const char* CoefficientMatrixName() const override { return "coef"; }
  const char* RhsName() const override { return "rhs"; }
  void WriteSeparatorLine(unsigned before, unsigned after) override;
  void WriteIndentedText(unsigned column, const char* text) override;
  bool Generate() override;
  void WriteHelperFunctions() override;
  // The rule line between sections.
  void SubclassOperation() override { WriteSeparatorLine(1, 1); }
  bool IsProgramWord(std::string_view name) const override;

  // Text written as it is (no line breaks), tabs as the indent.
  void WriteRaw(const char* text) { text_.WriteRaw(*this, text); }
  // A support source of the program folder appended after `before` line ends.
  void CopyProgramFile(const char* fileName, unsigned before) { text_.CopyProgramFile(*this, fileName, before); }
  bool subs = true;

 protected:
  // What `write` writes goes to the output stream with its lines kept within the width
  // (the support sources are copied as they are, after it). False when the text could not
  // be written.
  bool WriteWithinWidth(const std::function<void()>& write);
  // What the program holds, found once before it is written.
  struct ProgramPlan {
    std::vector<ProgramOutputFile> files;
    size_t outputCount = 0;
    bool readsInput = false;
    uint32_t stateCount = 0;
    uint32_t coupled = 0;
    bool solver = false;
    uint32_t zCount = 0;
    unsigned argumentCount = 0;
    std::vector<Symbol*> globals;    // every quantity the program reads, computes or integrates
    std::vector<Symbol*> constants;  // read from the input file, in its row order
    std::vector<Symbol*> states;
    std::string time;                // the independent variable's name
    bool previously = false;         // quantities previously specified exist
    bool toBeSpecified = false;      // quantities to be specified exist
    bool dependsOnTime = false;      // the group that depends on t and the states is written
    bool sharedParameters = false;   // the integration parameters are file-scope variables
  };
  // Whether an expression the program writes calls factorial, which C does not have: the
  // program then defines it (the helper functions come before any use).
  bool ProgramUsesFactorial() const;
  bool factorialUsed_ = false;
  void PlanProgram();
  // The closing brace of a function on a line of its own.
  void CloseBlock();
  // (name, prototype without "static" and ";"), in declaration order.
  // members: the C++ class, which declares every function but the support sources' own.
  std::vector<std::pair<std::string, std::string>> ProgramPrototypes(bool members) const;
  std::string PrototypeOf(const char* name) const;
  // The function that builds and solves the coupled linear equations: an ODE's coefficients
  // and right-hand sides may hold the time, which it is given.
  std::string CoupledSolvePrototype() const;
  void WriteIncludes();
  // The table of unit names the input-file reader converts between.
  void WriteInputUnitTable();
  void WritePrototypes(const char* prefix, bool members);
  // prefix: "" in C, "inline " for the C++ header's namespace variables.
  void WriteGlobalDeclarations(const char* prefix);
  // qualifier: "" in C, "Class::" for the C++ program's members.
  void WriteMainFunction(const std::string& qualifier);
  void WriteDefinitions(const std::string& qualifier);
  void WriteReadInputFile(const std::string& qualifier);
  void WriteOutputFunctions(const std::string& qualifier);
  void WriteSectionFunction(const std::string& qualifier, const char* name, int32_t limit);
  bool HasUnwrittenAssignments(int32_t lowest, int32_t highest) const;
  // The end of Kteqns for a nonlinear problem: the equations at the guesses, the Jacobian
  // and the solve for the unknowns' rates.
  void WriteNonlinearSolve();
  // In main after a nonlinear program's integration: its error says that no solution was
  // reached, why, and where the unknowns were when it stopped.
  void WriteNonlinearFailure();
  // The function that adds the loop values to an error message.
  void WriteAppendLoopValues(const std::string& qualifier);
  ProgramPlan plan_;


 private:
  CodeTextOutput text_{CodeQuoteRule::kKeepDoubleQuoted};
};

// The private name of the C rounding helper: round itself is declared by <math.h>.
inline constexpr char kCRoundHelperName[] = "roundToNearest";
