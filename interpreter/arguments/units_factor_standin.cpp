// Stand-in until the unit table lands: single unit names of the default system (kg, meter,
// second) only.
#include "interpreter/arguments/units_factor_standin.h"

#include <string>

#include "interpreter/console/console_output.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"

namespace {

// User text may hold backslashes: it is printed as it is, not through the message escapes.
void PrintPlainText(const std::string& text) {
  if (!GetMessageState().quietMessages) PutConsoleText(text);
}
struct Unit {
  const char* name;
  double factor;
};
constexpr Unit kUnits[] = {{"kg", 1.0},      {"g", 1e-3},       {"m", 1.0},          {"meter", 1.0},
                           {"meters", 1.0},  {"cm", 1e-2},      {"mm", 1e-3},        {"km", 1e3},
                           {"s", 1.0},       {"sec", 1.0},      {"second", 1.0},     {"seconds", 1.0},
                           {"rad", 1.0},     {"radian", 1.0},   {"radians", 1.0},    {"N", 1.0},
                           {"deg", 0.017453292519943295},       {"degs", 0.017453292519943295},
                           {"degree", 0.017453292519943295},    {"degrees", 0.017453292519943295}};
}  // namespace

double ParseUnitsTextFactor(const char* text, const void*, bool) {
  if (!text || !*text) return 0.0;
  for (const Unit& unit : kUnits) {
    if (StringsEqual(text, unit.name)) return unit.factor;
  }
  const std::string message = std::string("Error: unrecognized units  ") + text + "\n";
  PrintPlainText(message);
  return 0.0;
}
