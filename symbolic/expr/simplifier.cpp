#include "symbolic/expr/simplifier.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/substitution_policy.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_reports.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/paren_links.h"
#include "symbolic/expr/simplifier_internal.h"
#include "symbolic/expr/vector_terms.h"

namespace {

SimplifierState gSimplifierState;

// Restores one setting field on every path.
template <class T>
class SettingGuard {
 public:
  explicit SettingGuard(T& field) : field_(field), saved_(field) {}
  SettingGuard(T& field, T value) : field_(field), saved_(field) { field = value; }
  ~SettingGuard() { field_ = saved_; }
  SettingGuard(const SettingGuard&) = delete;
  SettingGuard& operator=(const SettingGuard&) = delete;

 private:
  T& field_;
  T saved_;
};

bool IsNumberOrBoolean(const ExprNode* n) { return IsNumberOrBooleanNode(n); }

}  // namespace

SimplifierState& GetSimplifierState() { return gSimplifierState; }
void ResetSimplifierState() { gSimplifierState = SimplifierState{}; }
void SetSimplifierChanged(uint8_t changed) { gSimplifierState.changed = changed; }
uint8_t GetSimplifierChanged() { return gSimplifierState.changed; }

bool NeedsSimplifying(const ExprNode* list) {
  if (!list || !list->next || !list->next->next) return false;
  const ExprNode* a = list;
  const ExprNode* op = list->next;
  const ExprNode* b = op->next;
  if (!b->next) {
    if (op->kind == kNodePower) {
      const bool numA = IsNumberOrBoolean(a), numB = IsNumberOrBoolean(b);
      if (!numA && !numB && a->kind != kNodeOpen && b->kind != kNodeOpen) return false;
      if (numA && !numB && !IsImaginaryUnitNode(b)) return false;
      if (IsNumberNode(b) && b->Number() != 0.0 && b->Number() != 1.0 && !IsNumberOrBoolean(a) &&
          !IsImaginaryUnitNode(a)) {
        return false;
      }
      return true;
    }
    if (op->kind == kNodeTimes) {
      if (!IsNumberOrBoolean(a) && IsSymbolNodeKind(a->kind) && IsSymbolNodeKind(b->kind) &&
          GetNodeKindLetter(a, true) < GetNodeKindLetter(b, true)) {
        return false;
      }
      if (IsNumberNode(a) && a->Number() != 0.0 && a->Number() != 1.0 && !IsNumberOrBoolean(b) &&
          b->kind != kNodeOpen) {
        return false;
      }
    }
    return true;
  }
  if (!b->next->next && IsFunctionNodeKind(a->kind) && op->kind == kNodeOpen &&
      b->next->kind == kNodeClose) {
    const Symbol* s = GetNodeSymbol(b);
    if (s && s->kind <= kKindUnassignedScalar && s->kind > kKindBoolean) {
      return a->kind == kFnAbs && s->signAttribute != 0;
    }
  }
  return true;
}

namespace {

// Counts the nesting of simplifications (each group is simplified by a nested call).
class DepthGuard {
 public:
  explicit DepthGuard(SimplifierState& state) : state_(state) { ++state_.depth; }
  ~DepthGuard() { --state_.depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  SimplifierState& state_;
};

// The outermost simplification owns the memory of its fixed points (a checked re-simplification
// runs inside another one, whatever its depth).
class MemoScope {
 public:
  explicit MemoScope(SimplifierState& state)
      : state_(state), outermost_(state.depth == 1 && state.memoSuspendedDepth == 0) {}
  ~MemoScope() {
    if (outermost_) {
      state_.memo.Clear();
      state_.checkedFixedPoints.clear();
      state_.checkedResults.clear();
      state_.deepest = 0;
    }
  }
  MemoScope(const MemoScope&) = delete;
  MemoScope& operator=(const MemoScope&) = delete;

 private:
  SimplifierState& state_;
  bool outermost_;
};

// Each sweep measures its own nesting; the enclosing sweep gets the deeper of both back.
class SweepDepthGuard {
 public:
  SweepDepthGuard(SimplifierState& state, uint32_t before) : state_(state), before_(before) {}
  ~SweepDepthGuard() {
    if (before_ > state_.deepest) state_.deepest = before_;
  }
  SweepDepthGuard(const SweepDepthGuard&) = delete;
  SweepDepthGuard& operator=(const SweepDepthGuard&) = delete;

 private:
  SimplifierState& state_;
  uint32_t before_;
};

#ifdef KINETRA_CHECKED_MEMO
constexpr bool kCheckedMemo = true;
#else
constexpr bool kCheckedMemo = false;
#endif

// Checked builds (the tests' build) simplify what a memory answers once more, on a copy, at
// the depth its own simplification runs at, with the memories not consulted for the list
// itself; the flags the caller's sweep reads are kept. The groups inside it are looked up as
// usual, so each of them is checked by its own lookup: suspending the memory for the whole
// nesting would simplify every level once per sweep of every level around it, a cost that
// multiplies with the depth.
ExprNode* SimplifyCopyUnremembered(const ExprNode* list, SimplifierState& state) {
  const uint32_t depth = state.depth;
  const uint32_t deepest = state.deepest;
  const uint8_t changed = state.changed;
  ExprNode* again;
  {
    SettingGuard<uint32_t> suspended(state.memoSuspendedDepth, depth);
    SettingGuard<uint32_t> level(state.depth, depth - 1);
    again = RunSimplifierPasses(CopyExpression(list, nullptr).first);
  }
  state.deepest = deepest;
  state.changed = changed;
  return again;
}

[[noreturn]] void StopOnMemoryCheck(const char* what, const ExprNode* list) {
  ExprRange copy = CopyExpression(list, nullptr);
  std::fprintf(stderr, "\nSimplifier memory check failed: %s: %s\n", what, ExpressionToText(copy.first).c_str());
  std::fflush(stderr);
  std::abort();
}

// A list the memory calls a fixed point that changes stops the program, naming it. A fixed point
// checked once is not checked again in the same outermost simplification (its digest holds
// everything the passes read).
void CheckKnownFixedPoint(const ExprNode* list, SimplifierState& state) {
  const ListDigest before = state.memo.DigestOf(list, state);
  if (state.checkedFixedPoints.count(before) != 0) return;
  ExprNode* again = SimplifyCopyUnremembered(list, state);
  if (again && state.memo.DigestOf(again, state) == before) {
    state.checkedFixedPoints.insert(before);
    return;
  }
  StopOnMemoryCheck("a remembered fixed point changed", list);
}

// A list the memory knows to be a fixed point of a sweep at this depth.
bool IsKnownFixedPoint(const ExprNode* list, const ListDigest& digest, SimplifierState& state) {
  if (!state.memo.IsFixedPoint(digest, state)) return false;
  if constexpr (kCheckedMemo) CheckKnownFixedPoint(list, state);
  return true;
}

// What one simplification needs to leave its result to the results memory: the digests of the
// lists it started its sweeps from, the sweep each started, how deep it went, and whether it
// asked for any message (then nothing is remembered: a result handed out prints nothing).
class ResultRecord {
 public:
  explicit ResultRecord(SimplifierState& state)
      : state_(state), printRequests_(GetMessageState().printRequests), reached_(state.depth) {}
  void Note(const ListDigest& digest, uint32_t sweep) {
    if (count_ < kMost && digest.lasting) {
      digests_[count_] = digest;
      sweeps_[count_] = sweep;
      ++count_;
    }
  }
  void Reach(uint32_t depth) { reached_ = std::max(reached_, depth); }
  // The simplification ended with the list after `lastSweep` sweeps (counted as the loop
  // counts them, the result taken from the memory included).
  void Finish(const ExprNode* list, uint32_t lastSweep) {
    if (!list || count_ == 0 || state_.unsettled || GetMessageState().printRequests != printRequests_) return;
    for (size_t i = 0; i < count_; ++i) sweeps_[i] = lastSweep - sweeps_[i] + 1;
    state_.results.Add(digests_, sweeps_, count_, list, reached_ - state_.depth);
  }

 private:
  static constexpr size_t kMost = 8;  // a simplification of more sweeps keeps its first ones
  SimplifierState& state_;
  uint64_t printRequests_;
  uint32_t reached_;
  ListDigest digests_[kMost];
  uint32_t sweeps_[kMost] = {};
  size_t count_ = 0;
};

// The sweep's own nesting, read before the sweep hands it to the enclosing one.
class SweepReach {
 public:
  SweepReach(SimplifierState& state, ResultRecord& record) : state_(state), record_(record) {}
  ~SweepReach() { record_.Reach(state_.deepest); }
  SweepReach(const SweepReach&) = delete;
  SweepReach& operator=(const SweepReach&) = delete;

 private:
  SimplifierState& state_;
  ResultRecord& record_;
};

// A result taken from the memory that differs from the simplification it replaces stops the
// program, naming the list; each is checked once in the outermost simplification.
void CheckKnownResult(const ExprNode* list, const ListDigest& digest, const ExprNode* result,
                      SimplifierState& state) {
  if (state.checkedResults.count(digest) != 0) return;
  ExprNode* again = SimplifyCopyUnremembered(list, state);
  if (again && state.memo.DigestOf(again, state) == state.memo.DigestOf(result, state)) {
    state.checkedResults.insert(digest);
    return;
  }
  StopOnMemoryCheck("a remembered result differs", list);
}

// The remembered result of a list met at the start of sweep `sweep`, when simplifying it from
// there stays within the sweep and depth limits; null otherwise.
ExprNode* KnownResult(const ExprNode* list, const ListDigest& digest, uint32_t sweep, SimplifierState& state,
                      SimplifierResults::Known& known) {
  if (state.memoSuspendedDepth != 0 && state.memoSuspendedDepth == state.depth) return nullptr;
  ExprNode* result = state.results.Find(digest, &known);
  if (!result) return nullptr;
  if (sweep + known.sweeps - 1 > state.sweepLimit || state.depth + known.nested > state.depthLimit) return nullptr;
  if (state.depth + known.nested > state.deepest) state.deepest = state.depth + known.nested;
  if constexpr (kCheckedMemo) CheckKnownResult(list, digest, result, state);
  return result;
}

}  // namespace

ExprNode* RunSimplifierPasses(ExprNode* list) {
  SimplifierState& state = gSimplifierState;
  DepthGuard depth(state);
  if (state.depth > state.depthLimit) {
    if (state.depth == state.depthLimit + 1) {
      PrintMessage("971");
    }
    return nullptr;
  }
  MemoScope memoScope(state);
  if (state.depth > state.deepest) state.deepest = state.depth;
  if (!list || !NeedsSimplifying(list)) return list;
  ListDigest digest = state.memo.DigestOf(list, state);
  if (IsKnownFixedPoint(list, digest, state)) return list;
  SimplifierResults::Known remembered;
  if (ExprNode* result = KnownResult(list, digest, 1, state, remembered)) return result;
  ResultRecord record(state);
  record.Note(digest, 1);
  uint32_t lastSweep = 0;  // set when the result is taken from the memory
  const uint8_t saved = state.changed;
  state.changed = 1;
  uint32_t sweeps = 0;
  ScratchVector<TermSpan> knownTerms;  // nested simplifications borrow their own
  ScratchVector<FactorSpan> knownFactors;
  ScratchVector<uint32_t> knownStarts;
  SweepTerms known(*knownTerms, *knownFactors, *knownStarts);
  while (list && NeedsSimplifying(list) && !state.unsettled) {
    if (++sweeps > state.sweepLimit) {
      // The passes undo each other. Every enclosing simplification stops as well, so the
      // work stays bounded; each sweep kept the value, so the list is still right.
      PrintMessage("631");
      state.unsettled = true;
      break;
    }
    if (sweeps > 1) {
      digest = state.memo.DigestOf(list, state);
      // The last sweep made it a list already known to be settled: another would change nothing.
      const uint32_t deepestBefore = state.deepest;
      state.deepest = state.depth;
      const bool settled = IsKnownFixedPoint(list, digest, state);
      record.Reach(state.deepest);
      state.deepest = std::max(deepestBefore, state.deepest);
      if (settled) break;
      if (ExprNode* result = KnownResult(list, digest, sweeps, state, remembered)) {
        record.Reach(state.depth + remembered.nested);
        lastSweep = sweeps + remembered.sweeps - 1;
        list = result;
        break;
      }
      record.Note(digest, sweeps);
    }
    const uint32_t deepestBefore = state.deepest;
    state.deepest = state.depth;
    SweepDepthGuard sweepDepth(state, deepestBefore);
    SweepReach sweepReach(state, record);
    state.changed = 0;
    if (!GroupPass(list)) { list = nullptr; break; }
    CheckParenLinks(list, "GroupPass");
    if (!NeedsSimplifying(list)) break;
    if (!NumberPass(list, known)) { list = nullptr; break; }
    CheckParenLinks(list, "NumberPass");
    if (!NeedsSimplifying(list)) break;
    {
      // The sign pass keeps the terms as they are unless it changes something (it does not
      // read the flag, so its own changes are watched alone).
      const uint8_t changedBefore = state.changed;
      state.changed = 0;
      if (!SignOfGroupsPass(list)) { list = nullptr; break; }
      if (state.changed) known.Forget();
      state.changed |= changedBefore;
    }
    CheckParenLinks(list, "SignOfGroupsPass");
    if (!TermPass(list, known)) { list = nullptr; break; }
    CheckParenLinks(list, "TermPass");
    if (!NeedsSimplifying(list)) break;
    if (!SumPass(list, known)) { list = nullptr; break; }
    CheckParenLinks(list, "SumPass");
    if (!NeedsSimplifying(list)) break;
    if (!FunctionPass(list)) { list = nullptr; break; }
    CheckParenLinks(list, "FunctionPass");
    if (!NeedsSimplifying(list)) break;
    if (!state.changed) {
      bool merged = false;
      list = CombineLikeTerms(list, &merged);
      if (merged) state.changed = 1;
      CheckParenLinks(list, "CombineLikeTerms");
    }
    if (!state.changed && GetSettings().autoFactor == kOn) {
      if (!CommonDenominatorPass(list)) { list = nullptr; break; }
      CheckParenLinks(list, "CommonDenominatorPass");
    }
    if (!state.changed) {
      // A sweep that left the tokens as they were: the list is a fixed point.
      if (state.memo.DigestOf(list, state) == digest) state.memo.AddFixedPoint(digest, state.deepest - state.depth);
      break;
    }
  }
  record.Finish(list, lastSweep ? lastSweep : sweeps);
  state.changed = saved;
  if (state.depth == 1) state.unsettled = false;
  return list;
}

ExprNode* SimplifyExpression(ExprNode* list) {
  Settings& settings = GetSettings();
  SimplifierState& state = gSimplifierState;
  for (int rerun = 0; list && rerun < 8; ++rerun) {
    const uint64_t count = CountNodes(list, nullptr, 3500);
    if (!state.warnedLargeExpression && count >= 1300 && settings.autoZee == kAuto &&
        settings.autoRhs != kAll) {
      PrintMessage("051");
      settings.autoZee = kOn;
      PrintMessage("052");
      state.warnedLargeExpression = true;
    }
    {
      SettingGuard<const char*> v4(settings.autoSimplifyV4);
      if (count >= 3500 && settings.autoSimplifyV4 == kAuto) settings.autoSimplifyV4 = kOff;
      list = RunSimplifierPasses(list);
    }
    if (!list || (settings.autoEpsilonAbsolute == 0.0 && settings.autoEpsilonRelative == 0.0)) break;
    bool snapped = false;
    list = WritableList(list);
    for (ExprNode* p = list; p; p = p->next) {
      if (p->kind == kNodeNumber && SnapToIntegerByEpsilon(&p->value.number)) snapped = true;
    }
    if (!snapped) break;
  }
  return list;
}

namespace {

struct InlineContext {
  const Symbol* keep = nullptr;
  std::vector<const Symbol*> inlining;  // Symbols whose values are being inlined
  ExprNode* whole = nullptr;            // the list, for the messages that print it
  // Under SetAutoRhs ALL every value is written out, and the values of a chain of names that
  // each use the one before several times grow with every link: when the list written out
  // would pass the limit, its largest names keep their names (every use of them) until the
  // rest fits.
  std::unordered_map<const Symbol*, uint64_t> writtenOut;  // the nodes of each value written out
  std::vector<const Symbol*> kept;                          // largest first
  bool OnStack(const Symbol* s) const {
    for (const Symbol* t : inlining) {
      if (t == s) return true;
    }
    return false;
  }
};

bool IsInlined(const Symbol& s, const InlineContext& context) {
  return &s != context.keep && s.kind != kKindMatrix && !(s.kind > kKindUnitVector && s.kind <= '\\') &&
         s.value.expr && ShouldSubstituteValue(s);
}

// The nodes the value of s takes written out with every value it holds, counted once per
// Symbol and no further than just past the limit.
uint64_t WrittenOutSize(const Symbol& s, InlineContext& context) {
  if (auto it = context.writtenOut.find(&s); it != context.writtenOut.end()) return it->second;
  context.writtenOut[&s] = 1;  // met again inside its own value: the inlining reports it
  const ExprNode* value = s.value.expr;
  uint64_t n = value->next ? 2 : 0;
  for (const ExprNode* p = value; p && n <= kWrittenOutNodeLimit; p = p->next) {
    const Symbol* t = GetNodeSymbol(p);
    n += t && IsInlined(*t, context) ? WrittenOutSize(*t, context) : 1;
  }
  n = std::min(n, kWrittenOutNodeLimit + 1);
  context.writtenOut[&s] = n;
  return n;
}

bool InlineRange(ExprNode* first, const ExprNode* stop, InlineContext& context);

// Once per command: the name stays in the result, and why.
void NoteKeptName(const Symbol& s) {
  SimplifierState& state = gSimplifierState;
  const uint32_t command = GetLoopState().commandNumber;
  if (state.keptNameNoted && state.keptNameNoteCommand == command) return;
  state.keptNameNoted = true;
  state.keptNameNoteCommand = command;
  const std::string name = GetSymbolName(s);
  const std::string limit = std::to_string(kWrittenOutNodeLimit);
  PrintMessage("946", {name.c_str(), limit.c_str()});
}

// Replaces node p by a parenthesized copy of value; returns the new ")".
ExprNode* ReplaceByGroup(ExprNode* p, const ExprNode* value) {
  ExprRange copy = CopyExpression(value, nullptr);
  ExprNode* close = NewOperatorNode(kNodeClose);
  copy.last->next = close;
  close->next = p->next;
  p->kind = kNodeOpen;
  LinkParens(p, close);
  p->next = copy.first;
  return close;
}

bool InlineNode(ExprNode*& p, InlineContext& context) {
  size_t pushed = 0;
  bool ok = true;
  for (Symbol* s = GetNodeSymbol(p); s && s != context.keep; s = GetNodeSymbol(p)) {
    if (s->kind == kKindMatrix) {
      if (s->rows == 1 && s->cols == 1 && s->value.cells && s->value.cells[0]) {
        const ExprNode* cell = s->value.cells[0];
        if (IsZeroSentinel(cell) || !cell->next) {
          CopyNodeValue(p, cell);
          continue;
        }
        ExprNode* close = ReplaceByGroup(p, cell);
        ok = InlineRange(p->next, close, context);
        p = close;
        break;
      }
      PrintLiteralMessage("   ");
      PrintExpression(context.whole);
      PrintLiteralMessage("\n\n");
      PrintMessage("889");
      ok = false;
      break;
    }
    if (s->kind > kKindUnitVector && s->kind <= '\\') {
      PrintExpressionLine(context.whole);
      PrintMessage("890");
      ok = false;
      break;
    }
    if (!s->value.expr || !ShouldSubstituteValue(*s)) break;
    if (context.OnStack(s)) {
      ReportRecursiveDefinition(*s);
      ok = false;
      break;
    }
    // Inside a value counted whole, every name fits.
    if (context.inlining.empty() && std::find(context.kept.begin(), context.kept.end(), s) != context.kept.end()) break;
    context.inlining.push_back(s);
    ++pushed;
    const ExprNode* value = s->value.expr;
    if (!value->next) {
      CopyNodeValue(p, value);
      continue;
    }
    ExprNode* close = ReplaceByGroup(p, value);
    ok = InlineRange(p->next, close, context);
    p = close;
    break;
  }
  context.inlining.resize(context.inlining.size() - pushed);
  return ok;
}

// The names of the list kept so that the list written out stays within the limit, largest
// first.
void ChooseKeptNames(const ExprNode* list, InlineContext& context) {
  std::vector<std::pair<const Symbol*, uint64_t>> uses;  // each name inlined, and how often
  for (const ExprNode* p = list; p; p = p->next) {
    const Symbol* s = GetNodeSymbol(p);
    if (!s || !IsInlined(*s, context)) continue;
    auto it = std::find_if(uses.begin(), uses.end(), [s](const auto& u) { return u.first == s; });
    if (it == uses.end()) {
      uses.emplace_back(s, 1);
    } else {
      ++it->second;
    }
  }
  uint64_t total = 0;
  std::vector<std::pair<uint64_t, const Symbol*>> sized;  // nodes of all its uses
  for (const auto& [s, count] : uses) {
    const uint64_t nodes = std::min(WrittenOutSize(*s, context) * count, kWrittenOutNodeLimit + 1);
    sized.emplace_back(nodes, s);
    total += nodes;
  }
  if (total <= kWrittenOutNodeLimit) return;
  std::stable_sort(sized.begin(), sized.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [nodes, s] : sized) {
    if (total <= kWrittenOutNodeLimit) break;
    context.kept.push_back(s);
    total -= nodes;
  }
}

bool InlineRange(ExprNode* first, const ExprNode* stop, InlineContext& context) {
  for (ExprNode* p = first; p && p != stop; p = p->next) {
    if (GetNodeSymbol(p) && !InlineNode(p, context)) return false;
  }
  return true;
}

}  // namespace

ExprNode* EvaluateAndSimplifyKeeping(ExprNode* list, const Symbol* keep) {
  if (!list) return nullptr;
  list = WritableList(list);
  InlineContext context;
  context.keep = keep;
  context.whole = list;
  if (GetSettings().autoRhs == kAll) ChooseKeptNames(list, context);
  if (!InlineRange(list, nullptr, context)) return nullptr;
  if (!context.kept.empty()) NoteKeptName(*context.kept.front());
  return SimplifyExpression(list);
}

ExprNode* EvaluateAndSimplify(ExprNode* list) { return EvaluateAndSimplifyKeeping(list, nullptr); }

namespace {

// Simplifies every stored cell of a matrix reference in place; null when a cell fails.
template <class CellSimplifier>
ExprNode* SimplifyMatrixCells(ExprNode* list, CellSimplifier simplifyCell) {
  Symbol* matrix = GetMatrixSymbolOfNode(list);
  if (!matrix || list->next) return list;
  const uint64_t cells = uint64_t{matrix->rows} * matrix->cols;
  for (uint64_t i = 0; i < cells; ++i) {
    ExprNode* cell = matrix->value.cells[i];
    if (!cell || IsZeroSentinel(cell)) continue;
    cell = simplifyCell(cell);
    if (!cell) return nullptr;
    matrix->value.cells[i] = cell;
  }
  return list;
}

}  // namespace

ExprNode* SimplifyByKind(ExprNode* list, char kind) {
  if (!list) return nullptr;
  if (kind <= kKindUnassignedScalar) return EvaluateAndSimplify(list);
  if (kind <= kKindTriadic) return OrderVectorTerms(list);
  return SimplifyMatrixCells(list, [](ExprNode* cell) { return EvaluateAndSimplify(cell); });
}

ExprNode* SimplifyDeep(ExprNode* list) {
  if (!list) return nullptr;
  switch (GetExpressionType(list)) {
    case kTypeVector: return CollectVectorByUnitVectors(list, nullptr);
    case kTypeMatrix: return SimplifyMatrixCells(list, [](ExprNode* cell) { return SimplifyDeep(cell); });
    default: return EvaluateAndSimplify(list);
  }
}

ExprNode* AutoZeeOrSimplify(ExprNode* list, char zeeHint) {
  if (GetSettings().autoZee == kOn) return ApplyAutoZee(list, zeeHint);
  return EvaluateAndSimplify(list);
}

ExprNode* ApplyAutoZeeOrSimplify(ExprNode* list, char zeeHint, const Symbol* keep) {
  if (GetSettings().autoZee == kOn) return ApplyAutoZee(list, zeeHint, keep);
  return EvaluateAndSimplifyKeeping(list, keep);
}

ExprNode* SimplifyByExpressionType(ExprNode* list, char zeeHint, bool plain) {
  if (!list) return nullptr;
  switch (GetExpressionType(list)) {
    case kTypeVector: return CollectVectorByUnitVectors(list, nullptr);
    case kTypeMatrix:
      return SimplifyMatrixCells(list, [zeeHint](ExprNode* cell) {
        return GetExpressionType(cell) == kTypeScalar ? AutoZeeOrSimplify(cell, zeeHint) : SimplifyDeep(cell);
      });
    default: return plain ? EvaluateAndSimplify(list) : AutoZeeOrSimplify(list, zeeHint);
  }
}

ExprNode* SimplifyThenZee(ExprNode* list) {
  list = EvaluateAndSimplify(list);
  if (list && GetSettings().autoZee == kOn) list = ApplyAutoZee(list, 0);
  return list;
}

ExprNode* SimplifyWithEpsilons(ExprNode* list, double absolute, double relative) {
  Settings& settings = GetSettings();
  SettingGuard<double> a(settings.autoEpsilonAbsolute, absolute);
  SettingGuard<double> r(settings.autoEpsilonRelative, relative);
  SettingGuard<const char*> factor(settings.autoFactor);
  if (absolute != 0.0 || relative != 0.0) {
    settings.autoFactor = kOff;
    list = SimplifyDeep(list);
  }
  settings.autoFactor = kOn;
  return SimplifyDeep(list);
}
