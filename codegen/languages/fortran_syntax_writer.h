#pragma once
// The Fortran writer: a double-precision program with a main program, the subroutine EQNS1
// that evaluates the equations and derivatives and the subroutine IO that writes the
// outputs, sharing the quantities through COMMON blocks. Extension "FOR" gives fixed form
// (72 columns, every line broken exactly at column 72), "F" free form (120 columns).
#include <string>
#include <vector>

#include "codegen/programs/code_text_output.h"
#include "codegen/language_writers.h"
#include "codegen/programs/program_output_columns.h"
#include "codegen/programs/program_words.h"
#include "symbolic/writer/syntax_writer.h"

class FortranSyntaxWriter final : public SyntaxWriter {
 public:
  explicit FortranSyntaxWriter(const CodeWriterSetup& options);
  ~FortranSyntaxWriter() override;

  const char* PiName() const override { return "Pi"; }
  void IndexedName(unsigned long number, std::string& out) override;
  // Every statement on a line of its own, whatever the section wrote before it.
  void WriteAssignment(const char* name, ExprNode* expression, std::FILE* stream) override {
    if (Column() != 0) WriteRaw("\n");
    SyntaxWriter::WriteAssignment(name, expression, stream);
  }
  bool WriteAuxiliaryFiles() override;
  bool CheckNames() override;
  bool IsProgramWord(std::string_view name) const override;
  bool FoldsNameCase() const override { return true; }
  size_t MaxNameLength() const override { return kMaxFortranOrMatlabNameLength; }
  void MakeDerivativeName(const Symbol& symbol, std::string& out) override;
  const char* LoopsComment() const override { return "\n\nBegin DO-loop(s)"; }
  SyntaxLanguage LanguageId() const override { return kLanguageFortran; }
  // Free form has no comment column: "!" starts its comments.
  const char* CommentStart() const override { return fixedForm_ ? "C**   " : "!**   "; }
  const char* LinearSolveStatement() const override { return "\tCALL SOLVE(%u,COEF,%s,VARp)"; }
  const char* Indent() const override { return "      "; }
  const char* FunctionName(WriterFunction function) const override;
  const char* PowerOperator() const override { return "**"; }
  unsigned WriteText(const char* text) override;
  void WriteContinuation() override;
  void WriteSeparatorLine(unsigned before, unsigned after) override;
  void WriteIndentedText(unsigned column, const char* text) override;
  bool Generate() override;
  void WriteHelperFunctions() override;

  void WriteRaw(const char* text) { text_.WriteRaw(*this, text); }
  // A support source of the program folder appended after `before` line ends.
  void CopyProgramFile(const char* fileName, unsigned before) { text_.CopyProgramFile(*this, fileName, before); }
  bool IsFixedForm() const { return fixedForm_; }
  bool subs = true;

 private:
  struct ProgramPlan {
    std::vector<ProgramOutputFile> files;
    size_t outputCount = 0;
    size_t widestFile = 0;
    bool readsInput = false;
    uint32_t stateCount = 0;
    uint32_t coupled = 0;
    uint32_t zCount = 0;
    std::vector<Symbol*> constants;  // input constants (read, or program arguments and loops)
    std::vector<Symbol*> specified;  // previously specified and to be specified, with theirs
    std::vector<Symbol*> states;
    std::vector<Symbol*> computed;   // every other quantity the program computes
    bool sharedParameters = false;   // the integration parameters are in COMMON
    std::string time;
  };
  void PlanProgram();
  void WriteCommonBlocks();
  void WriteMainProgram();
  void WriteFortranLoopHeaders();
  // KTLOOP = " for a = ..., b = ..." with the loop values of the pass that failed.
  void WriteLoopValuesText();
  // The error of an algebraic or nonlinear program (KTMSG) on the screen and in every
  // output file.
  void WriteFailureLines();
  void WriteFormats();
  void WriteEquationsSubroutine();
  void WriteOutputSubroutine();
  // The unit table and the row reader of the input file.
  void WriteInputFileReader();
  // Nonlinear problems: the unknowns to or from VAR, the integration from the guesses to
  // the root, the equations and their Jacobian in EQNS1, and the result table of IO.
  void WriteUnknownCopies(bool intoArray);
  void WriteNonlinearIntegration();
  void WriteNonlinearDerivatives();
  ProgramPlan plan_;
  CodeTextOutput text_{CodeQuoteRule::kFortranQuoted, 0};
  bool fixedForm_ = true;
  bool afterPower_ = false;  // the last text written was the power operator
  // FACTORIAL is no intrinsic: the program defines it once an expression used it.
  mutable bool factorialUsed_ = false;
  mutable bool ceilingUsed_ = false;  // the same for dCeil and dFloor
  mutable bool floorUsed_ = false;
};

// Statements that set the character variable target to text, each line short enough for
// fixed form whatever the indent (after the tab), so that no literal is broken at column 72:
// the first part assigned, the others appended after the last character that is no blank.
std::string FortranTextAssignment(const std::string& target, const std::string& text, const std::string& indent);
