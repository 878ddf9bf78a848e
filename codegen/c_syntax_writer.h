#pragma once
// The C writer: a complete, self-contained C program that reads its input file, computes
// the classified quantities, solves the coupled linear equations, integrates or iterates
// with the support routines copied into the file, and writes the numbered output files.
// The C++ and C S-function writers derive from it.
#include "codegen/code_text_output.h"
#include "codegen/code_writer_options.h"
#include "symbolic/writer/syntax_writer.h"

class CSyntaxWriter : public SyntaxWriter {
 public:
  explicit CSyntaxWriter(const CodeWriterOptions& options);
  ~CSyntaxWriter() override;

  const char* PiName() const override { return "Pi"; }
  void IndexedName(unsigned long number, std::string& out) override;
  bool WriteAuxiliaryFiles() override;
  const char* LoopsComment() const override { return "\n\n\tBegin FOR-loop(s)"; }
  unsigned IndexOrigin() const override { return 0; }
  SyntaxLanguage LanguageId() const override { return kLanguageC; }
  const char* CommentStart() const override { return "/* "; }
  const char* CommentEnd() const override { return " */"; }
  unsigned CommentWidth() const override { return 72; }
  const char* ListSeparator(bool first) const override { return first ? "" : ", "; }
  const char* StatementEnd() const override { return ";"; }
  const char* ImaginaryUnitName(const Symbol& unit) override;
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

  // Text written as it is (no line breaks), tabs as the indent.
  void WriteRaw(const char* text) { text_.WriteRaw(*this, text); }
  // A support source of the program folder appended after `before` line ends.
  void CopyProgramFile(const char* fileName, unsigned before) { text_.CopyProgramFile(*this, fileName, before); }
  bool subs = true;

 protected:

 private:
  CodeTextOutput text_{CodeQuoteRule::kKeepDoubleQuoted};
};

// The private name of the C rounding helper: round itself is declared by <math.h>.
inline constexpr char kCRoundHelperName[] = "roundToNearest";
