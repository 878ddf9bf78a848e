// Stand-in until the symbol table lands.
#include "interpreter/symbols/symbol_table.h"

#include <cstring>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"

int CompareNames(const char* a, const char* b) {
  if (GetSettings().nameCaseSensitive == kOn) {
    const int c = std::strcmp(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return CompareNoCase(a, b);
}
