#pragma once
// The MATLAB S-function writer: the ODE program of the MATLAB writer as a Simulink level-1
// S-function (the flag dispatch, the sizes and the methods Simulink calls).
#include "codegen/languages/matlab_syntax_writer.h"

class MSFunctionSyntaxWriter final : public MatlabSyntaxWriter {
 public:
  explicit MSFunctionSyntaxWriter(const CodeWriterSetup& options) : MatlabSyntaxWriter(options) {}
  SyntaxLanguage LanguageId() const override { return kLanguageMatlabSFunction; }
  bool WriteProgram() override;
};
