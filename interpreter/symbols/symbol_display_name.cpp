// Stand-in until the display writer spells names.
#include "interpreter/symbols/symbol_display_name.h"

std::string GetSymbolName(const Symbol& symbol) { return symbol.name ? symbol.name : ""; }
