#include "codegen/output_column_units.h"

#include "interpreter/input/input_units.h"
#include "interpreter/messages/print_message.h"

OutputColumnUnits GetOutputColumnUnits(const std::string& typed, const Symbol* quantity) {
  OutputColumnUnits column;
  if (!typed.empty()) {
    column.units = typed;
  } else if (const char* own = quantity ? GetQuantityUnitsText(quantity, nullptr, true) : nullptr) {
    column.units = own;
  }
  if (column.units.empty()) return column;
  // A typed text was read when the request was made and a quantity's own when it was given;
  // one that cannot be read is written as it is, unconverted, without a second report.
  QuietMessagesScope quiet;
  const double factor = GetUnitsTextConversionFactor(column.units, false);
  if (factor != 0.0) column.scale = factor;
  return column;
}
