// A Symbol's name as the console display spells it.
#include "interpreter/symbols/symbol_display_name.h"

#include "symbolic/display/screen_syntax_writer.h"

std::string GetSymbolName(const Symbol& symbol) { return GetScreenSyntaxWriter().GetVariableName(symbol); }
