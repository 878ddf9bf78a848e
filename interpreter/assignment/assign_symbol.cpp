#include "interpreter/assignment/assign_symbol.h"

#include <string>

#include "interpreter/assignment/assignment_checks.h"
#include "interpreter/assignment/assignment_state.h"
#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/declarations/declare.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/session/command_files.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "symbolic/calculus/assignment_series.h"
#include "symbolic/calculus/partial_derivative_store.h"
#include "interpreter/symbols/symbol_table.h"
#include "mechanics/objects/vector_quantity_assignment.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/writer/unnamed_reference.h"

namespace {

bool SameExpression(const ExprNode* a, const ExprNode* b) {
  return a && b && CompareExpressions(a, nullptr, b, nullptr) == 0;
}

bool AutoOverwriteOn() {
  const char* overwrite = GetSettings().autoOverwrite;
  return overwrite == kOn || overwrite == kAll;
}

// The Input value text of a Symbol without its marker character, or null.
const char* InputTextOf(const Symbol& s) {
  return s.inputValueText && s.inputValueText[0] && s.inputValueText[1] ? s.inputValueText + 1 : nullptr;
}

const char* UnitsTextOf(const Symbol& s) { return s.unitsText && *s.unitsText ? s.unitsText : " "; }

void PrintRedefinitionHeading(const char* name) {
  const std::string heading = std::string("\n ") + name + " is being redefined as follows:\n\n";
  GetScreenSyntaxWriter().WriteString(heading.c_str(), nullptr);
}

// Cached derivatives and stored partial derivatives may have been taken from what the
// Symbol stood for before: a new value of a Symbol that had one drops them all. A first
// value can only change derivatives taken while the Symbol was an input quantity without
// value (its derivative was then 0 or its derivative Symbol), so only those drop the store;
// a new intermediate variable leaves it alone. hadValue is read before the new value is stored.
bool HasValueToForget(const Symbol& s) { return s.kind == kKindMatrix ? s.value.cells != nullptr : SymbolHasValue(s); }

void ForgetDerivativesOf(const Symbol& s, bool hadValue) {
  AssignmentState& state = GetAssignmentState();
  if (state.formingEquations) {
    // The command that forms the equations drops them once for all its assignments.
    const uint8_t needed = hadValue ? 2 : GetInputRole(s) != 0 ? 1 : 0;
    if (needed > state.pendingDerivativeReset) state.pendingDerivativeReset = needed;
    return;
  }
  if (hadValue) {
    ClearStoredDerivatives(StoredDerivativesReset::kCachesAndPartials);
  } else if (GetInputRole(s) != 0) {
    ClearStoredDerivatives(StoredDerivativesReset::kPartialsOnly);
  }
}

bool IsZeeNotList(const Symbol& s) { return &s == GetZeeNotSymbol(); }

// Every element of a new ZEE_NOT list must name one scalar Symbol.
bool CheckZeeNotElements(const Symbol& source) {
  if (IsOneByOneZeroMatrix(source)) return true;
  for (uint64_t i = 0; i < CountMatrixCells(source); ++i) {
    const ExprNode* cell = source.value.cells[i];
    const Symbol* s = GetSingleReferencedSymbol(cell);
    if (s && s->kind >= '1' && s->kind <= 'M') continue;
    const std::string text =
        "\n" + (cell ? GetScreenSyntaxWriter().WriteExpressionToText(const_cast<ExprNode*>(cell)) : "") + "\n";
    GetScreenSyntaxWriter().WriteString(text.c_str(), nullptr);
    PrintMessage("288", {"SetNoZeeSymbol"});
    return false;
  }
  return true;
}

ExprNode* AssignMatrixValue(Symbol& s, ExprNode* value, const char* display, const std::string& name) {
  Symbol* source = value->next ? nullptr : GetMatrixSymbolOfNode(value);
  if (!source) {
    // A matrix-valued expression that was not brought to one matrix cannot be stored.
    if (!ReportKindMismatch(kTypeMatrix, GetExpressionType(value), name.c_str())) {
      PrintMessage("963", {name.c_str()});
    }
    return nullptr;
  }
  if (IsZeeNotList(s) && !CheckZeeNotElements(*source)) return nullptr;
  if (!IsZeeNotList(s)) {
    value = ApplyMatrixTaylorSeries(value);
    if (!value) return nullptr;
    source = GetMatrixSymbolOfNode(value);
  }
  const bool hadValue = HasValueToForget(s);
  if (!RedefineMatrixValue(s, *source, display)) return nullptr;
  ++GetLoopState().workspaceChangeCounter;
  ForgetDerivativesOf(s, hadValue);
  if (display) GetScreenSyntaxWriter().WriteAssignment(display, value, nullptr);
  return value;
}

ExprNode* AssignVectorValue(Symbol& s, ExprNode* value, const char* display, const std::string& name) {
  if (FindSymbolOrDependentInRange(value, nullptr, &s, false)) {
    PrintMessage("893", {name.c_str()});
    return nullptr;
  }
  if (display && IsFrameBasisVector(s) && !SymbolHasValue(s) && !HasAxisymmetricInertiaOfFrame(s)) {
    PrintMessage(AutoOverwriteOn() ? "891" : "892", {display});
  }
  if (s.kind == kKindAngularVelocity) CheckRotationAboutZeroInertiaAxis(s, value);
  value = PostProcessVectorQuantity(s, value);
  if (!value) return nullptr;
  ForgetDerivativesOf(s, HasValueToForget(s));
  ReportRedefinition(s, value, display);
  return value;
}

void NoteInputValues(const Symbol& s, const std::string& name) {
  if (const char* input = InputTextOf(s)) {
    PrintMessage("480", {name.c_str(), input, UnitsTextOf(s)});
    AssignmentState& state = GetAssignmentState();
    const uint32_t command = GetLoopState().commandNumber;
    if (state.notice475Command != command) {
      PrintMessage("475", {"ClearInput", name.c_str()});
      state.notice475Command = command;
    }
  }
  const Symbol* previous = &s;
  for (const Symbol* d = GetDerivativeSymbol(s); d && d != previous; d = GetDerivativeSymbol(*d)) {
    if (const char* input = InputTextOf(*d)) {
      const std::string derivative = GetSymbolName(*d);
      PrintMessage("481", {name.c_str(), derivative.c_str(), input, UnitsTextOf(*d)});
    }
    previous = d;
  }
}

bool IsListedGeneralizedSpeed(const Symbol& s) {
  if (!IsGeneralizedSpeedKind(s.kind)) return false;
  const Symbol* speeds = GetGeneralizedSpeedsOrDerivatives(true);
  return speeds && FindSymbolIndexInMatrix(s, *speeds) != 0;
}

ExprNode* AssignScalarValue(Symbol& s, ExprNode* value, const char* display, const std::string& name) {
  AssignmentState& state = GetAssignmentState();
  if (FindSymbolOrDependentInRange(value, nullptr, &s, false)) PrintMessage("264", {name.c_str()});
  if (display && IsGeneralizedSpeedKind(s.kind) && !state.notice707Shown) {
    if (const Symbol* rate = FindSymbolOfKindInRange(value, nullptr, kKindVariableDt)) {
      const std::string rateName = GetSymbolName(*rate);
      PrintMessage("707", {display, rateName.c_str()});
      state.notice707Shown = true;
    }
  }
  value = ApplyAutoZeeStepForAssignment(s, value);
  if (!value) return nullptr;
  if (IsNumberExpression(value) && !CheckAssignedNumber(s, name.c_str(), GetNumberNodeValue(value))) return nullptr;
  ForgetDerivativesOf(s, HasValueToForget(s));
  if (IsConstantKind(GetInputRole(s)) && GetHighestKindInRange(value, nullptr, false) > '6' &&
      GetHighestKindInRange(value, nullptr, false) <= 'M') {
    PrintMessage("034", {name.c_str()});
  }
  const bool listedSpeed = IsListedGeneralizedSpeed(s);
  ReportRedefinition(s, value, display);
  // An assigned scalar takes the class of what it now holds (a new name was made unassigned).
  UpdateKindForAssignedValue(s);
  NoteInputValues(s, name);
  // Under SetAutoRhs ALL the value now stands for the speed in later results: said once it is
  // stored (a command that forms equations, Constrain, says it when it has succeeded).
  if (listedSpeed && GetSettings().autoRhs == kAll && !state.formingEquations) PrintMessage("015");
  return value;
}

}  // namespace

void ReportRedefinition(Symbol& symbol, ExprNode* value, const char* displayName) {
  ExprNode* old = GetSymbolValue(symbol);
  const bool same = SameExpression(old, value);
  if (displayName) {
    if (old && !same && GetSettings().screenDisplay == kOn) PrintRedefinitionHeading(displayName);
    GetScreenSyntaxWriter().WriteAssignment(displayName, value, nullptr);
  }
  if (same) return;
  // The new value may share nodes with the old one: it is copied before the old block goes.
  ExprNode* stored = MakePersistentExpression(value);
  FreeExpression(old);
  symbol.value.expr = stored;
  symbol.valueClass = 0;
  // Whoever stores a value now, AutoZee no longer vouches for it (FindOrCreateZeeVariable
  // marks its own afterwards).
  symbol.zeeMadeValue = 0;
  ++GetLoopState().workspaceChangeCounter;
}

bool ReportRedefinitionOfName(const char* name, bool confirm) {
  if (confirm) return ConfirmRedefinition(nullptr, name, nullptr, 0, nullptr);
  if (GetSettings().screenDisplay == kOn) PrintRedefinitionHeading(name);
  return true;
}

bool ConfirmRedefinition(Symbol* symbol, const char* name, const ExprNode* value, int noticeType,
                         const char* noticeText) {
  if (symbol && IsImaginaryUnit(*symbol)) return false;
  if (AutoOverwriteOn()) return true;
  if (symbol && IsZeeNotList(*symbol) && IsOneByOneZeroMatrix(*symbol)) return true;
  if (symbol || !name) {
    bool atStake = false;
    if (symbol) {
      if (const ExprNode* old = GetSymbolValue(*symbol)) {
        const bool unchanged = value && GetExpressionType(value) != kTypeMatrix && SameExpression(old, value);
        atStake = !unchanged;
      }
      if (symbol->kind == kKindMatrix && symbol->value.cells && CountMatrixCells(*symbol) > 0) atStake = true;
    }
    if (!atStake) return true;
  }
  const std::string shown = name ? std::string(name) : GetSymbolName(*symbol);
  PutConsoleText(shown);
  PutConsoleText(" has already been defined.  Overwrite it?  (Y/N): ");
  if (!AskYesNo()) {
    StopRunFile(true);
    return false;
  }
  AssignmentState& state = GetAssignmentState();
  if (noticeType == 1) {
    if (noticeText) {
      if (!state.notice060Shown) PrintMessage("060", {noticeText, shown.c_str()});
      state.notice060Shown = true;
    } else {
      if (!state.notice704Shown) PrintMessage("704", {shown.c_str()});
      state.notice704Shown = true;
    }
  } else if (noticeType == 2) {
    if (!state.notice705Shown) PrintMessage("705", {shown.c_str()});
    state.notice705Shown = true;
  }
  return true;
}

ExprNode* ConfirmAndAssignSymbol(Symbol& symbol, ExprNode* value, int noticeType) {
  if (!value || !ConfirmRedefinition(&symbol, nullptr, value, noticeType, nullptr)) return nullptr;
  const std::string name = GetSymbolName(symbol);
  return AssignSymbolValue(symbol, value, name.c_str());
}

void RunDerivativeStep(Symbol& symbol) {
  if (GetSettings().autoDifferentiate != kOn) return;
  if (!IsSpecifiedOrVariableKind(symbol.kind) || !SymbolHasValue(symbol)) return;
  if (Symbol* derivative = GetDerivativeSymbol(symbol)) DefineDerivativeFromPrimitive(*derivative, true);
}

ExprNode* AssignSymbolValue(Symbol& symbol, ExprNode* value, const char* displayName) {
  if (!value) return nullptr;
  // The display name may live in a buffer that the store itself reuses.
  const std::string displayCopy = displayName ? displayName : "";
  const char* display = displayName ? displayCopy.c_str() : nullptr;
  const std::string name = GetSymbolName(symbol);
  // A value that refers to something without a name is an internal fault: it is not filed.
  if (RefuseUnnamedReference(value, name.c_str())) return nullptr;

  if (symbol.kind == kKindMatrix) return AssignMatrixValue(symbol, value, display, name);
  if (symbol.kind >= kKindUnitVector && symbol.kind <= '\\') return AssignVectorValue(symbol, value, display, name);

  ExprNode* result = value;
  if (GetSingleReferencedSymbol(value) == &symbol) {
    // x' = x': the Symbol is defined from the derivative of its primitive.
    if (!DefineDerivativeFromPrimitive(symbol, false)) {
      PrintMessage("055", {name.c_str()});
      return nullptr;
    }
  } else {
    result = AssignScalarValue(symbol, value, display, name);
    if (!result) return nullptr;
  }
  RunDerivativeStep(symbol);
  return result;
}

ExprNode* AssignSymbolValueQuietly(Symbol& symbol, ExprNode* value) { return AssignSymbolValue(symbol, value, nullptr); }

ExprNode* AssignSymbolValueForObject(Symbol& symbol, ExprNode* value, const char* displayName, ObjectRef object) {
  ScopedValue<ObjectRef> context(GetAssignmentState().currentObject, object);
  return AssignSymbolValue(symbol, value, displayName);
}
