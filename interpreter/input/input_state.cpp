/*
 * Holds the session's single InputState in a file-local global reached through GetInputState.
 * MakeInputState sets up the prompted-units segmented array for const char* entries, 64 per block.
 * ResetInputState frees that array and then replaces the whole state, while ClearPromptedUnitsList
 * nulls and empties the entries and leaves the rest of the state alone. The remaining functions
 * read or set the units style.
 */
#include "interpreter/input/input_state.h"

#include "interpreter/commands/command_keywords.h"
#include "interpreter/messages/print_message.h"

namespace {

constexpr uint64_t kPromptedUnitsPerBlock = 64;

InputState MakeInputState() {
  InputState state;
  state.promptedUnits.perBlock = kPromptedUnitsPerBlock;
  state.promptedUnits.elementSize = sizeof(const char*);
  return state;
}

InputState gInputState = MakeInputState();

}  // namespace

InputState& GetInputState() { return gInputState; }

void ResetInputState() {
  // The array is destroyed before the assignment; overwriting the struct first would lose the old
  // blocks.
  DestroySegmentedArray(gInputState.promptedUnits);
  gInputState = MakeInputState();
}

void ClearPromptedUnitsList() {
  SegmentedArray& list = gInputState.promptedUnits;
  // Every used entry is nulled before the count is reset.
  for (uint64_t i = 0; i < list.count; ++i) *ElementAt<const char*>(list, i) = nullptr;
  ResetSegmentedArray(list);
}

bool RefuseWhileUnitsAssignmentsInForce() {
  // Only kUnitsAssignments refuses; kUndecided and kWithInputValues both return false without a
  // message.
  if (gInputState.unitsStyle != UnitsStyle::kUnitsAssignments) return false;
  PrintMessage("457", {kInput, kOutput});
  return true;
}

// The style is set without looking at its current value.
void NoteUnitSystemChosen() { gInputState.unitsStyle = UnitsStyle::kWithInputValues; }

bool AreUnitsAssignmentsInForce() { return gInputState.unitsStyle == UnitsStyle::kUnitsAssignments; }
