#include "codegen/programs/input_file_units.h"

#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"
#include "interpreter/units/unit_table.h"

const std::vector<ProgramUnitName>& GetProgramUnitNames() {
  // The table is constant, so its SI factors are too: built once.
  static const std::vector<ProgramUnitName> names = [] {
    std::vector<ProgramUnitName> list;
    UnitSystem si = GetUnitSystemState().defaultSystem;
    int row = 0;
    for (const UnitCategory& category : GetUnitTable()) {
      for (const UnitRow& unitRow : category.rows) {
        for (const char* name : unitRow.names) {
          if (!name || !*name) continue;
          UnitExponents exponents{};
          double prefixFactor = 1.0;
          // Only a name that reads as this row itself: "min" is the minute, but a spelling
          // that would read another way is left to the prefix rule of the program.
          if (ResolveUnitName(name, &prefixFactor).row != &unitRow || prefixFactor != 1.0) continue;
          const double factor = GetUnitFactor(si, name, exponents);
          if (!(factor > 0)) continue;
          ProgramUnitName entry;
          entry.name = name;
          entry.row = row;
          entry.factor = factor;
          for (size_t d = 0; d < exponents.size(); ++d) entry.exponents[d] = exponents[d];
          list.push_back(std::move(entry));
        }
        ++row;
      }
    }
    return list;
  }();
  return names;
}

std::string InputRowUnitsArgument(const std::string& writtenUnits, const std::string& fullUnits) {
  if (writtenUnits != fullUnits) return "=" + writtenUnits;
  if (writtenUnits.empty()) return writtenUnits;
  UnitSystem si = GetUnitSystemState().defaultSystem;
  UnitExponents exponents{};
  if (!(ParseUnitExpression(si, writtenUnits, exponents) > 0)) return "=" + writtenUnits;
  return writtenUnits;
}
