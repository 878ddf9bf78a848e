#pragma once
// The unit system: the current mass, length and time units into which every units text is
// converted. Angles always convert to radians and charges to Coulombs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr size_t kMaxUnitSystemNameLength = 62;
inline constexpr size_t kMaxUnrecognizedUnitLength = 63;

// One base unit of a system: the name as given, where it stands on its ladder, and the
// factors of its SI prefix and of its row relative to that ladder unit.
struct UnitSystemEntry {
  char name[kMaxUnitSystemNameLength + 1] = "";
  int32_t ladderIndex = 0;
  double prefixFactor = 1.0;
  double rowFactor = 1.0;
};

struct UnitSystem {
  uint8_t isSet = 0;                              // 1 once a complete system is stored
  std::array<UnitSystemEntry, 3> units{};         // mass, length, time (UnitDimension order)
  char lastUnrecognizedUnit[kMaxUnrecognizedUnitLength + 1] = "";  // overwritten by every lookup
};

// The fixed default system (kg, meter, second) and the user's system, set by SetUnitSystem.
struct UnitSystemState {
  UnitSystem defaultSystem;
  UnitSystem userSystem;
};
UnitSystemState& GetUnitSystemState();
// The user's system once it has been set, else the default.
UnitSystem& GetActiveUnitSystem();
// Back to the start of a session: the default system in kg, meter, second, the user's empty.
void ResetUnitSystems();

// Stores mass, length and time units into the system. Each name must have at most 62
// characters and resolve, directly or after an SI prefix, to a unit of its ladder. Returns
// nothing on success; otherwise the offending name (empty when a name is missing), leaving
// the system's units unchanged. A name the table does not know at all is recorded as the
// active system's last unrecognised unit, which the unit report reads; otherwise that record
// is cleared.
std::optional<std::string_view> SetUnitSystem(UnitSystem& system, std::string_view massName,
                                              std::string_view lengthName, std::string_view timeName);

// 0 mass, 1 length, 2 time: the system's unit names; 3 "radian"; 4 "Coulomb".
const char* GetSystemUnitNameByIndex(const UnitSystem& system, size_t index);
