#pragma once
// Where an Input value is kept: the Input value text of a quantity's Symbol, or one of the
// global slots of printIntScreen and printIntFile.
#include <string>
#include <vector>

#include "interpreter/symbols/symbol.h"

struct InputSlot {
  Symbol* symbol = nullptr;         // the quantity, or null for a global slot
  const char** global = nullptr;    // printIntScreen or printIntFile
  std::string name;                 // for messages: the display name, or the global's name

  // The stored record: the marker and the value text (null for none).
  const char* Record() const;
  // The value text without its marker, null when there is none.
  const char* Text() const;
  // Stores a session copy of the record, or clears the slot (null).
  void Store(const char* record) const;
};

// The slot of a Symbol, or of a name (an Input quantity or a global's name). False when the
// name has no slot of its own.
bool FindInputSlot(Symbol* symbol, const char* name, InputSlot& slot);
// A name read as a list of Input quantities (a matrix of names, an indexed family); false
// when it names none.
bool ResolveInputQuantityList(const char* name, const char* command, std::vector<Symbol*>& quantities);
// Message 082 (or the given number) with the name and the current names of tInitial, tFinal
// and tStep; false.
bool ReportNoInputQuantity(const char* number, const char* name);
