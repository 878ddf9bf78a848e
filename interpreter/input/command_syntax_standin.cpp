// Stand-in until the statement dispatcher lands: every text passes the syntax check.
#include "interpreter/input/command_syntax_standin.h"

uint8_t CheckCommandSyntax(const char*) { return 1; }
