#include "symbolic/calculus/substitution.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "interpreter/input/input_values.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_reports.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/calculus/partial_derivative_store.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

// What one substitution knows of a Symbol met on the way. Kept beside the Symbols, so no
// field of theirs is borrowed as a marker and nothing is left to reset.
struct SymbolState {
  bool inProgress = false;
  bool done = false;
  bool involves = false;     // its value involves a listed Symbol
  bool isNumber = false;     // the result is the number below
  double number = 0.0;
  ExprNode* result = nullptr;  // what replaces a reference (null: the reference stays)
  Symbol* named = nullptr;     // the intermediate variable that holds the changed value
};

struct Walk {
  SubstitutionMode mode;
  std::vector<Symbol*> listed;
  std::vector<const ExprNode*> values;  // parallel; null entries give 0
  bool hasValues = false;
  bool allValues = false;  // mode 3 without symbols
  std::unordered_map<const Symbol*, SymbolState> states;
  unsigned singleInsertions = 0;
  unsigned multiInsertions = 0;
  bool substituted = false;
  bool failed = false;
  const DefinitionFold* fold = nullptr;  // replaces the normal form of a changed definition
  ChangedValues changed = ChangedValues::kWrittenOut;
  unsigned depth = 0;  // the defined values being walked, one inside the other
  // When not 0, the walk gives up once it has copied this many nodes into its insertions.
  uint64_t nodeLimit = 0;
  uint64_t nodesInserted = 0;
  bool tooLarge = false;

  int ListedIndex(const Symbol* s) const {
    for (size_t i = 0; i < listed.size(); ++i) {
      if (listed[i] == s) return static_cast<int>(i);
    }
    return -1;
  }
  bool Numeric() const { return mode >= SubstitutionMode::kNumericOrDefined; }
  bool ListDependent() const { return mode <= SubstitutionMode::kVariableValuesInvolving && !allValues; }
  // The modes that give each defined value one result for the whole substitution, brought
  // to its normal form where the walk changed it: a definition shared by many others is
  // then substituted once, and one that comes to a number is copied as that number (a chain
  // of definitions that each use the one before twice would otherwise double at every link).
  bool FoldsDefinitions() const {
    return Numeric() || mode == SubstitutionMode::kListed || mode == SubstitutionMode::kListedKeepMarks;
  }
  unsigned Insertions() const { return singleInsertions + multiInsertions; }
  // Checked at every use: SetAutoZee AUTO may turn ON while a long value is simplified.
  bool NamesLongValues() const {
    return changed == ChangedValues::kNamedUnderAutoZee && FoldsDefinitions() && GetSettings().autoZee == kOn;
  }
  // Before the next cell of a matrix: the numbers found stay (their nodes are gone with the
  // compacted cell), other results are found again, and what stays a reference stays one.
  void StartNextCell() {
    for (auto it = states.begin(); it != states.end();) {
      SymbolState& state = it->second;
      if (state.isNumber || state.named) {
        state.result = nullptr;
        ++it;
      } else if (state.done && !state.result && !state.inProgress) {
        ++it;
      } else {
        it = states.erase(it);
      }
    }
    singleInsertions = multiInsertions = 0;
    substituted = failed = false;
  }
};

// The memoised result of a Symbol: its number as a node of this cell, or its list.
const ExprNode* ResultOf(SymbolState& state) {
  if (state.isNumber && !state.result) state.result = NewNumberNode(state.number);
  return state.result;
}

// Keeps the result; one number node is kept as its number too.
void KeepResult(SymbolState& state, ExprNode* result) {
  state.result = result;
  state.isNumber = result && !result->next && IsNumberNode(result);
  if (state.isNumber) state.number = result->Number();
}

// A defined value the walk changed, in its normal form (consumed); null after a message.
ExprNode* FoldedDefinition(ExprNode* walked, Walk& w) {
  if (IsZeroSentinel(walked) || !walked->next) return walked;
  ExprNode* folded = w.fold ? (*w.fold)(walked) : SimplifyDeep(walked);
  if (!folded) w.failed = true;
  return folded;
}

// Few Symbols and functions (those in the arguments of functions too) and few nodes: a
// changed value short enough to be copied into every use, as a derivative keeps one.
bool IsShortValue(const ExprNode* list) {
  constexpr unsigned kReferences = 4;
  constexpr unsigned kNodes = 64;
  unsigned references = 0;
  unsigned nodes = 0;
  for (const ExprNode* p = list; p; p = p->next) {
    if (++nodes > kNodes) return false;
    if ((IsFunctionNodeKind(p->kind) || GetNodeSymbol(p)) && ++references >= kReferences) return false;
  }
  return true;
}

// What replaces a reference to s once its state is done: its number, its result, or, for a
// changed value that is not short and is used inside another value (or stands for a z
// variable), the intermediate variable that holds it, made on first such use. A name the
// list itself uses is written out one level, from the intermediate variable's value when a
// previous cell made one.
const ExprNode* DoneReplacement(const Symbol& s, SymbolState& state, Walk& w) {
  if (state.isNumber) return ResultOf(state);
  const bool named = w.NamesLongValues() && (w.depth > 0 || s.name == kZeeVariableName);
  if (state.named) {
    if (named) return NewSymbolNode(state.named);
    return state.result ? state.result : GetSymbolValue(*state.named);
  }
  if (!named || !state.result || IsZeroSentinel(state.result) || IsShortValue(state.result)) return state.result;
  state.named = FindOrCreateZeeVariable(state.result, nullptr);
  if (!state.named) {
    w.failed = true;
    return nullptr;
  }
  return NewSymbolNode(state.named);
}

bool IsSubstitutableKind(char k) { return IsScalarKind(k) && k != kKindImaginary && k != kKindBoolean; }

// Appends a copy of an inserted list: one node as it is, several in parentheses.
void AppendInsertion(ExprRange& out, const ExprNode* value, Walk& w) {
  if (!value || IsZeroSentinel(value)) value = GetZeroNode();
  ExprRange copy = CopyExpression(value, nullptr);
  if (w.nodeLimit != 0) {
    for (const ExprNode* n = copy.first; n; n = n == copy.last ? nullptr : n->next) ++w.nodesInserted;
    if (w.nodesInserted > w.nodeLimit) {
      w.tooLarge = true;
      w.failed = true;
    }
  }
  if (copy.first != copy.last) {
    copy = WrapInParentheses(copy.first, copy.last);
    ++w.multiInsertions;
  } else {
    ++w.singleInsertions;
  }
  if (!out.first) {
    out = copy;
  } else {
    out.last->next = copy.first;
    out.last = copy.last;
  }
  w.substituted = true;
}

void AppendNode(ExprRange& out, const ExprNode* node) {
  ExprNode* copy = CopyExprNode(node);
  copy->next = nullptr;
  if (!out.first) {
    out = {copy, copy};
  } else {
    out.last->next = copy;
    out.last = copy;
  }
}

ExprNode* WalkList(const ExprNode* list, Walk& w, bool* involves);

// In the numeric modes a listed Symbol stands for its listed value, whose own Symbols are
// then numbers as the mode finds them; listed without a value (or met again inside its own
// value) it stays as it is.
const ExprNode* ListedValueInNumericMode(Symbol& s, int index, Walk& w) {
  const ExprNode* v = w.hasValues ? w.values[index] : nullptr;
  if (!v) return nullptr;
  SymbolState& state = w.states[&s];
  if (state.done) return ResultOf(state);
  if (state.inProgress) return nullptr;
  state.inProgress = true;
  bool inner = false;
  const unsigned before = w.Insertions();
  ExprNode* walked = WalkList(v, w, &inner);
  if (!w.failed && walked && w.Insertions() > before) walked = FoldedDefinition(walked, w);
  SymbolState& after = w.states[&s];  // the map may have grown
  after.inProgress = false;
  after.done = true;
  if (w.failed || !walked) return nullptr;
  KeepResult(after, walked);
  return walked;
}

// The replacement of a reference to s (null: the reference stays).
const ExprNode* ReplacementFor(Symbol& s, Walk& w, bool* involves) {
  const int index = w.ListedIndex(&s);
  if (index >= 0) {
    *involves = true;
    if (w.mode == SubstitutionMode::kListed || w.mode == SubstitutionMode::kListedKeepMarks) {
      const ExprNode* v = w.hasValues ? w.values[index] : nullptr;
      return v ? v : GetZeroNode();
    }
    if (w.Numeric()) return ListedValueInNumericMode(s, index, w);
    return nullptr;  // modes 3 and 4 keep the listed Symbols
  }
  if (!IsSubstitutableKind(s.kind)) return nullptr;
  if (w.mode == SubstitutionMode::kZeeValues && s.name != kZeeVariableName) return nullptr;
  if (w.mode == SubstitutionMode::kVariableValuesInvolving && s.kind < kKindVariable) return nullptr;
  SymbolState& state = w.states[&s];
  if (state.done) {
    if (state.involves) *involves = true;
    return DoneReplacement(s, state, w);
  }
  if (state.inProgress) {
    ReportRecursiveDefinition(s);
    w.failed = true;
    return nullptr;
  }
  if (w.Numeric()) {
    double number = s.numericValue;
    const bool known = number != kNoValueMarker && number != kEvaluationInProgressMarker &&
                       number != -kEvaluationInProgressMarker && number != kNotANumberMarker;
    if (!known && s.inputValueText) {
      // Numbers are in the unit system, as numeric evaluation and the runs take them; only
      // the modes of the Input functions that say so take a value as typed (mode 12 only
      // when its units need no conversion, 272 else).
      const bool whereNeeded = w.mode == SubstitutionMode::kInputWhereNeeded;
      const bool asTyped = w.mode == SubstitutionMode::kInputAsTyped || whereNeeded;
      number = GetQuantityInputNumber(s, !asTyped, whereNeeded);
      if (whereNeeded && number == kNoInputValueMarker) {
        w.failed = true;
        return nullptr;
      }
    }
    if (number != kNoValueMarker && number != kNotANumberMarker && number != kNoInputValueMarker &&
        number != kEvaluationInProgressMarker && number != -kEvaluationInProgressMarker) {
      state.done = true;
      KeepResult(state, NewNumberNode(number));
      return state.result;
    }
  }
  const ExprNode* value = GetSymbolValue(s);
  if (!value) {
    if (w.mode >= SubstitutionMode::kNumericOnly) {
      ReportMissingNumericValue(s, nullptr, true);
      w.failed = true;
    }
    state.done = true;
    return nullptr;
  }
  if (w.mode == SubstitutionMode::kOneLevel) {
    state.done = true;
    state.result = CopyExpression(value, nullptr).first;
    return state.result;
  }
  if (w.mode == SubstitutionMode::kNumericOnly && !(IsNumberExpression(value))) {
    ReportMissingNumericValue(s, nullptr, true);
    w.failed = true;
    return nullptr;
  }
  state.inProgress = true;
  bool inner = false;
  const unsigned before = w.Insertions();
  ++w.depth;
  ExprNode* walked = WalkList(value, w, &inner);
  --w.depth;
  const bool listedOnly = w.ListDependent() && !inner;  // the reference stays
  if (!w.failed && walked && !listedOnly && w.FoldsDefinitions() && w.Insertions() > before) {
    walked = FoldedDefinition(walked, w);
  }
  // The map may have grown: look the state up again.
  SymbolState& after = w.states[&s];
  after.inProgress = false;
  after.done = true;
  if (w.failed || !walked) return nullptr;
  // Mode 8 takes a defined value only where it comes to a number once the numbers it holds
  // are in, at whatever depth the name is used; any other value leaves the name standing.
  if (w.mode == SubstitutionMode::kNumericOrComplex && !IsZeroSentinel(walked) &&
      !IsComplexNumberExpression(walked)) {
    return nullptr;
  }
  after.involves = inner;
  if (inner) *involves = true;
  if (listedOnly) {
    if (w.mode == SubstitutionMode::kValuesInvolving) {
      for (Symbol* listed : w.listed) RecordZeroPartialDerivative(s, listed);
    }
    return nullptr;
  }
  KeepResult(after, walked);
  return DoneReplacement(s, after, w);
}

ExprNode* WalkList(const ExprNode* list, Walk& w, bool* involves) {
  ExprRange out;
  for (const ExprNode* n = list; n; n = n->next) {
    Symbol* s = n->kind >= kNodeSymbolFirst && n->kind < kNodeMatrix ? n->GetSymbol() : nullptr;
    const ExprNode* replacement = s ? ReplacementFor(*s, w, involves) : nullptr;
    if (w.failed) return nullptr;
    if (replacement) {
      AppendInsertion(out, replacement, w);
      if (w.failed) return nullptr;
    } else {
      AppendNode(out, n);
    }
  }
  return out.first ? out.first : GetZeroNode();
}

ExprNode* SubstituteScalar(const ExprNode* list, Walk& w) {
  if (!list || IsZeroSentinel(list)) return GetZeroNode();
  const uint64_t mark = GetNodeArenaMark();
  bool involves = false;
  ExprNode* result = WalkList(list, w, &involves);
  if (w.failed || !result) {
    SetNodeArenaMark(mark);
    return nullptr;
  }
  const bool simplify = w.mode == SubstitutionMode::kNumericOnly ||
                        (w.substituted && w.singleInsertions > w.multiInsertions);
  if (simplify) {
    result = SimplifyDeep(result);
    if (!result) return nullptr;
  }
  if (w.mode == SubstitutionMode::kNumericOnly && !IsNumberExpression(result) && !IsZeroSentinel(result)) {
    return nullptr;
  }
  return CompactExpression(result, mark);
}

Walk MakeWalk(SubstitutionMode mode) {
  Walk w;
  w.mode = mode;
  return w;
}

// The Symbols of a matrix of references (null or empty: none) and their values.
void ListSymbols(Walk& w, const Symbol* symbols, const Symbol* values) {
  if (!symbols || symbols->kind != kKindMatrix || IsEmptyList(*symbols)) return;
  for (uint64_t i = 0; i < CountMatrixCells(*symbols); ++i) {
    if (Symbol* s = GetMatrixCellSymbol(*symbols, i)) {
      w.listed.push_back(s);
      w.values.push_back(values && i < CountMatrixCells(*values) ? values->value.cells[i] : nullptr);
    }
  }
  w.hasValues = values != nullptr;
}

}  // namespace

ExprNode* SubstituteSymbolValues(const ExprNode* list, SubstitutionMode mode, const Symbol* symbols,
                                 const Symbol* values, ChangedValues changed) {
  if (!list) return nullptr;
  Walk w = MakeWalk(mode);
  w.changed = changed;
  ListSymbols(w, symbols, values);
  const bool listModes = mode <= SubstitutionMode::kVariableValuesInvolving;
  if (listModes && w.listed.empty()) {
    if (mode != SubstitutionMode::kValuesInvolving) return IsZeroSentinel(list) ? GetZeroNode() : CopyExpression(list, nullptr).first;
    w.allValues = true;
  }
  if (const Symbol* m = list->next ? nullptr : GetMatrixSymbolOfNode(list)) {
    Symbol* out = NewMatrix(m->rows, m->cols);
    Walk cellWalk = w;
    for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) {
      // The numbers of the definitions serve every cell.
      if (w.FoldsDefinitions()) {
        cellWalk.StartNextCell();
      } else {
        cellWalk = w;
      }
      ExprNode* cell = SubstituteScalar(m->value.cells[i], cellWalk);
      if (!cell) return nullptr;
      SetMatrixCell(*out, i, cell);
    }
    return NewMatrixReferenceNode(out);
  }
  return SubstituteScalar(list, w);
}

ExprNode* SubstituteValuesInvolvingWithin(const ExprNode* list, const Symbol& symbols, uint64_t nodeLimit,
                                          bool* tooLarge) {
  *tooLarge = false;
  if (!list) return nullptr;
  Walk w = MakeWalk(SubstitutionMode::kValuesInvolving);
  ListSymbols(w, &symbols, nullptr);
  if (w.listed.empty()) return CopyExpression(list, nullptr).first;
  w.nodeLimit = nodeLimit;
  ExprNode* result = SubstituteScalar(list, w);  // a failed walk leaves nothing in the arena
  *tooLarge = w.tooLarge;
  return w.tooLarge ? nullptr : result;
}

ExprNode* SubstituteListedSymbols(const ExprNode* list, const std::vector<Symbol*>& symbols,
                                  const std::vector<ExprNode*>& values, const DefinitionFold* fold) {
  if (!list) return nullptr;
  Walk w = MakeWalk(SubstitutionMode::kListed);
  w.fold = fold;
  w.listed = symbols;
  w.values.assign(values.begin(), values.end());
  w.hasValues = true;
  if (const Symbol* m = list->next ? nullptr : GetMatrixSymbolOfNode(list)) {
    Symbol* out = NewMatrix(m->rows, m->cols);
    for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) {
      Walk cellWalk = w;
      ExprNode* cell = SubstituteScalar(m->value.cells[i], cellWalk);
      if (!cell) return nullptr;
      SetMatrixCell(*out, i, cell);
    }
    return NewMatrixReferenceNode(out);
  }
  return SubstituteScalar(list, w);
}
