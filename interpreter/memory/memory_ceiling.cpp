/*
 * Keeps the process-wide ceiling record. Heap blocks are added to and taken from its held count by
 * their heap size. Its limit is set at start-up from the memory-limit environment variable, or
 * from a default share of physical or control-group memory when the variable is absent or
 * unreadable.
 */
#include "interpreter/memory/memory_ceiling.h"

#include <string>

#include "interpreter/messages/print_message.h"
#include "interpreter/platform/process_memory.h"
#include "interpreter/text/text_utils.h"

namespace {

MemoryCeiling gCeiling;

// The part of the machine's (or the control group's) memory a session may take: the rest is
// left to the other programs, and to what the program holds beyond its counted blocks.
constexpr uint64_t kDefaultShareDivisor = 2;

}  // namespace

MemoryCeiling& GetMemoryCeiling() { return gCeiling; }

void CountHeapBlockTaken(void* block) { gCeiling.held += HeapBlockBytes(block); }

void CountHeapBlockFreed(void* block) {
  const uint64_t bytes = HeapBlockBytes(block);
  // Clamped at zero rather than wrapping: held 100 and a 150-byte block give 0.
  gCeiling.held = bytes < gCeiling.held ? gCeiling.held - bytes : 0;
}

bool ParseMemorySize(std::string_view text, uint64_t* bytes) {
  size_t digits = 0;
  uint64_t value = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    const uint64_t digit = static_cast<uint64_t>(text[digits] - '0');
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
    ++digits;
  }
  // Refused when there are no leading digits (so a sign or space fails) or more than one trailing
  // character.
  if (digits == 0 || text.size() > digits + 1) return false;
  unsigned shift = 0;
  if (text.size() == digits + 1) {
    switch (text[digits]) {
      case 'K': case 'k': shift = 10; break;
      case 'M': case 'm': shift = 20; break;
      case 'G': case 'g': shift = 30; break;
      case 'T': case 't': shift = 40; break;
      default: return false;
    }
  }
  // For 512M the value is 512 and the shift 20, giving 536870912 bytes. The shift check refuses
  // sizes that would overflow.
  if (value == 0 || value > (UINT64_MAX >> shift)) return false;
  *bytes = value << shift;
  return true;
}

uint64_t DefaultMemoryCeiling() {
  uint64_t memory = PhysicalMemoryBytes();
  const uint64_t group = ControlGroupMemoryLimit();
  // Zero means unknown. With 16 GiB of memory and a 4 GiB group limit, the ceiling becomes 2 GiB.
  if (group != 0 && (memory == 0 || group < memory)) memory = group;
  return memory == 0 ? kNoMemoryCeiling : memory / kDefaultShareDivisor;
}

void ApplySessionMemoryCeiling() {
  const char* value = GetNonEmptyEnvironmentValue(kMemoryLimitVariable);  // an empty value is none
  uint64_t limit = 0;
  if (value && ParseMemorySize(value, &limit)) {
    gCeiling.limit = limit;
    return;
  }
  gCeiling.limit = DefaultMemoryCeiling();
  // A valid value is taken silently. An unreadable one is reported with the variable and the
  // default taken, or "none" when there is no ceiling.
  if (value) {
    const std::string shown = gCeiling.limit == kNoMemoryCeiling ? "none" : std::to_string(gCeiling.limit) + " bytes";
    PrintMessage("668", {value, kMemoryLimitVariable, shown.c_str()});
  }
}
