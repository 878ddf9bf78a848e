/*
 * Generate writes nothing and returns false, so GenerateCode stops there.
 */
#include "codegen/c_sfunction_syntax_writer.h"

bool CSFunctionSyntaxWriter::Generate() { return false; }
