/*
 * Defines a Generate override that does nothing and always returns false.
 */
#include "codegen/msfunction_syntax_writer.h"

bool MSFunctionSyntaxWriter::Generate() { return false; }
