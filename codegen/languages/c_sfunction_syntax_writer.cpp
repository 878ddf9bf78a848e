#include "codegen/languages/c_sfunction_syntax_writer.h"

#include <cstring>
#include <string>

// The opening of the S-function source: its name and level, the interface header and the
// methods it provides. The equations themselves are not written: Simulink's C interface is
// not available to test here.
bool CSFunctionSyntaxWriter::Generate() {
  WriteFileHeader();
  WriteSessionComments();
  const char* base = fileBaseName ? fileBaseName : "";
  const char* slash = std::strrchr(base, '/');
  WriteRaw(("\n#define S_FUNCTION_NAME  " + std::string(slash ? slash + 1 : base)).c_str());
  WriteRaw("\n#define S_FUNCTION_LEVEL 2");
  WriteRaw("\n#include \"simstruc.h\"");
  WriteRaw("\n#define MDL_INITIALIZE_CONDITIONS");
  WriteRaw("\n#define MDL_DERIVATIVES\n");
  return true;
}
