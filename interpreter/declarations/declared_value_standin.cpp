// Stand-in for the Input service's reading of declaration items.
#include "interpreter/declarations/declared_value_standin.h"

#include <string>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"

// Both outputs are cleared first, so an item without '=' leaves *valueText null and the caller
// declares it without a value.
bool ParseDeclaredValue(const char* keyword, char* item, char** valueText, char** unitsText) {
  *valueText = nullptr;
  if (unitsText) *unitsText = nullptr;
  char compound = 0;
  char* equals = FindAssignment(item, &compound);
  if (!equals) return true;
  // Copies are taken before the item is cut at '=', so message 139 can still quote the whole item
  // and the text from the '='.
  const std::string whole(item);
  const std::string fromEquals(equals);
  *equals = '\0';
  TrimTrailingWhiteSpace(item);
  char* value = SkipBlanks(equals + 1);
  TrimTrailingWhiteSpace(value);
  if (!*value) return PrintMessage("139", {keyword, whole.c_str(), fromEquals.c_str()}), false;
  // The value ends at its first top-level blank, and what follows is the units: "m = 2 kg" gives
  // value "2" and units "kg".
  if (char* blank = FindArgumentEnd(value, ' ', false, true); blank && *blank == ' ') {
    *blank = '\0';
    char* units = SkipBlanks(blank + 1);
    if (!unitsText) return PrintMessage("139", {keyword, whole.c_str(), units}), false;
    *unitsText = units;
  }
  *valueText = value;
  return true;
}
