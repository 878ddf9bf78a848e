/*
 * Stores, looks up and converts the Input values of quantities. AssignInputValue finds the
 * quantity's Input slot, or reads the name as a list of quantities when there is none. It keeps
 * the value as a record led by kInputValueMarker, asks or notes before overwriting according to
 * the mode and autoOverwrite, and then stores the units on the Symbol. GetInputValueText returns a
 * stored text, or else a default, a console prompt or a note 267. The notes and prompts of one run
 * share a starting newline and a count in the Input state, which FinishMissingInputNotes, reached
 * by passing neither symbol nor name, closes with message 265. The numeric readers turn that text
 * into a number, either converting it by the units factor or reporting 272 when a conversion is
 * needed but not allowed.
 */
#include "interpreter/input/input_values.h"

#include <cstring>
#include <string>
#include <vector>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/input/input_defaults.h"
#include "interpreter/input/input_slots.h"
#include "interpreter/input/input_state.h"
#include "interpreter/input/input_units.h"
#include "interpreter/input/input_value_parse.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Room for one line typed at an Input prompt.
constexpr size_t kPromptLineLimit = 500;
// A units text equal to this word, in any case, counts as no units when units are compared.
constexpr char kNoUnitsWord[] = "UNITS";

bool SameUnitsText(const char* a, const char* b) {
  // Null, empty and "UNITS" all count as none. So null and "units" are the same, "kg" and "KG" are
  // the same, and "kg" and null differ.
  const bool noneA = !a || !*a || CompareNoCase(a, kNoUnitsWord) == 0;
  const bool noneB = !b || !*b || CompareNoCase(b, kNoUnitsWord) == 0;
  if (noneA || noneB) return noneA == noneB;
  return CompareNoCase(a, b) == 0;
}

bool IsDimensionless(const char* units) {
  UnitExponents exponents{};
  // A text that does not convert, with factor 0, is never dimensionless.
  if (ParseUnitExpression(GetActiveUnitSystem(), units, exponents) == 0.0) return false;
  for (double e : exponents) {
    if (e != 0.0) return false;
  }
  return true;
}

}  // namespace

void StoreQuantityUnitsText(Symbol& symbol, const char* name, const char* units, InputAssignMode mode) {
  // An empty text is stored as no units.
  if (units && !*units) units = nullptr;
  const char* old = symbol.unitsText;
  // Only replacing or removing non-empty units leads to a note or a question; first units, and the
  // same units in any case, are stored quietly.
  if (old && *old && mode != InputAssignMode::kSilent && (!units || CompareNoCase(old, units) != 0)) {
    // Under kNote, or with autoOverwrite not off, note 170 is given and the units are replaced;
    // otherwise message 163 asks, and a No keeps the old units.
    if (mode == InputAssignMode::kNote || GetSettings().autoOverwrite != kOff) {
      PrintMessage("170", {name});
    } else {
      PrintMessage("163", {name});
      if (!AskYesNo()) return;
    }
  }
  SetSymbolUnitsText(symbol, units);
}

namespace {

// The newline that sets the notes and prompts of a run apart from what came before.
void StartPromptRun() {
  InputState& state = GetInputState();
  // This happens once per run: FinishMissingInputNotes clears the flag, so the next run starts
  // with its own newline.
  if (state.promptRunStarted) return;
  state.promptRunStarted = true;
  PutConsoleText("\n");
}

// Gives a char text from a std::string through CopyStringToArena, for results that must not point
// into a local string.
const char* CopyToCommandArena(const std::string& text) { return CopyStringToArena(text.c_str()); }

// Asks for the value at the console until a line reads as a value; an empty line and the end
// of input take the default.
const char* PromptForInputValue(const InputSlot& slot, const char* defaultText, const char** unitsOut,
                                InputTextMode mode) {
  // With no default, the prompt offers "0.0", which is also what an empty answer or the end of
  // input gives.
  const char* shown = defaultText ? defaultText : "0.0";
  StartPromptRun();
  for (;;) {
    // Message 275 is used for a prompt that always asks and 274 for a missing value; both show the
    // default.
    PrintMessage(mode == InputTextMode::kPromptAlways ? "275" : "274", {slot.name.c_str(), shown});
    std::string line;
    // At the end of input the default is echoed as if it were typed, then returned.
    if (!ReadConsoleAnswer(line, kPromptLineLimit + 1)) {
      PutConsoleText(shown);
      PutConsoleText("\n");
      return shown;
    }
    // The typed line lives with the command, like every text it is cut from.
    const size_t capacity = line.size() + 2;
    // NormalizeCommandLine is given the buffer's capacity, one byte more than the copied line with
    // its terminator.
    char* text = static_cast<char*>(AllocateTemporaryBytes(capacity));
    std::memcpy(text, line.c_str(), line.size() + 1);
    // A line that fails normalization or becomes empty takes the default, with no echo.
    if (!NormalizeCommandLine(text, capacity) || !*text) return shown;
    ParsedInputValue parsed;
    // A refused line has already had its message, and the prompt is repeated.
    if (!ParseInputValueText(slot.name.c_str(), slot.symbol, text, parsed)) continue;
    if (unitsOut) *unitsOut = parsed.units;
    // Units typed at a missing-value prompt become the quantity's own units and are recorded in
    // promptedUnits; at an always-asking prompt they are only handed back.
    if (parsed.units && mode != InputTextMode::kPromptAlways && slot.symbol) {
      SetSymbolUnitsText(*slot.symbol, parsed.units);
      *AppendElement<const char*>(GetInputState().promptedUnits) = slot.symbol->unitsText;
    }
    // The value text is copied out, while unitsOut points into the temporary line.
    return CopyToCommandArena(parsed.valueText);
  }
}

bool AssignToList(const char* name, const char* valueText, const char* unitsText, InputAssignMode mode) {
  std::vector<Symbol*> quantities;
  // A name with no slot of its own is read as a list of quantities; finding none gives message
  // 082.
  if (!ResolveInputQuantityList(name, kInput, quantities)) return ReportNoInputQuantity("082", name);
  bool any = false;
  // Each quantity gets the same value and units, and the result is true when at least one of them
  // accepted them.
  for (Symbol* quantity : quantities) {
    if (AssignInputValue(quantity, nullptr, valueText, unitsText, mode)) any = true;
  }
  return any;
}

}  // namespace

bool AssignInputValue(Symbol* symbol, const char* name, const char* valueText, const char* unitsText,
                      InputAssignMode mode) {
  // Empty units count as none, both for the comparison below and for StoreQuantityUnitsText.
  if (unitsText && !*unitsText) unitsText = nullptr;
  InputSlot slot;
  if (!FindInputSlot(symbol, name, slot)) return AssignToList(name, valueText, unitsText, mode);
  const char* displayName = slot.name.c_str();
  // Notes 482 and 483 only say that the quantity, or the primitive of its derivative chain,
  // already has a value; the Input value is still stored.
  if (slot.symbol && valueText) {
    if (SymbolHasValue(*slot.symbol)) {
      PrintMessage("482", {displayName});
    } else if (Symbol* primitive = FindDerivativeChainPrimitive(*slot.symbol);
               primitive && primitive != slot.symbol && SymbolHasValue(*primitive)) {
      const std::string primitiveName = GetSymbolName(*primitive);
      PrintMessage("483", {displayName, primitiveName.c_str()});
    }
  }
  // The record is the marker followed by the value text; a null valueText clears the slot.
  std::string record;
  if (valueText) {
    record += kInputValueMarker;
    record += valueText;
  }
  // Units take part in the comparison only for a Symbol outside UNITS assignments, since only then
  // are they stored below.
  const bool unitsKept = slot.symbol && !AreUnitsAssignmentsInForce();
  const char* old = slot.Record();
  bool changed = false;
  // An empty slot never counts as changed, so a first value is stored without a question, while
  // clearing a filled slot always counts as a change.
  if (old && *old) {
    changed = !valueText || CompareNoCase(old, record.c_str()) != 0 ||
              (unitsKept && !SameUnitsText(slot.symbol->unitsText, unitsText));
  }
  const bool overwriteOff = GetSettings().autoOverwrite == kOff;
  bool confirmed = false;
  // Asking happens only under kAsk with autoOverwrite off, and a No returns true with the value
  // and units left as they were.
  if (changed && mode == InputAssignMode::kAsk && overwriteOff) {
    PrintMessage("162", {displayName});
    if (!AskYesNo()) return true;
    // Message 699 echoes the new value and units, with a blank standing for no units.
    PrintMessage("699", {displayName, valueText ? valueText : "", unitsText ? unitsText : " "});
    confirmed = true;
  } else if (changed && mode == InputAssignMode::kNote && overwriteOff && valueText) {
    PrintMessage("164", {displayName});
  }
  slot.Store(valueText ? record.c_str() : nullptr);
  // Under UNITS assignments the value is stored but the units are left alone.
  if (AreUnitsAssignmentsInForce()) return true;
  if (slot.symbol && slot.symbol != GetBuiltinSymbols().relError) {
    // The answer to the question above already covered the units shown with the value.
    InputAssignMode unitsMode = mode;
    // Units are stored silently when the value is cleared, in kSilent mode, or after the question
    // was answered yes.
    if (!valueText || mode == InputAssignMode::kSilent || confirmed) unitsMode = InputAssignMode::kSilent;
    StoreQuantityUnitsText(*slot.symbol, displayName, unitsText, unitsMode);
  } else if (unitsText && !IsDimensionless(unitsText)) {
    PrintMessage("523", {displayName});
  }
  return true;
}

bool AssignInputNumber(Symbol& symbol, double number, const char* unitsText, InputAssignMode mode) {
  // The number is formatted at full precision and checked like a typed value, including the sign
  // of tStep, before it is stored as text.
  const std::string text = GetScreenSyntaxWriter().FormatNumber(number, false, true);
  if (!CheckQuantityNumber(symbol, number, text.c_str())) return false;
  return AssignInputValue(&symbol, nullptr, text.c_str(), unitsText, mode);
}

const char* GetInputValueTextOfQuantity(const Symbol* symbol, const char* name) {
  InputSlot slot;
  // Null when no slot is found; otherwise the slot's text, which may itself be null.
  if (!FindInputSlot(const_cast<Symbol*>(symbol), name, slot)) return nullptr;
  return slot.Text();
}

const char* GetInputValueText(Symbol* symbol, const char* name, const char* defaultText, InputTextMode mode,
                              const char** unitsOut, const char* defaultUnits) {
  // Passing neither symbol nor name ends a run: the missing-value notes are closed and null is
  // returned.
  if (!symbol && !name) {
    FinishMissingInputNotes();
    return nullptr;
  }
  if (unitsOut) *unitsOut = nullptr;
  InputSlot slot;
  if (!FindInputSlot(symbol, name, slot)) return nullptr;
  const char* stored = slot.Text();
  // A stored value is returned in every mode but kPromptAlways, which asks even then and offers
  // the stored value as the default.
  if (stored && mode != InputTextMode::kPromptAlways) {
    // The units include the fallback time unit that the time parameters get.
    if (unitsOut) *unitsOut = GetQuantityUnitsText(slot.symbol, nullptr, true);
    return stored;
  }
  if (!defaultText) {
    // When no default is given, the integration parameters supply their own; a Symbol is looked up
    // by itself and any other slot by its name.
    const std::string integration = GetIntegrationDefaultText(slot.symbol, slot.symbol ? nullptr : slot.name.c_str());
    if (!integration.empty()) defaultText = CopyToCommandArena(integration);
  }
  if (mode == InputTextMode::kPromptAlways) {
    return PromptForInputValue(slot, stored ? stored : defaultText, unitsOut, mode);
  }
  // kPromptMissing asks only outside the legacy dialect; inside it, the call falls through to the
  // note below.
  if (mode == InputTextMode::kPromptMissing && !GetSettings().legacyDefaults) {
    return PromptForInputValue(slot, defaultText, unitsOut, mode);
  }
  // Other non-default modes use the default with note 267, counted for the closing message 265;
  // kDefault uses the default silently.
  if (mode != InputTextMode::kDefault && defaultText) {
    StartPromptRun();
    PrintMessage("267", {slot.name.c_str(), defaultText});
    ++GetInputState().missingInputNotes;
  }
  // Default units are handed out only together with a default text; without one the result is
  // null.
  if (unitsOut && defaultText) *unitsOut = defaultUnits;
  return defaultText;
}

void FinishMissingInputNotes() {
  InputState& state = GetInputState();
  // Message 265 is given only when at least one 267 note was counted since the last close.
  if (state.missingInputNotes > 0) PrintMessage("265", {kInput});
  state.missingInputNotes = 0;
  state.promptRunStarted = false;
}

double GetInputNumericValue(Symbol* symbol, const char* name, const char* defaultText, InputTextMode mode,
                            const char** unitsOut, double* factorOut, bool applyFactor, bool report) {
  // The factor stays 0 unless a conversion is found, including on every early return.
  if (factorOut) *factorOut = 0.0;
  const char* units = nullptr;
  const char* text = GetInputValueText(symbol, name, defaultText, mode, &units, nullptr);
  if (unitsOut) *unitsOut = units;
  if (!text || !*text) return kNoInputValueMarker;
  const double number = TextToDouble(text);
  // The text must be a plain number; an expression stored as the value gives the marker here.
  if (number == kNotANumberMarker) return kNoInputValueMarker;
  if (!units || !*units) return number;
  const UnitsConversion conversion = ConvertUnitsText(units, true);
  const std::string displayName = symbol ? GetSymbolName(*symbol) : std::string(name ? name : "");
  if (conversion.unreadable) {
    // A number in unknown units is no number in the unit system.
    PrintMessage("462", {displayName.c_str()});
    return kNoInputValueMarker;
  }
  const double factor = conversion.factor;
  if (factorOut) *factorOut = factor;
  // Factors 0 and 1 need no conversion, so the number is returned as stored, with or without
  // report.
  if (factor == 0.0 || factor == 1.0) return number;
  // Without report the caller chooses: 500 with factor 0.001 gives 0.5 with applyFactor and 500
  // without.
  if (!report) return applyFactor ? number * factor : number;
  // With report, a value that needs conversion is refused as a plain number: message 272 is given
  // and the marker returned.
  ReportInputConversion(displayName.c_str(), units, number, factor);
  return kNoInputValueMarker;
}

double GetQuantityInputNumber(Symbol& symbol, bool applyFactor, bool report) {
  // No stored value gives kNotANumberMarker, which differs from the kNoInputValueMarker given for
  // a value that cannot be read.
  if (!GetInputValueTextOfQuantity(&symbol, nullptr)) return kNotANumberMarker;
  return GetInputNumericValue(&symbol, nullptr, "0.0", InputTextMode::kNoteDefault, nullptr, nullptr, applyFactor,
                              report);
}

double GetRelErrorInputValue() {
  Symbol* relError = GetBuiltinSymbols().relError;
  const double value =
      GetInputNumericValue(relError, nullptr, nullptr, InputTextMode::kDefault, nullptr, nullptr, true, false);
  // The default text is used whenever relError has no numeric Input value, which includes units
  // that cannot be read.
  if (value != kNoInputValueMarker) return value;
  return TextToDouble(GetDefaultRelErrorText().c_str());
}

bool HaveSameInputValueAndUnits(const Symbol& a, const Symbol& b) {
  const char* textA = GetInputValueTextOfQuantity(&a, nullptr);
  const char* textB = GetInputValueTextOfQuantity(&b, nullptr);
  // Both quantities must have a value and their texts must match in any case; units are compared
  // under the rules of SameUnitsText.
  if (!textA || !textB || CompareNoCase(textA, textB) != 0) return false;
  return SameUnitsText(a.unitsText, b.unitsText);
}

Symbol* GetInputValuesOfMatrix(const Symbol& quantities, const char*** unitsOut, Symbol** factorsOut,
                               InputTextMode mode) {
  const uint64_t cells = CountMatrixCells(quantities);
  Symbol* values = NewMatrix(quantities.rows, quantities.cols);
  Symbol* factors = NewMatrix(quantities.rows, quantities.cols);
  // The units texts of all cells are kept in temporary memory and handed out only on success.
  auto** units = static_cast<const char**>(AllocateTemporaryBytes(cells * sizeof(const char*)));
  for (uint64_t i = 0; i < cells; ++i) {
    Symbol* quantity = GetMatrixCellSymbol(quantities, i);
    // A cell with no quantity, or one with no numeric Input value, stops the whole matrix with
    // message 178 or 721.
    if (!quantity) {
      PrintMessage("178", {kInput});
      return nullptr;
    }
    double factor = 0.0;
    // Values are read unconverted and unreported, and each cell's factor goes into the factors
    // matrix for the caller to apply.
    const double value = GetInputNumericValue(quantity, nullptr, nullptr, mode, &units[i], &factor, false, false);
    if (value == kNoInputValueMarker) {
      const std::string name = GetSymbolName(*quantity);
      PrintMessage("721", {name.c_str()});
      return nullptr;
    }
    // Zero values and zero factors share the zero node; all others get new number nodes.
    values->value.cells[i] = value == 0.0 ? GetZeroNode() : MakeNumberNode(value);
    factors->value.cells[i] = factor == 0.0 ? GetZeroNode() : MakeNumberNode(factor);
  }
  if (unitsOut) *unitsOut = units;
  if (factorsOut) *factorsOut = factors;
  return values;
}

ExprNode* EvaluateInputFunction(const char* name, int mode) {
  if (!name || !*name) return nullptr;
  InputSlot slot;
  // A name with an Input value of its own evaluates that text; otherwise the name itself is
  // evaluated as an expression and the Input values of its quantities are substituted.
  const char* text = FindInputSlot(nullptr, name, slot) ? slot.Text() : nullptr;
  if (!text) {
    // Without an Input value of its own the name is an expression of quantities that have.
    std::vector<char> copy(name, name + std::strlen(name) + 1);
    char kind = 0;
    ExprNode* value = EvaluateExpressionText(copy.data(), false, true, &kind, kTypeScalar, ReportMode::kFull);
    if (value) {
      // Mode 0 substitutes values as typed, mode 1 converted, and any other mode only where
      // needed.
      value = SubstituteSymbolValues(value,
                                     mode == 0   ? SubstitutionMode::kInputAsTyped
                                     : mode == 1 ? SubstitutionMode::kInputConverted
                                                 : SubstitutionMode::kInputWhereNeeded,
                                     nullptr, nullptr);
    }
    // Message 297 is given when the expression cannot be read or substituted.
    if (!value) PrintMessage("297", {name});
    return value;
  }
  std::vector<char> copy(text, text + std::strlen(text) + 1);
  char kind = 0;
  ExprNode* value = EvaluateExpressionText(copy.data(), false, true, &kind, kTypeScalar, ReportMode::kFull);
  // A zero value needs no conversion, and mode 0 wants the value as typed.
  if (!value || IsZeroExpression(value) || mode == 0) return value;
  const char* units = GetQuantityUnitsText(slot.symbol, nullptr, true);
  // Units are found with the time fallback; no units give factor 0.
  const UnitsConversion conversion = ConvertUnitsText(units ? units : "", true);
  if (conversion.unreadable) {
    PrintMessage("462", {slot.name.c_str()});
    return nullptr;
  }
  if (mode == 1) {
    const bool convert = conversion.factor != 0.0 && conversion.factor != 1.0;
    // A single number node is scaled directly when the factor is neither 0 nor 1, so 2 with factor
    // 1000 gives 2000; anything else goes through ScaleByUnitsFactor.
    if (convert && !value->next && value->kind == kNodeNumber) return MakeNumberNode(value->Number() * conversion.factor);
    return ScaleByUnitsFactor(value, conversion.factor, false);
  }
  // Other modes accept the value only when no conversion is needed; otherwise message 272 is given
  // and null returned, as with report in GetInputNumericValue.
  if (conversion.factor == 0.0 || conversion.factor == 1.0) return value;
  ReportInputConversion(slot.name.c_str(), units, TextToDouble(text), conversion.factor);
  return nullptr;
}
