// Stand-in until the assignment lands: the units warning of declared values.
#include "interpreter/input/unit_mismatch_standin.h"

#include <string>

#include "interpreter/messages/print_message.h"
#include "interpreter/units/unit_format.h"
#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"

void WarnUnitMismatch(const char* name, const char* declaredUnits, const char* valueUnits) {
  // No declared units, or declared units that parse to a factor of 0, give no warning.
  if (!declaredUnits || !*declaredUnits) return;
  UnitExponents declared{};
  if (ParseUnitExpression(GetActiveUnitSystem(), declaredUnits, declared) == 0.0) return;
  UnitExponents given{};
  // Missing value units leave every exponent at zero, so the value counts as dimensionless against
  // the declared dimensions.
  if (valueUnits && *valueUnits) ParseUnitExpression(GetActiveUnitSystem(), valueUnits, given);
  if (SameDimensions(declared, given, 1e-7)) return;
  // Both sides are written in the active unit system for the message.
  const std::string a = FormatUnits(declared, &GetActiveUnitSystem());
  const std::string b = FormatUnits(given, &GetActiveUnitSystem());
  PrintMessage("460", {name, a.c_str(), b.c_str()});
}
