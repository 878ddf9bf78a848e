#pragma once
// The C++ writer: the C program's sections as a header with a class inside the namespace
// Kinetra, and the program file with main and the member definitions.
#include <string>

#include "codegen/languages/c_syntax_writer.h"

class CppSyntaxWriter final : public CSyntaxWriter {
 public:
  explicit CppSyntaxWriter(const CodeWriterSetup& options);

  SyntaxLanguage LanguageId() const override { return kLanguageCpp; }
  const char* CommentStart() const override { return "// "; }
  const char* CommentEnd() const override { return ""; }
  unsigned CommentWidth() const override { return 0; }
  const char* Indent() const override { return "  "; }
  void WriteSeparatorLine(unsigned before, unsigned after) override;
  bool Generate() override;
  // The C++ words and the header's guard.
  bool IsProgramWord(std::string_view name) const override;

 private:
  // The program file's own text: main and the members (the support sources follow it).
  void WriteProgramText(const std::string& className, const std::string& fileName);
  std::string FileStem() const;
  std::string HeaderGuardName() const;
  std::FILE* headerStream_ = nullptr;  // opened by the Code command, else by Generate
};
