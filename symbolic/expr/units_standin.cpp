// Stand-in until the unit table lands.
#include "symbolic/expr/units_standin.h"

#include "interpreter/messages/print_message.h"

bool GetQuantityUnitsFactor(const Symbol&, double* factor) {
  *factor = 1.0;
  return true;
}

bool GetUnitsTextFactor(std::string_view unitsText, double* factor) {
  *factor = 1.0;
  if (unitsText.empty()) return true;
  PrintLiteralMessage("\nNote: units cannot be converted yet.\n");
  return false;
}
