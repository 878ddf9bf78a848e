/*
 * Prints the Input and UNITS listings row by row. ListInputAssignments walks the quantities, then
 * the built-in integration parameters, then the two print-interval globals, and hands each one to
 * PrintInputAssignmentRow. That function finds the item's slot through FindInputSlot and prints
 * nothing when the slot has no value text. ListUnitsAssignments lists only while UNITS assignments
 * are in force and otherwise reports message 027. Rows go to the console through WrapText, or,
 * when a single row is asked for, as a response comment of the screen syntax writer.
 */
#include "interpreter/input/input_listing.h"

#include <string>

#include "interpreter/console/console_output.h"
#include "interpreter/input/input_defaults.h"
#include "interpreter/input/input_slots.h"
#include "interpreter/input/input_state.h"
#include "interpreter/input/input_units.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/symbols/symbol_walks.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/screen_syntax_writer.h"

namespace {

// Width of the name and value columns; longer text is never cut, so the next column simply starts
// later.
constexpr size_t kListingColumn = 24;

// Left-aligned in a field of the listing's width, like "%-24s".
std::string Field(const std::string& text) {
  // For example "tStep" (5 characters) gets 19 blanks appended, while a 30-character name is kept
  // whole with no padding.
  std::string field = text;
  if (field.size() < kListingColumn) field.append(kListingColumn - field.size(), ' ');
  return field;
}

// The console path wraps the text; the other path writes it as a response comment, which is how a
// single row can be echoed outside a listing.
void PrintListingText(const std::string& text, bool toConsole) {
  if (toConsole) {
    WrapText(text.c_str(), true);
  } else {
    GetScreenSyntaxWriter().WriteResponseComment(text.c_str(), nullptr);
  }
}

// A row is printed for every quantity passed, even one with no units text: it then shows only the
// padded name.
void PrintUnitsRow(const Symbol& quantity) {
  const char* units = quantity.unitsText;
  const std::string row = " " + Field(GetSymbolName(quantity)) + " " + (units ? units : "") + "\n";
  PrintListingText(row, true);
}

}  // namespace

void PrintInputAssignmentRow(const Symbol* symbol, const char* name, bool toConsole) {
  InputSlot slot;
  // The const_cast only meets FindInputSlot's signature; here the slot is just read. A null symbol
  // with a name reaches the print-interval globals or an Input quantity by name.
  if (!FindInputSlot(const_cast<Symbol*>(symbol), name, slot)) return;
  const char* text = slot.Text();
  // No record, an empty record or a bare marker gives no row, so items without an Input value drop
  // out of the listing.
  if (!text) return;
  std::string value = text;
  // Non-negative numbers line up their digits with those of negative ones.
  const double number = TextToDouble(text);
  // Only text that reads as a number of 0 or more gets the blank: "2.5" becomes " 2.5" and lines
  // up with "-2.5", while non-numeric text is left as typed.
  if (number != kNotANumberMarker && number >= 0.0) value.insert(value.begin(), ' ');
  // Under UNITS assignments the units column is left out. Otherwise the fallback lets time
  // quantities show the unit system's time unit.
  const char* units = AreUnitsAssignmentsInForce() ? nullptr : GetQuantityUnitsText(slot.symbol, nullptr, true);
  std::string row = " " + Field(slot.name) + " ";
  // The value is padded to the column only when units follow it, so rows without units carry no
  // trailing blanks.
  row += units && *units ? Field(value) + " " + units : value;
  row += "\n";
  PrintListingText(row, toConsole);
}

void ListInputAssignments() {
  WrapText(nullptr, false);
  WrapText(" \n", true);
  WrapText("INPUT has been assigned as follows:\n", true);
  ForEachQuantitySymbol([](Symbol& quantity) { PrintInputAssignmentRow(&quantity, nullptr, true); });
  const BuiltinSymbols& b = GetBuiltinSymbols();
  // relError is listed here but not in the UNITS listing below; a parameter whose Symbol is null
  // is skipped.
  for (const Symbol* parameter : {b.tInitial, b.tFinal, b.tStep, b.absError, b.relError}) {
    if (parameter) PrintInputAssignmentRow(parameter, nullptr, true);
  }
  // The print-interval values have no Symbol, so they are looked up by name.
  PrintInputAssignmentRow(nullptr, kPrintIntScreen, true);
  PrintInputAssignmentRow(nullptr, kPrintIntFile, true);
}

bool ListUnitsAssignments() {
  // Returns false straight after message 027 and prints no heading or rows.
  if (!AreUnitsAssignmentsInForce()) {
    PrintMessage("027", {"UNITS"});
    return false;
  }
  WrapText(nullptr, false);
  WrapText("\n UNITS have been assigned as follows:\n", true);
  ForEachQuantitySymbol([](Symbol& quantity) { PrintUnitsRow(quantity); });
  const BuiltinSymbols& b = GetBuiltinSymbols();
  for (const Symbol* parameter : {b.tInitial, b.tFinal, b.tStep, b.absError}) {
    if (parameter) PrintUnitsRow(*parameter);
  }
  return true;
}
