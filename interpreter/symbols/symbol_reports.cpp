/*
 * Prints the notices about Symbols, each as a numbered message carrying the Symbol's display name;
 * the tests decide which number is printed and, for some notices, whether anything is printed.
 * Lasting state sits outside this code. The symbol table records the command number of the last
 * 827 and 828 notes, along with a pause that halves after each note. A Symbol's warnedOnce flag
 * limits message 014 to one per Symbol.
 */
#include "interpreter/symbols/symbol_reports.h"

#include <string>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "interpreter/platform/sleep.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/definition_cycles.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"

namespace {
void ReportName(const char* number, const Symbol& symbol) {
  const std::string name = GetSymbolName(symbol);
  PrintMessage(number, {name.c_str()});
}
}  // namespace

char* CopySymbolName(const Symbol& symbol, char* buffer, size_t size) {
  if (!buffer || size == 0) return buffer;
  CopyStringBounded(buffer, GetSymbolName(symbol).c_str(), size - 1);
  return buffer;
}

void ReportSymbolHasValue(const Symbol& symbol) {
  if (symbol.kind != kKindMatrix) {
    ReportName("085", symbol);
    return;
  }
  for (uint64_t i = 0; i < CountMatrixCells(symbol); ++i) {
    const Symbol* cell = GetMatrixCellSymbol(symbol, i);
    if (cell && SymbolHasValue(*cell)) ReportName("085", *cell);
  }
}

// A cycle of fewer than two Symbols falls back to 093. Example: the cycle {a, b, c} gives "a uses
// b, b uses c, and c uses a", with the modulo wrapping the last back to the first.
void ReportRecursiveDefinition(const Symbol& symbol) {
  const std::vector<const Symbol*> cycle = FindDefinitionCycle(symbol);
  if (cycle.size() < 2) {
    ReportName("093", symbol);
    return;
  }
  // Through other quantities: each one's use of the next, in the user's names.
  std::string uses;
  for (size_t i = 0; i < cycle.size(); ++i) {
    const Symbol& next = *cycle[(i + 1) % cycle.size()];
    if (i > 0) uses += i + 1 == cycle.size() ? ", and " : ", ";
    uses += GetSymbolName(*cycle[i]) + " uses " + GetSymbolName(next);
  }
  const std::string name = GetSymbolName(symbol);
  PrintMessage("693", {name.c_str(), uses.c_str()});
}
void ReportSymbolNotice292(const Symbol& symbol) { ReportName("292", symbol); }
void ReportMissingDerivative(const Symbol& symbol) { ReportName("300", symbol); }

// The optional newline comes first. Then 720 is printed when the Symbol has a value or appears in
// list, 719 for the independent variable, and 721 otherwise.
void ReportMissingNumericValue(const Symbol& symbol, const Symbol* list, bool newlineFirst) {
  if (newlineFirst) PrintLiteralMessage("\n");
  if (SymbolHasValue(symbol) || (list && FindSymbolIndexInMatrix(symbol, *list))) {
    ReportName("720", symbol);
  } else if (IsIndependentVariableSymbol(symbol)) {
    ReportName("719", symbol);
  } else {
    ReportName("721", symbol);
  }
}

void ReportQuantityObjectTypes(char kind) {
  constexpr char kPoint[] = "PointOrParticle";
  constexpr char kFrame[] = "FrameOrBody";
  switch (kind) {
    case 'O': PrintMessage("700", {"Position", kPoint, kPoint}); break;
    case 'U': PrintMessage("700", {"Force", kPoint, kPoint}); break;
    case 'P': PrintMessage("700", {"AngularVelocity", kFrame, kFrame}); break;
    case 'R': PrintMessage("700", {"AngularAcceleration", kFrame, kFrame}); break;
    case 'W': PrintMessage("700", {"Torque", kFrame, kFrame}); break;
    case 'Q': PrintMessage("700", {"Velocity", kFrame, kPoint}); break;
    case 'S': PrintMessage("700", {"Acceleration", kFrame, kPoint}); break;
    case 'T': PrintMessage("701", {"Force", kPoint}); break;
    case 'V': PrintMessage("701", {"Torque", kFrame}); break;
    case 'Y': PrintMessage("702", {"Inertia", "MassiveObject", kPoint}); break;
    default: break;
  }
}

// Example: q' counts when q is listed in the dynamic system's coordinates.
bool IsSpeedLevelSymbol(const Symbol& symbol) {
  if (IsGeneralizedSpeedKind(symbol.kind)) return true;
  const Symbol* integral = GetIntegralSymbol(symbol);
  return integral && FindSymbolIndexInMatrix(*integral, GetDynamicSystem().coordinates) != 0;
}

// Prints 014 at most once per derivative, and only for an unassigned 'F' Symbol. A speed-level
// name without an apostrophe has no integral, so only generalized speed kinds pass the second
// test. warnedOnce is set before printing, so later calls return early.
void WarnUnassignedVariableDerivative(Symbol& derivative, const Symbol& speedLevel) {
  if (derivative.kind != kKindVariableDt || SymbolHasValue(derivative) || derivative.warnedOnce) return;
  if (GetSymbolName(speedLevel).find('\'') != std::string::npos || !IsSpeedLevelSymbol(speedLevel)) return;
  derivative.warnedOnce = 1;
  ReportName("014", derivative);
}

// Only modes 8 and 9 note anything. A valueless Symbol that has a derivative gets 827 in either
// mode; otherwise mode 9 gives 828. Each number prints at most once per command. Every printed
// note sleeps for the table's pause and then halves it, so a pause of 1000 ms becomes 500 for the
// next note.
void NoteInputValueSubstitution(const Symbol& symbol, int substitutionMode) {
  if (substitutionMode != 8 && substitutionMode != 9) return;
  SymbolTable& table = GetSymbolTable();
  const uint32_t command = GetLoopState().commandNumber;
  const char* number = nullptr;
  if (!SymbolHasValue(symbol) && GetDerivativeSymbol(symbol)) {
    if (table.inputValueNote827Command == command) return;
    table.inputValueNote827Command = command;
    number = "827";
  } else if (substitutionMode == 9) {
    if (table.inputValueNote828Command == command) return;
    table.inputValueNote828Command = command;
    number = "828";
  } else {
    return;
  }
  ReportName(number, symbol);
  SleepMilliseconds(table.inputValueNotePauseMs);
  table.inputValueNotePauseMs /= 2;
}

// Prints only when automatic differentiation is off, every Symbol is differentiable and fewer than
// half of the listed Symbols have values. Example: with 5 listed and 2 valued, 4 is less than 5,
// so 299 is printed.
void NoteSolveWithoutDerivatives(const char* commandText, const Symbol& list, bool allDifferentiable) {
  if (GetSettings().autoDifferentiate != kOff || !allDifferentiable) return;
  const uint64_t n = CountMatrixCells(list);
  uint64_t withValue = 0;
  for (uint64_t i = 0; i < n; ++i) {
    const Symbol* s = GetMatrixCellSymbol(list, i);
    if (s && SymbolHasValue(*s)) ++withValue;
  }
  if (n == 0 || 2 * withValue >= n) return;
  // The first name goes into 299 itself. Later names follow as unnumbered pieces preceded by a
  // comma, and cells without a Symbol are skipped. A fixed two-second pause sits between the two
  // closing newlines.
  const Symbol* first = GetMatrixCellSymbol(list, 0);
  const std::string firstName = first ? GetSymbolName(*first) : std::string();
  PrintMessage("299", {commandText ? commandText : "", firstName.c_str()});
  for (uint64_t i = 1; i < n; ++i) {
    const Symbol* s = GetMatrixCellSymbol(list, i);
    if (!s) continue;
    const std::string next = ", " + GetSymbolName(*s);
    PrintMessage(nullptr, {next.c_str()});
  }
  PrintLiteralMessage("\n");
  SleepMilliseconds(2000);
  PrintLiteralMessage("\n");
}
