/*
 * Varies the C writer for C++: a 77-column line, "cc" as the extension when none is typed, and a
 * separator made of the comment start followed by dashes. Its Generate writes nothing and returns
 * false.
 */
#include "codegen/cpp_syntax_writer.h"

#include <string>

CppSyntaxWriter::CppSyntaxWriter(const CodeWriterOptions& options) : CSyntaxWriter(options) {
  lineWidth = 77;
  if (!options.extension) extension = "cc";
}

void CppSyntaxWriter::WriteSeparatorLine(unsigned before, unsigned after) {
  for (unsigned i = 0; i < before; ++i) WriteRaw("\n");
  const std::string rule = std::string(CommentStart()) + std::string(77 - 3, '-');
  WriteRaw(rule.c_str());
  for (unsigned i = 0; i < after; ++i) WriteRaw("\n");
}

bool CppSyntaxWriter::Generate() { return false; }
