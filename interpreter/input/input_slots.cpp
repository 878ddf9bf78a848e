/*
 * Locates, reads and writes the place an Input value is kept. FindInputSlot fills an InputSlot
 * with either a quantity Symbol or a pointer to one of the two print-interval slots in InputState.
 * Record, Text and Store then act on whichever is set, with the Symbol taking precedence.
 * ResolveInputQuantityList expands a name into quantities by quietly parsing it as an assignment
 * list. ReportNoInputQuantity prints the error naming the current time-parameter names.
 */
#include "interpreter/input/input_slots.h"

#include <cstring>
#include <vector>

#include "interpreter/arguments/assignment_list.h"
#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/input/input_defaults.h"
#include "interpreter/input/input_state.h"
#include "interpreter/input/input_values.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"

const char* InputSlot::Record() const {
  // A Symbol wins over a global pointer; with neither set the record is null.
  if (symbol) return symbol->inputValueText;
  return global ? *global : nullptr;
}

const char* InputSlot::Text() const {
  const char* record = Record();
  if (!record || !*record) return nullptr;
  // The leading kInputValueMarker is stripped: marker plus "5" gives "5", and a marker with
  // nothing after it gives null.
  const char* text = *record == kInputValueMarker ? record + 1 : record;
  return *text ? text : nullptr;
}

void InputSlot::Store(const char* record) const {
  if (symbol) {
    // A quantity's record goes through SetSymbolInputValueText; a global slot instead receives a
    // SaveString copy, so the caller's buffer need not outlive the call.
    SetSymbolInputValueText(*symbol, record);
  } else if (global) {
    *global = SaveString(record);
  }
}

bool FindInputSlot(Symbol* symbol, const char* name, InputSlot& slot) {
  // Reset first, so a false return leaves both pointers null and the name empty.
  slot = InputSlot{};
  if (!symbol && name) {
    if (const char* global = GetPrintIntervalName(name)) {
      InputState& state = GetInputState();
      // GetPrintIntervalName returns the constant arrays themselves, so a pointer comparison picks
      // the slot, and any spelling of case is stored under the canonical name.
      slot.global = global == kPrintIntScreen ? &state.printIntScreenSlot : &state.printIntFileSlot;
      slot.name = global;
      return true;
    }
    // A Symbol passed in directly skips the print-interval check; only names are tried against the
    // two globals first.
    symbol = FindInputQuantity(name);
  }
  if (!symbol) return false;
  slot.symbol = symbol;
  slot.name = GetSymbolName(*symbol);
  return true;
}

bool ResolveInputQuantityList(const char* name, const char* command, std::vector<Symbol*>& quantities) {
  quantities.clear();
  // Null, empty or syntactically bad text fails before any parsing.
  if (!name || !*name || CheckCommandSyntax(name) == 0) return false;
  // The parser receives a private writable copy including the terminator, never the caller's const
  // text.
  std::vector<char> text(name, name + std::strlen(name) + 1);
  Symbol* names = nullptr;
  {
    // A name that is no list is reported once, by the caller, as no Input quantity.
    QuietMessagesScope quiet;
    AssignmentLists lists;
    // Parsed inside the quiet scope so that its messages are suppressed, while any message after
    // the scope is printed normally.
    names = ParseAssignmentList(command, text.data(), 1, AssignmentListRequest{}, &lists);
  }
  if (!names) return false;
  // Cells whose Input role is 0 are dropped silently; the result is true only if at least one
  // quantity remains.
  for (uint64_t i = 0; i < CountMatrixCells(*names); ++i) {
    Symbol* cell = GetMatrixCellSymbol(*names, i);
    if (cell && GetInputRole(*cell) != 0) quantities.push_back(cell);
  }
  return !quantities.empty();
}

bool ReportNoInputQuantity(const char* number, const char* name) {
  const BuiltinSymbols& b = GetBuiltinSymbols();
  // Generic names stand in the message when a built-in Symbol is missing.
  const std::string initial = b.tInitial ? GetSymbolName(*b.tInitial) : "tInitial";
  const std::string final = b.tFinal ? GetSymbolName(*b.tFinal) : "tFinal";
  const std::string step = b.tStep ? GetSymbolName(*b.tStep) : "tStep";
  PrintMessage(number, {name, initial.c_str(), final.c_str(), step.c_str()});
  // Always false, so a caller can return this call's result directly.
  return false;
}
