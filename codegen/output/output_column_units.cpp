#include "codegen/output/output_column_units.h"

#include "codegen/output/output_requests.h"
#include "interpreter/input/input_units.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/units/unit_dimensions.h"
#include "interpreter/units/unit_format.h"
#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"
#include "symbolic/expr/builtin_symbols.h"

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

bool CheckOutputUnitsDimensions(const std::string& typed, const Symbol* quantity) {
  if (typed.empty() || !quantity) return true;
  const char* own = GetQuantityUnitsText(quantity, nullptr, true);
  if (!own || !*own) return true;
  UnitSystem& system = GetActiveUnitSystem();
  UnitExponents ownExponents{};
  UnitExponents typedExponents{};
  if (ParseUnitExpression(system, own, ownExponents) == 0.0) return true;
  if (ParseUnitExpression(system, typed, typedExponents) == 0.0) return true;
  if (SameDimensions(ownExponents, typedExponents, 1e-7)) return true;
  auto base = [&](const UnitExponents& exponents) {
    const std::string text = FormatUnits(exponents, &system);
    return text.empty() ? std::string("no dimensions") : text;
  };
  const std::string typedBase = base(typedExponents);
  const std::string ownBase = base(ownExponents);
  PrintMessage("940", {quantity->name, typed.c_str(), typedBase.c_str(), own, ownBase.c_str()});
  return false;
}

bool CheckOutputRequestUnits() {
  const OutputRequestLists& lists = GetOutputRequestLists();
  for (const auto* list : {&lists.outputs, &lists.encodes}) {
    for (const OutputRequest& request : *list) {
      for (const OutputRequestItem& item : SplitOutputRequestItems(request.text)) {
        if (item.units.empty()) continue;
        const Symbol* s = FindSymbol(item.name.c_str(), false, false);
        if (s && IsScalarKind(s->kind) && !CheckOutputUnitsDimensions(item.units, s)) return false;
      }
    }
  }
  return true;
}

double GetErrorLineTimeScale(bool defaultFile) {
  const Symbol* time = GetIndependentVariableSymbol();
  if (!time) return 1.0;
  if (!defaultFile) {
    for (const OutputRequest& request : GetOutputRequestLists().outputs) {
      for (const OutputRequestItem& item : SplitOutputRequestItems(request.text)) {
        if (FindSymbol(item.name.c_str(), false, false) == time) return GetOutputColumnUnits(item.units, time).scale;
      }
    }
  }
  return GetOutputColumnUnits("", time).scale;
}
