/*
 * Holds the session's default and user unit systems in one global state and picks the active one,
 * the user's once it is set and otherwise the default. Base units are resolved through the unit
 * table's ladder lookup into a fresh UnitSystem, so a rejected name leaves the caller's system
 * unchanged. A failed lookup is recorded on the active system.
 */
#include "interpreter/units/unit_system.h"

#include <cstring>

#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_table.h"
#include "interpreter/units/unit_words.h"

namespace {

enum class SystemUnitLookup { kFound, kWrongKind, kUnknown };

// Fills entry only on kFound. The name is first copied into a terminated buffer because the table
// lookups take C strings. For example, "kg" resolves to the gram row with the kilo factor 1000,
// and the gram row's reference stands at index 3 of the mass ladder. The table's static checks
// place every reference of a ladder category on its ladder, so ladderIndex cannot be -1 once the
// ladder matches.
SystemUnitLookup ResolveSystemUnit(std::string_view name, UnitLadderIndex ladder, UnitSystemEntry& entry) {
  if (name.empty() || name.size() > kMaxUnitSystemNameLength) return SystemUnitLookup::kUnknown;
  UnitSystemEntry resolved;
  std::memcpy(resolved.name, name.data(), name.size());
  resolved.name[name.size()] = '\0';
  const UnitRowMatch match = FindLadderUnit(resolved.name, &resolved.prefixFactor);
  if (!match.row) return SystemUnitLookup::kUnknown;
  if (match.category->ladder != ladder) return SystemUnitLookup::kWrongKind;
  resolved.ladderIndex = FindLadderPosition(GetUnitLadder(ladder), match.row->reference);
  resolved.rowFactor = match.row->factor;
  entry = resolved;
  return SystemUnitLookup::kFound;
}

UnitSystem MakeDefaultUnitSystem() {
  UnitSystem system;
  ResolveSystemUnit("kg", kMassLadder, system.units[0]);
  ResolveSystemUnit("meter", kLengthLadder, system.units[1]);
  ResolveSystemUnit("second", kTimeLadder, system.units[2]);
  system.isSet = 1;
  return system;
}

UnitSystemState MakeInitialUnitSystemState() { return {MakeDefaultUnitSystem(), UnitSystem{}}; }

UnitSystemState gUnitSystemState = MakeInitialUnitSystemState();

// Writes into the active system, which need not be the system that SetUnitSystem was given. A name
// longer than the field is stored as empty.
void RecordUnrecognizedUnit(std::string_view name) {
  char* field = GetActiveUnitSystem().lastUnrecognizedUnit;
  if (name.size() > kMaxUnrecognizedUnitLength) name = {};
  if (!name.empty()) std::memcpy(field, name.data(), name.size());
  field[name.size()] = '\0';
}

}  // namespace

UnitSystemState& GetUnitSystemState() { return gUnitSystemState; }

UnitSystem& GetActiveUnitSystem() {
  return gUnitSystemState.userSystem.isSet ? gUnitSystemState.userSystem : gUnitSystemState.defaultSystem;
}

void ResetUnitSystems() { gUnitSystemState = MakeInitialUnitSystemState(); }

std::optional<std::string_view> SetUnitSystem(UnitSystem& system, std::string_view massName,
                                              std::string_view lengthName, std::string_view timeName) {
  const std::string_view names[3] = {massName, lengthName, timeName};
  const UnitLadderIndex ladders[3] = {kMassLadder, kLengthLadder, kTimeLadder};
  // Built from scratch so that a failure leaves system untouched. Because the whole struct is
  // assigned, success also leaves the stored system's lastUnrecognizedUnit empty.
  UnitSystem updated;
  for (size_t i = 0; i < 3; ++i) {
    const SystemUnitLookup found = ResolveSystemUnit(names[i], ladders[i], updated.units[i]);
    if (found == SystemUnitLookup::kFound) continue;
    // Only the first bad name is reported, and later names are not looked up.
    RecordUnrecognizedUnit(found == SystemUnitLookup::kUnknown ? names[i] : std::string_view{});
    return names[i];
  }
  updated.isSet = 1;
  system = updated;
  return std::nullopt;
}

// Any index above 4 gives an empty name.
const char* GetSystemUnitNameByIndex(const UnitSystem& system, size_t index) {
  if (index < 3) return system.units[index].name;
  if (index == 3) return kRadianUnitName;
  if (index == 4) return kCoulombUnitName;
  return "";
}
