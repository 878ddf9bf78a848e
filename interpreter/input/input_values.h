#pragma once
// Input values: the stored value text of each quantity (with its units), reading it back as
// text or as a number converted into the active unit system, the defaults and the prompt at
// the console for a missing value.
#include <cstdint>

#include "interpreter/symbols/symbol.h"

// The marker character stored before every Input value text.
inline constexpr char kInputValueMarker = 'A';

// How AssignInputValue treats a value that replaces another.
enum class InputAssignMode : uint8_t {
  kAsk = 0,     // asks first while SetAutoOverwrite is OFF
  kNote = 1,    // replaces, with a note while SetAutoOverwrite is OFF
  kSilent = 2,  // replaces without asking or noting (also for clearing)
};

// Stores (value text given) or clears (null) the Input value of a quantity, given by Symbol
// or else by name (an Input quantity, printIntScreen or printIntFile, or a list of
// quantities such as a matrix of names). The units go to the quantity's UNITS text. True
// when done; a declined question keeps the old value and counts as done.
bool AssignInputValue(Symbol* symbol, const char* name, const char* valueText, const char* unitsText,
                      InputAssignMode mode);
// Stores a UNITS text (null clears it). Replacing another text: kSilent without a word, kNote
// with note 170, kAsk with a question while SetAutoOverwrite is OFF (No keeps the old text).
void StoreQuantityUnitsText(Symbol& symbol, const char* name, const char* units, InputAssignMode mode);
// The number at full precision, checked as an Input value of the quantity, then assigned.
bool AssignInputNumber(Symbol& symbol, double number, const char* unitsText, InputAssignMode mode);

// The stored value text without its marker, or null.
const char* GetInputValueTextOfQuantity(const Symbol* symbol, const char* name);

// How GetInputValueText treats a missing value.
enum class InputTextMode : uint8_t {
  kPromptMissing = 0,  // prompts at the console (the legacy dialect takes the default, noted)
  kPromptAlways = 1,   // prompts even when a value is stored (shown as the default)
  kDefault = 2,        // the default
  kNoteDefault = 3,    // the default, noted (message 267)
};

// The value text of a quantity: the stored one, or else the default (when none is given,
// that of an integration parameter), or a value typed at the prompt. unitsOut (may be null)
// receives its units (defaultUnits with a default). Null when there is none. Called with
// neither Symbol nor name it closes a run of notes (FinishMissingInputNotes).
const char* GetInputValueText(Symbol* symbol, const char* name, const char* defaultText, InputTextMode mode,
                              const char** unitsOut, const char* defaultUnits = nullptr);
// Ends a run of missing-value notes: message 265 when any note 267 was given.
void FinishMissingInputNotes();

// The number of the value text (kNoInputValueMarker when there is none or it is no number).
// factorOut receives the conversion factor of its units into the active system (0 for none).
// A factor of 0 or 1 gives the number as it is; otherwise without report the number times the
// factor (or the bare number when not applying it), with report message 272 and the marker.
// Units that cannot be read are reported (message 462) and give the marker.
double GetInputNumericValue(Symbol* symbol, const char* name, const char* defaultText, InputTextMode mode,
                            const char** unitsOut, double* factorOut, bool applyFactor, bool report);
// The numeric Input value (converted when asked; default "0.0", noted), or kNotANumberMarker
// when the quantity has no Input value.
double GetQuantityInputNumber(Symbol& symbol, bool applyFactor, bool report);
// relError's number: its Input value, else its default tolerance.
double GetRelErrorInputValue();

// Both have Input texts equal ignoring case, and equal units ignoring case (none and the
// word UNITS counting alike).
bool HaveSameInputValueAndUnits(const Symbol& a, const Symbol& b);

// For a matrix of quantity references: their numeric Input values as number nodes, their
// units texts (per command, null for none) and their conversion factors as number nodes, all
// of the same shape. Null after a message when a cell is no quantity or has no number.
Symbol* GetInputValuesOfMatrix(const Symbol& quantities, const char*** unitsOut, Symbol** factorsOut,
                               InputTextMode mode);

// The value of the Input built-in function for a name: 0 the number as typed, 1 converted
// into the unit system, 2 as typed when no conversion is needed (else message 272 and null).
ExprNode* EvaluateInputFunction(const char* name, int mode);
