#pragma once
// Session state of the Input values: the units style, the global Input slots that are not
// Symbols, the units typed at Input prompts and the once-per-session notes.
#include <cstdint>

#include "interpreter/memory/segmented_array.h"

// How units are given in this session. Undecided at start; then either written with the
// Input values (converted into the unit system) or assigned per quantity by UNITS (kept as
// labels, only angles converted). The two exclude each other (message 457).
enum class UnitsStyle : uint8_t {
  kWithInputValues = 0,
  kUnitsAssignments = 1,
  kUndecided = 2,
};

struct InputState {
  UnitsStyle unitsStyle = UnitsStyle::kUndecided;
  // The Input slots of printIntScreen and printIntFile: 'A' + value text (session copies).
  const char* printIntScreenSlot = nullptr;
  const char* printIntFileSlot = nullptr;
  // Units typed at Input prompts (const char* entries) since the last code writer was set up.
  SegmentedArray promptedUnits;
  unsigned missingInputNotes = 0;   // notes 267 of the current run (closed by 265)
  bool promptRunStarted = false;    // the newline before the first note or prompt of a run
  bool unitsStyleNoticeShown = false;    // notice 457 from units texts
  bool smallRelErrorNoticeShown = false; // note 266
  bool defaultUnitSystemNoticeShown = false;  // note 764
};
InputState& GetInputState();
// Back to the start of a session.
void ResetInputState();

// Empties the list of units typed at Input prompts (entries null, count 0); called whenever
// a code writer is set up.
void ClearPromptedUnitsList();

// For SetUnitSystem: true (after message 457) while UNITS assignments are in force.
bool RefuseWhileUnitsAssignmentsInForce();
// For SetUnitSystem: a unit system was chosen, so units go with the Input values from now on.
void NoteUnitSystemChosen();
// True while UNITS assignments are in force (output units are then labels only).
bool AreUnitsAssignmentsInForce();
