// Stand-in for the base bodies of the input-file sections, until the code generator lands
// (it owns the input-file layout and its notes).
#include <string>

#include "symbolic/writer/syntax_writer.h"

bool SyntaxWriter::OpenInputFile() {
  if (!fileBaseName) return false;
  const std::string name = std::string(fileBaseName) + ".in";
  inputFileStream = std::fopen(name.c_str(), "w");
  return inputFileStream != nullptr;
}

void SyntaxWriter::WriteInputFileNotes() {
  if (inputFileStream) std::fputs("Note: Use spaces not tabs while editing this file.\n", inputFileStream);
}
