#pragma once
// The C S-function writer: the opening of a Simulink level-2 C S-function source (its
// name, level, the simstruc header and the methods it defines).
#include "codegen/languages/c_syntax_writer.h"

class CSFunctionSyntaxWriter final : public CSyntaxWriter {
 public:
  explicit CSFunctionSyntaxWriter(const CodeWriterSetup& options) : CSyntaxWriter(options) {}
  SyntaxLanguage LanguageId() const override { return kLanguageCSFunction; }
  bool Generate() override;
};
