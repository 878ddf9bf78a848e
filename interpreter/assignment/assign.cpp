#include "interpreter/assignment/assign.h"

#include "symbolic/expr/expr_print.h"

#include <optional>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/assignment/assignment_checks.h"
#include "interpreter/assignment/assignment_state.h"
#include "interpreter/assignment/compound_assignment.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/name_classification.h"
#include "interpreter/names/object_lookup.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/platform/sleep.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "interpreter/symbols/symbol_table.h"
#include "mechanics/objects/vector_quantity_assignment.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/expr/kind_mismatch.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/scanner/expression_text.h"
#include "symbolic/writer/unnamed_reference.h"

namespace {

// The operators that store the right side as it is.
bool StoresRightSide(char op) {
  return op == kAssignPlain || op == kAssignOverwrite || op == kAssignQuietly || op == kAssignDifferentiating ||
         op == kAssignNotDifferentiating;
}

bool IsScalarNameKind(char kind) { return kind == 'M' || kind == 'F' || kind == 'K'; }

// SetAutoDifferentiate for one store into a scalar: forced by the internal operators, and
// NONE (after a warning) while it is OFF and the target has a derivative Symbol, so that a
// derivative is never left silently out of step with its primitive. Restored on every path.
class AutoDifferentiateGate {
 public:
  AutoDifferentiateGate(Symbol* target, const char* name, char op) {
    if (!target || target->kind < '1' || target->kind > 'M') return;
    Settings& settings = GetSettings();
    if (op == kAssignDifferentiating) {
      forced_.emplace(settings.autoDifferentiate, kOn);
      return;
    }
    if (op == kAssignNotDifferentiating) {
      forced_.emplace(settings.autoDifferentiate, kNone);
      return;
    }
    if (settings.autoDifferentiate == kOn || settings.autoDifferentiate == kNone) return;
    const Symbol* derivative = GetDerivativeSymbol(*target);
    if (!derivative) return;
    if (!IsLegacyDialect()) {
      PrintMessage(SymbolHasValue(*derivative) ? "296" : "298", {"SetDt", name});
      unsigned& pause = GetAssignmentState().autoDifferentiatePauseMs;
      SleepMilliseconds(pause);
      pause /= 2;
    }
    forced_.emplace(settings.autoDifferentiate, kNone);
  }

 private:
  std::optional<ScopedValue<const char*>> forced_;
};

// A scalar name that reads as the rotation matrix of two existing frames: 572.
bool IsRotationMatrixName(const char* name) {
  ObjectRef first;
  ObjectRef second;
  if (ParseKinematicQuantityName(name, &first, &second, false) != kTypeMatrix) return false;
  ObjectLookup& objects = GetObjectLookup();
  PrintMessage("572", {objects.GetObjectName(first), objects.GetObjectName(second)});
  return true;
}

// A matrix value for a name that is not a matrix: its sole element, when it suits the name.
ExprNode* TakeSoleElement(const char* name, char kind, ExprNode* value) {
  const char wanted = kind == '^' ? 0 : IsScalarNameKind(kind) ? static_cast<char>(kTypeScalar) : kind;
  if (ExprNode* element = GetSoleMatrixElementOfKind(value, wanted, false)) return element;
  if (kind == '^') {
    PrintMessage("215", {name});
  } else {
    // The name keeps its kind: the message says what the name is and what was given to it.
    const char target = IsScalarNameKind(kind) ? static_cast<char>(kTypeScalar) : kind;
    PrintMessage("964", {name, GetTypeName(target), GetTypeName(GetExpressionType(value))});
  }
  return nullptr;
}

}  // namespace

ExprNode* Assign(char* statement) {
  char op = 0;
  char* equals = FindAssignment(statement, &op);
  if (!equals) {
    PrintMessage("078", {statement});
    return nullptr;
  }
  char* cut = op ? equals - 1 : equals;
  const char saved = *cut;
  *cut = '\0';
  ExprNode* result = EvaluateAndAssign(statement, equals + 1, op);
  *cut = saved;
  return result;
}

ExprNode* EvaluateAndAssign(const char* name, char* rightSide, char op) {
  // Refused before the value is evaluated, so that the advice shows the value as typed.
  if (name && RefuseIntegrationConstantValue(name, rightSide)) return nullptr;
  PlainExpressionScope plain(name == nullptr);
  char type = 0;
  bool expand = false;
  ExprNode* value = ParseExpression(rightSide, &type, &expand);
  if (!value) return nullptr;
  {
    // A whole Expand call is simplified without factoring again what it expanded.
    std::optional<ScopedValue<const char*>> factor;
    if (expand) factor.emplace(GetSettings().autoFactor, kOff);
    value = SimplifyByKind(value, type);
  }
  if (!value) return nullptr;
  return ShowOrAssignResult(name, value, type, op, false);
}

ExprNode* ShowOrAssignResult(const char* name, ExprNode* value, char type, char op, bool simplify) {
  if (simplify && value) value = SimplifyByKind(value, type);
  if (!value) return nullptr;
  if (!name) {
    if (RefuseUnnamedReference(value, nullptr)) return nullptr;
    // The answer that is one number is shown as that number, as that of 2*pi is: pi by name
    // would be no answer to EvaluateAtInput(pi).
    ScreenSyntaxWriter& writer = GetScreenSyntaxWriter();
    ScopedValue<bool> named(writer.nameConstants, writer.nameConstants && !IsNumberExpression(value));
    writer.WriteAssignment(" Result", value, nullptr);
    return value;
  }
  std::optional<ScopedValue<const char*>> overwrite;
  if (op != kAssignPlain) overwrite.emplace(GetSettings().autoOverwrite, kOn);
  return AssignToName(name, value, type, op);
}

ExprNode* AssignToName(const char* name, ExprNode* value, char type, char op) {
  const char kind = CheckNewIdentifier(name, kMaxAssignedNameLength, 0, true, true);
  if (!kind || CheckAssignableName(name) || RefuseIndependentVariableValue(name) ||
      RefuseIntegrationConstantValue(name, ExpressionToText(value).c_str())) {
    return nullptr;
  }
  if (!StoresRightSide(op)) {
    value = CheckCompoundAssignment(name, value, &type, op);
    if (!value) return nullptr;
  }
  const char* display = op == kAssignQuietly ? nullptr : name;

  if (type == kTypeMatrix) {
    Symbol* existing = kind == 'M' ? FindSymbol(name, false, false) : nullptr;
    if (kind == 'M' && (!existing || existing->kind == kKindMatrix)) {
      if (!existing && CheckNotReservedName(name)) return nullptr;
      Symbol* target = CheckNamedQuantityAssignment(value, name, kTypeMatrix);
      if (!target || !ConfirmRedefinition(target, name, value, 1, nullptr)) return nullptr;
      return AssignSymbolValue(*target, value, display);
    }
    value = TakeSoleElement(name, kind, value);
    if (!value) return nullptr;
    type = GetExpressionType(value);
  }
  if (kind == '^') return AssignMatrixElement(value, name, display != nullptr);

  Symbol* target = nullptr;
  bool selfAssignment = false;
  if (IsScalarNameKind(kind)) {
    if (ReportKindMismatch(kTypeScalar, type, name)) return nullptr;
    target = FindSymbol(name, false, false);
    if (!target) {
      if (kind != 'M') {
        PrintMessage("140", {name});
        return nullptr;
      }
      if (IsRotationMatrixName(name)) return nullptr;
      // A word of the language is no name for a new quantity.
      if (CheckNotReservedName(name)) return nullptr;
      // Made unassigned: it takes the class of its value only once the value is stored.
      target = FindOrCreateSymbol(kKindUnassignedScalar, name);
      ++GetLoopState().workspaceChangeCounter;
    } else if (target->kind == kKindMatrix) {
      PrintMessage("227", {name});
      return nullptr;
    } else {
      selfAssignment = GetSingleReferencedSymbol(value) == target && SymbolHasValue(*target);
    }
    if (!selfAssignment && !ConfirmRedefinition(target, name, value, 1, nullptr)) return nullptr;
  } else {
    if (ReportKindMismatch(kind, type, name)) return nullptr;
    target = CheckVectorQuantityAssignment(value, name, kind);
    if (!target || !ConfirmRedefinition(target, name, value, 1, nullptr)) return nullptr;
  }

  AutoDifferentiateGate gate(type == kTypeScalar ? target : nullptr, name, op);
  if (selfAssignment) {
    if (display) GetScreenSyntaxWriter().WriteAssignment(display, value, nullptr);
    RunDerivativeStep(*target);
    return value;
  }
  ExprNode* stored = AssignSymbolValue(*target, value, display);
  if (stored) KeepReverseQuantityInStep(*target);
  return stored;
}

bool AssignDeclarationValue(Symbol& symbol, const char* keyword, char* valueText) {
  CompressBlanks(valueText, 1, true);
  char kind = 0;
  ExprNode* value = nullptr;
  if (CheckCommandSyntax(valueText) == kSyntaxStatement) {
    value = EvaluateExpressionText(valueText, true, true, &kind, kTypeScalar, ReportMode::kFull);
  }
  if (!value || !AssignSymbolValueQuietly(symbol, value)) {
    PrintMessage("180", {valueText, keyword});
    return false;
  }
  return true;
}
