#include "interpreter/input/input_defaults.h"

#include <cmath>

#include "interpreter/input/input_units.h"
#include "interpreter/input/input_values.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/defaults_listing.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/screen_syntax_writer.h"

namespace {

// The number of a time parameter in the unit system, or its default when it has none.
double GetTimeParameter(Symbol* parameter, double defaultValue) {
  if (!parameter) return defaultValue;
  const double value =
      GetInputNumericValue(parameter, nullptr, nullptr, InputTextMode::kDefault, nullptr, nullptr, true, false);
  return value == kNoInputValueMarker ? defaultValue : value;
}

}  // namespace

std::string GetDefaultRelErrorText() { return DefaultToleranceText(); }

double GetDefaultStepValue() {
  const BuiltinSymbols& b = GetBuiltinSymbols();
  const double initial = GetTimeParameter(b.tInitial, 0.0);
  const double final = GetTimeParameter(b.tFinal, 10.0);
  double step = (final - initial) * kDefaultStepShare;
  // A run over no time still needs a step that moves: the one of the default span.
  if (step == 0.0 || !std::isfinite(step)) step = (10.0 - 0.0) * kDefaultStepShare;
  // The default is in the unit system; tStep's own units, when it has some, read it back.
  if (b.tStep) {
    double own = 0.0;
    if (GetQuantityUnitsFactor(*b.tStep, &own) && own != 0.0 && own != 1.0) step /= own;
  }
  return step;
}

std::string GetDefaultStepText() {
  return GetScreenSyntaxWriter().FormatNumber(GetDefaultStepValue(), false, true);
}

const char* GetPrintIntervalName(const char* name) {
  if (!name) return nullptr;
  if (CompareNoCase(name, kPrintIntScreen) == 0) return kPrintIntScreen;
  if (CompareNoCase(name, kPrintIntFile) == 0) return kPrintIntFile;
  return nullptr;
}

std::string GetIntegrationDefaultText(const Symbol* symbol, const char* name) {
  if (!symbol && name) {
    if (GetPrintIntervalName(name)) return kDefaultPrintIntervalText;
    symbol = FindBuiltinConstantByName(name);
  }
  if (!symbol) return {};
  const BuiltinSymbols& b = GetBuiltinSymbols();
  if (symbol == b.tInitial) return kDefaultInitialTimeText;
  if (symbol == b.tFinal) return kDefaultFinalTimeText;
  if (symbol == b.tStep) return GetDefaultStepText();
  if (symbol == b.absError) return kDefaultAbsErrorText;
  if (symbol == b.relError) return GetDefaultRelErrorText();
  return {};
}

std::string GetIntegrationNoticeDefaultText(const Symbol& symbol) {
  const BuiltinSymbols& b = GetBuiltinSymbols();
  if (&symbol == b.relError) {
    if (const char* text = GetInputValueTextOfQuantity(&symbol, nullptr)) return text;
  }
  // Shown to the user: with the display digits.
  if (&symbol == b.tStep) return GetScreenSyntaxWriter().FormatNumber(GetDefaultStepValue());
  return GetIntegrationDefaultText(&symbol, nullptr);
}
