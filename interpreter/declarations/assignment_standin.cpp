// Stand-in for the assignment services until statement dispatch and assignment land.
#include "interpreter/declarations/assignment_standin.h"

#include <string>

#include "interpreter/arguments/expression_standin.h"
#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/session/command_files.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"
#include "mechanics/vector_quantity_assignment.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr/expr_predicates.h"

namespace {

// Fills the target with persistent copies of the cells of the matrix that the node refers to,
// taking that matrix's row and column counts. It returns false, with the target untouched, when
// the node names no matrix. The old cells and element array are freed before the new array is
// built. A source with zero cells leaves a null cell array but still sets the counts.
bool StoreMatrix(Symbol& target, const ExprNode* value) {
  const Symbol* source = GetMatrixSymbolOfNode(value);
  if (!source) return false;
  const uint64_t n = CountMatrixCells(*source);
  for (uint64_t i = 0; i < CountMatrixCells(target); ++i) FreeMatrixCell(target, i);
  if (target.value.cells) FreeMatrixElementArray(target);
  auto** cells = n ? static_cast<ExprNode**>(AllocateMemory(n * sizeof(ExprNode*), true)) : nullptr;
  for (uint64_t i = 0; i < n; ++i) cells[i] = MakePersistentExpression(source->value.cells[i]);
  SetMatrixStorage(target, cells, source->rows, source->cols);
  return true;
}

}  // namespace

// Matrix symbols take copies of the cells and are never compared with their old value. Any other
// value is shown when a display name is given, then stored only if it differs from the old one.
ExprNode* AssignSymbolValue(Symbol& symbol, ExprNode* value, const char* displayName) {
  if (!value) return nullptr;
  if (symbol.kind == kKindMatrix) {
    if (!StoreMatrix(symbol, value)) return nullptr;
    if (displayName) GetScreenSyntaxWriter().WriteMatrixAssignment(displayName, symbol, nullptr);
    ++GetLoopState().workspaceChangeCounter;
    return value;
  }
  // Kinds in this character range go through PostprocessNamedVectorQuantity, which may replace the
  // value or refuse it with null.
  if (symbol.kind >= kKindUnitVector && symbol.kind <= '\\') {
    value = PostprocessNamedVectorQuantity(value, symbol.kind, displayName);
    if (!value) return nullptr;
  }
  if (displayName) GetScreenSyntaxWriter().WriteAssignment(displayName, value, nullptr);
  const ExprNode* old = GetSymbolValue(symbol);
  // An equal value has already been shown, but the stored expression and workspaceChangeCounter
  // stay as they are.
  if (old && CompareExpressions(old, nullptr, value, nullptr) == 0) return value;
  // The old expression is freed first; valueClass is reset and the kind is recomputed from the new
  // value.
  FreeExpression(symbol.value.expr);
  symbol.value.expr = MakePersistentExpression(value);
  symbol.valueClass = 0;
  UpdateKindForAssignedValue(symbol);
  ++GetLoopState().workspaceChangeCounter;
  return value;
}

// The checks run in order. The imaginary unit is never overwritten. autoOverwrite ON or ALL agrees
// at once. An existing symbol with no value, an equal value or an empty matrix agrees without
// asking. Anything else, including a null symbol, asks. The last two parameters are ignored.
bool ConfirmRedefinition(Symbol* symbol, const char* name, const ExprNode* value, int, const char*) {
  if (symbol && IsImaginaryUnit(*symbol)) return false;
  const char* overwrite = GetSettings().autoOverwrite;
  if (overwrite == kOn || overwrite == kAll) return true;
  if (symbol) {
    bool atStake = false;
    if (symbol->kind == kKindMatrix) {
      atStake = !IsEmptyList(*symbol);
    } else if (const ExprNode* old = GetSymbolValue(*symbol)) {
      atStake = !value || CompareExpressions(old, nullptr, value, nullptr) != 0;
    }
    if (!atStake) return true;
  }
  // The given name is preferred, then the symbol's own name, else an empty text.
  const std::string shown = name ? std::string(name) : symbol ? GetSymbolName(*symbol) : std::string();
  PutConsoleText(shown + " has already been defined.  Overwrite it?  (Y/N): ");
  if (AskYesNo()) return true;
  // A No also calls StopRunFile(false) before refusing.
  StopRunFile(false);
  return false;
}

// Openers are pushed onto `open`, and each closer must match the innermost one. For "f(x]", ']'
// meets '(', so message 131 gets "]", "f(x" and the text after ']'. Only the first '=' counts:
// "a(b=1)=2" gives 1, because that '=' is inside parentheses. Empty or null text returns 0 without
// a message.
int CheckCommandSyntax(const char* text) {
  if (!text || !*text) return 0;
  std::string open;
  int result = 1;
  bool equalsSeen = false;
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (c == '(' || c == '[' || c == '{') {
      open += c;
    } else if (c == ')' || c == ']' || c == '}') {
      const char wanted = c == ')' ? '(' : c == ']' ? '[' : '{';
      if (open.empty() || open.back() != wanted) {
        const std::string closer(1, c), before(text, p);
        return PrintMessage(c == ')' ? "130" : c == ']' ? "131" : "134", {closer.c_str(), before.c_str(), p + 1});
      }
      open.pop_back();
    } else if (c == '=' && !equalsSeen) {
      equalsSeen = true;
      if (open.empty()) result = 2;
    }
  }
  // The message is chosen by the innermost opener left unclosed.
  if (!open.empty()) return PrintMessage(open.back() == '(' ? "145" : open.back() == '[' ? "146" : "147");
  return result;
}

// True means refused, after a message. The comparisons with "pi", "true" and "false" ignore letter
// case.
bool CheckAssignableName(const char* name) {
  if (!name) return false;
  if (IsImaginaryUnitName(name)) return PrintMessage("344", {name}), true;
  if (CompareNoCase(name, "pi") == 0) return PrintMessage("341", {name}), true;
  if (CompareNoCase(name, "true") == 0 || CompareNoCase(name, "false") == 0) return PrintMessage("340", {name}), true;
  return false;
}

bool AssignDeclarationValue(Symbol& symbol, char* valueText, const char* unitsText, const char* keyword) {
  if (!valueText || !*valueText) return PrintMessage("180", {"", keyword}), false;
  // A number for a constant, and any value with units, is the quantity's Input value.
  const bool number = TextToDouble(valueText) != kNotANumberMarker;
  if (unitsText || (number && IsConstantKind(symbol.kind))) {
    UnitExponents exponents{};
    // A unit expression that parses to 0.0 is taken as invalid.
    if (unitsText && ParseUnitExpression(GetActiveUnitSystem(), unitsText, exponents) == 0.0) {
      return PrintMessage("180", {unitsText, keyword}), false;
    }
    // The value text is stored with an "A" in front.
    SetSymbolInputValueText(symbol, (std::string("A") + valueText).c_str());
    SetSymbolUnitsText(symbol, unitsText);
    return true;
  }
  // The guard spans the evaluation. The result outlives it because AssignSymbolValue stores a
  // persistent copy.
  const NodeArenaMarkGuard mark;
  char kind = 0;
  ExprNode* value = EvaluateExpressionText(valueText, false, true, &kind, 'M', 0);
  if (!value) return PrintMessage("180", {valueText, keyword}), false;
  // With no display name, the assignment is stored without being shown.
  return AssignSymbolValue(symbol, value, nullptr) != nullptr;
}
