// Built-in functions of the built-in symbols and of the session's symbol lists: Imaginary,
// IndependentVariable and their Set forms, the generalized speeds and coordinates, the
// AutoZee exclusion list, the S-function inputs, MotionVariable and Input.
#include <vector>

#include "interpreter/arguments/assignment_list.h"
#include "interpreter/commands/command_keywords.h"
#include "interpreter/declarations/builtin_names.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/input/input_values.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/workspace_listings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/generalized_variables.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/symbols/symbol_walks.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_recognisers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/builtins/function_call.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

// Whether the typed word is a Get form (or the bare word) of a Set/Reset/Get family.
bool BeginsWith(const char* word, const char* prefix) {
  for (; *prefix; ++word, ++prefix) {
    if (CompareNameChars(*word, *prefix) != 0) return false;
  }
  return true;
}

// A list command over count NUL-separated names starting at first: Set forms add, the Reset
// forms of the generalized speeds and coordinates replace the list (an empty Reset empties
// it). The result is a per-command copy of the list: the caller may compact or simplify it,
// which must never reach the session's own cells.
ExprNode* SetList(Symbol& list, const char* name, char* first, unsigned count, char role) {
  const bool reset = BeginsWith(name, "Reset");
  // The list checks tell the Set and Reset forms of the generalized lists apart by the
  // canonical word, whatever spelling was typed: a Reset form takes names already listed, as
  // it replaces the list. The other lists keep the word as given.
  const char* command = name;
  if (role == kRoleSpeed) command = reset ? kResetGeneralizedSpeed : kSetGeneralizedSpeed;
  if (role == kRoleCoordinate) command = reset ? kResetGeneralizedCoordinate : kSetGeneralizedCoordinate;
  if (!SetGeneralizedSpeedOrCoordinate(list, command, first, count, reset, role)) return nullptr;
  return MakeSymbolListMatrixNode(list);
}

// The Reset forms of the AutoZee exclusions and of the S-function inputs take the named
// Symbols off the list; the others stay, in their order. A name that is not listed is noted
// and the rest are still taken off.
ExprNode* TakeOffList(Symbol& list, const char* name, const char* setWord, char* first, unsigned count) {
  AssignmentListRequest request;
  request.kindWanted = kTypeScalar;
  Symbol* names = ParseAssignmentList(name, first, count, request, nullptr);
  if (!names) {
    PrintMessage("181", {name});
    return nullptr;
  }
  for (uint64_t i = 0; i < CountMatrixCells(*names); ++i) {
    const Symbol* s = GetMatrixCellSymbol(*names, i);
    if (s && !FindSymbolIndexInMatrix(*s, list)) PrintMessage("616", {GetSymbolName(*s).c_str(), setWord});
  }
  std::vector<ExprNode*> kept;
  if (!IsEmptyList(list)) {
    for (uint64_t i = 0; i < CountMatrixCells(list); ++i) {
      const Symbol* s = GetMatrixCellSymbol(list, i);
      if (s && !FindSymbolIndexInMatrix(*s, *names)) kept.push_back(list.value.cells[i]);
    }
  }
  // An emptied list is the single zero cell the empty lists hold.
  Symbol* remaining = NewMatrix(kept.empty() ? 1 : static_cast<uint32_t>(kept.size()), 1);
  remaining->value.cells[0] = GetZeroNode();
  for (size_t i = 0; i < kept.size(); ++i) remaining->value.cells[i] = kept[i];
  if (!SetVariableRoleKinds(list, true, *remaining, 0)) return nullptr;
  return MakeSymbolListMatrixNode(list);
}

}  // namespace

ExprNode* EvaluateGeneralizedVariableFunction(const char* name, char** arguments, unsigned count, bool* handled) {
  *handled = true;
  const bool speeds = RecogniseSetGeneralizedSpeed(name) != nullptr;
  if (!speeds && !RecogniseSetGeneralizedCoordinate(name)) {
    *handled = false;
    return nullptr;
  }
  DynamicSystem& system = GetDynamicSystem();
  Symbol& list = speeds ? system.speeds : system.coordinates;
  if (!BeginsWith(name, "Set") && !BeginsWith(name, "Reset")) {
    if (count != 0) {
      PrintMessage("187", {name});
      return nullptr;
    }
    return MakeSymbolListMatrixNode(list);
  }
  ExprNode* result = SetList(list, name, count ? arguments[0] : nullptr, count, speeds ? kRoleSpeed : kRoleCoordinate);
  // What a Reset typed at the console leaves is shown, so the user sees the list in force.
  if (result && BeginsWith(name, "Reset") && GetLoopState().inputMode == InputMode::kConsole) {
    ListDeclaredSymbols(speeds ? "GeneralizedSpeed" : "GeneralizedCoordinate", list);
  }
  return result;
}

CallResult HandleGeneralizedVariables(BuiltinCall& call) {
  bool handled = false;
  ExprNode* result = EvaluateGeneralizedVariableFunction(call.name, call.args, call.count, &handled);
  if (!handled) return NotMine();
  return Done(result);
}

CallResult HandleSymbolListRole(BuiltinCall& call) {
  Symbol* list = GetSymbolListByRole(call.keyword);
  return Done(list ? MakeSymbolListMatrixNode(*list) : nullptr);
}

CallResult HandleNoZeeList(BuiltinCall& call) {
  if (BeginsWith(call.name, "Reset")) {
    return Done(TakeOffList(*GetZeeNotSymbol(), call.name, kSetNoZeeSymbol, call.args[0], call.count));
  }
  return Done(SetList(*GetZeeNotSymbol(), call.name, call.args[0], call.count, 0));
}

CallResult HandleGetNoZee(BuiltinCall&) { return Done(MakeSymbolListMatrixNode(*GetZeeNotSymbol())); }

CallResult HandleSFunctionInputList(BuiltinCall& call) {
  if (BeginsWith(call.name, "Reset")) {
    return Done(TakeOffList(*GetSFunctionInputList(), call.name, kSetSFunctionInput, call.args[0], call.count));
  }
  return Done(SetList(*GetSFunctionInputList(), call.name, call.args[0], call.count, kRoleSpecified));
}

CallResult HandleGetSFunctionInput(BuiltinCall&) { return Done(MakeSymbolListMatrixNode(*GetSFunctionInputList())); }

CallResult HandleImaginary(BuiltinCall&) { return Done(NewImaginaryUnitUseNode()); }

CallResult HandleIndependentVariable(BuiltinCall&) { return Done(NewIndependentVariableNode()); }

CallResult HandleSetImaginary(BuiltinCall& call) {
  if (!SetImaginaryUnitName(call.name, call.args[0])) return Failed();
  return Done(NewImaginaryUnitNode());
}

CallResult HandleSetIndependentVariable(BuiltinCall& call) {
  if (!DeclareIndependentVariable(call.name, call.args[0])) return Failed();
  return Done(NewIndependentVariableNode());
}

CallResult HandleMotionVariable(BuiltinCall& call) {
  const bool speeds = call.keyword == kMotionVariable;
  Symbol* list = nullptr;
  const char* option = call.Arg(0);
  if (!option) {
    list = GetGeneralizedSpeedsOrDerivatives(speeds);
  } else if (CompareNames(option, "AUXILIARY") == 0) {
    list = GetAuxiliarySpeedsOrDerivatives(speeds);
  } else if (CompareNames(option, "DEPENDENT") == 0) {
    list = GetDependentSpeedsOrDerivatives(speeds);
  } else if (CompareNames(option, "INDEPENDENT") == 0) {
    list = GetIndependentSpeedsOrDerivatives(speeds);
  } else if (CompareNames(option, "Partials") == 0) {
    list = GetIndependentAndAuxiliarySpeedsOrDerivatives(speeds);
  } else {
    return FailWith("180", option, call.name);
  }
  if (!list) return Failed();
  return Done(MakeSymbolListMatrixNode(*list));
}

CallResult HandleInput(BuiltinCall& call) {
  int mode = 2;
  if (call.keyword == kInputNoConvert || call.keyword == kInputWithConvert) {
    if (call.count != 1) return RefuseWith("187", call.name);
    mode = call.keyword == kInputNoConvert ? 0 : 1;
  } else if (call.count == 2) {
    if (RecogniseKeyword(kNoUnitSystemNames, call.args[1])) {
      mode = 0;
    } else if (RecogniseKeyword(kGetUnitSystemNames, call.args[1])) {
      mode = 1;
    } else {
      return RefuseWith("180", call.args[1], call.name);
    }
  }
  return Done(EvaluateInputFunction(call.args[0], mode));
}
