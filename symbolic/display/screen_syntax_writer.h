#pragma once
// The console display writer: results in Kinetra's own syntax, under the numbered prompts.
// One instance lives for the session and is current whenever no code writer is.
#include <cstdio>
#include <string>

#include "symbolic/writer/syntax_writer.h"

// Its slots are final but for PlainTextStream and SpellName, which a writer taking the
// general path in their place replaces.
class ScreenSyntaxWriter : public SyntaxWriter {
 public:
  ScreenSyntaxWriter();
  ~ScreenSyntaxWriter() override;

  void IndexedName(unsigned long number, std::string& out) final;
  void WriteAssignment(const char* name, ExprNode* expression, std::FILE* stream) final;
  void WriteMatrixAssignment(const char* name, const Symbol& matrix, std::FILE* stream) final;
  SyntaxLanguage LanguageId() const final { return kLanguageDisplay; }
  // Derivatives keep their primes on the display: x' is shown as x'.
  void MakeDerivativeName(const Symbol& symbol, std::string& out) final;
  const char* Indent() const final { return "  "; }
  // Wraps at the width and continues under the text that follows the response prompt.
  unsigned WriteText(const char* text) final;
  // The column where a continuation line begins (under the text after the prompt).
  unsigned ContinuationIndent() const;
  void WriteContinuation() final;
  ExprNode* FindLastShortTerm(ExprNode* expression) final;
  void WriteHelperFunctions() final {}
  // The response transcript, unless the text is being caught elsewhere for the moment.
  std::FILE* OutputStream() const final;
  // WriteText puts a text that fits on the output stream as it is.
  std::FILE* PlainTextStream() const override { return OutputStream(); }
  // Scalars by their names as stored, intermediate variables by their stem and number,
  // without building a string; the rest as GetVariableName spells them.
  std::string_view SpellName(const Symbol& symbol) override;

  // The expression as one input line, with every whole-word occurrence of names[i] replaced
  // by "(replacements[i])"; with ask, the text is shown and each replacement confirmed.
  // digits, when non-zero, is the number of digits for this text only.
  std::string EchoWithSubstitution(bool ask, ExprNode* expression, const char* const* names,
                                   const char* const* replacements, size_t count,
                                   unsigned digits);
  // Clamps to 1..17 and makes it the number of displayed digits.
  unsigned SetDisplayDigits(unsigned digits);
  // A matrix inside a longer expression (only messages show one): by its name when it is a
  // matrix of the workspace, else by its elements in brackets.
  bool WriteMatrixInExpression(const Symbol& matrix, std::FILE* stream) final;
  // A matrix position for messages, counted from the display's index origin.
  std::string FormatDisplayIndex(unsigned index) const;

 private:
  // The elements in brackets, ended as a statement when asked.
  void WriteInlineMatrix(const Symbol& matrix, std::FILE* stream, bool endStatement);
  // SpellName's intermediate-variable names and the stem found by a search.
  char spelling_[48] = {};
  std::string stemScratch_;
};

ScreenSyntaxWriter& GetScreenSyntaxWriter();

// Matrix tests of the display.
bool IsEmptyMatrix(const Symbol& matrix);
// No rows or columns, or a 1x1 matrix whose cell is the "[]" marker.
bool IsEmptyOrBracketMatrix(const Symbol& matrix);
bool IsOneByOneMatrix(const Symbol& matrix);
// The cell of a 1x1 matrix, else null.
ExprNode* GetSoleMatrixCell(const Symbol& matrix);
