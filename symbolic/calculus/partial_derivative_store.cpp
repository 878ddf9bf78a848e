/*
 * Keeps, per Symbol, a chain of partial-derivative records, each holding a derivative of at most
 * three nodes for one variable under one mode. Records live in a segmented array in the calculus
 * state; a side index maps (chain head, variable) to that variable's records, and a per-head tail
 * map lets appends skip walking the chain. StorePartialDerivative keeps the two mode records of a
 * variable consistent and prints messages 545 to 548 at most once per session. The file also
 * manages the inline time-derivative cache inside each Symbol, and emptying the store clears the
 * array, the index and the tail map together.
 */
#include "symbolic/calculus/partial_derivative_store.h"

#include <cstring>
#include <string>

#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_resets.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_order.h"

namespace {

constexpr uint64_t kRecordsPerBlock = 256;

// A perBlock of zero marks an array not yet set up, so the first call fixes its block size,
// element size and heap mode, and later calls return it unchanged.
SegmentedArray& Records() {
  SegmentedArray& records = GetCalculusState().records;
  if (records.perBlock == 0) {
    records.perBlock = kRecordsPerBlock;
    records.elementSize = sizeof(PartialDerivativeRecord);
    records.mode = SegmentedArrayMode::kHeap;
    // Each record is cleared as it is taken (PartialDerivativeStore).
    records.writtenBeforeRead = true;
  }
  return records;
}

// The stored list of a record (a contiguous linked array, so its head is the first slot).
const ExprNode* StoredList(const PartialDerivativeRecord& r) { return &r.derivative[0]; }

bool SameDerivative(const ExprNode* a, const ExprNode* b) {
  return CompareExpressions(a, nullptr, b, nullptr) == 0;
}

void WriteDerivative(PartialDerivativeRecord& r, const ExprNode* derivative) {
  // Clearing first leaves unused slots and next links zero, so a short copy compares and reads as
  // exactly its own nodes.
  std::memset(static_cast<void*>(r.derivative), 0, sizeof r.derivative);
  // A zero derivative is the one node 0.
  if (!derivative || IsZeroSentinel(derivative)) {
    r.derivative[0].kind = kNodeNumber;
    r.derivative[0].value.number = 0.0;
    return;
  }
  // Callers reject longer lists before this, so the copy fits the three inline slots.
  CopyNodesInto(r.derivative, derivative, kInlineDerivativeNodes);
}

// The records of variable in chain, in chain order (both null when it has none).
PartialRecordPair RecordsOf(PartialDerivativeRecord* chain, const Symbol* variable) {
  if (!chain) return {};
  const PartialRecordPair* p = GetCalculusState().recordIndex.Find(chain, variable);
  return p ? *p : PartialRecordPair{};
}

// Unlike FindPartialDerivativeRecord, the complete byte is ignored: only a record whose mode
// equals mode is returned.
PartialDerivativeRecord* FindExact(PartialDerivativeRecord* chain, const Symbol* variable, uint8_t mode) {
  const PartialRecordPair p = RecordsOf(chain, variable);
  if (p.first && p.first->mode == mode) return p.first;
  if (p.second && p.second->mode == mode) return p.second;
  return nullptr;
}

// The consistency messages are diagnostics of the store itself: one per session is enough.
bool ReportOnce(const char* number, const Symbol& owner) {
  CalculusState& state = GetCalculusState();
  // Returns true only for the first report of the session, which lets a caller print extra detail
  // just that once.
  if (state.consistencyReported) return false;
  state.consistencyReported = true;
  const std::string name = GetSymbolName(owner);
  PrintMessage(number, {name.c_str()});
  return true;
}

void Append(Symbol& owner, PartialDerivativeRecord* record) {
  CalculusState& state = GetCalculusState();
  if (!owner.partials) {
    owner.partials = record;
    // A fresh head may carry bits from a chain that was emptied, so they are reset before this
    // record's bit is added.
    owner.partialVariables = 0;  // the bits of a chain the store has emptied
  } else {
    // The tail is keyed by the chain head; when it is known the walk starts at its next link,
    // otherwise at the head.
    PartialDerivativeRecord*& tail = state.chainTails[owner.partials];
    PartialDerivativeRecord** slot = tail ? &tail->next : &owner.partials;
    while (*slot) slot = &(*slot)->next;
    *slot = record;
  }
  state.chainTails[owner.partials] = record;
  owner.partialVariables |= PartialVariableBit(record->variable);
  // The first record of a variable fills first and the next fills second, which keeps the pair in
  // chain order.
  PartialRecordPair& p = state.recordIndex.FindOrAdd(owner.partials, record->variable);
  (p.first ? p.second : p.first) = record;
}

}  // namespace

bool HoldsZeroDerivative(const PartialDerivativeRecord& r) {
  const ExprNode& n = r.derivative[0];
  // Requiring a null next separates the lone node 0 from a longer list that merely starts with 0.
  return n.kind == kNodeNumber && n.Number() == 0.0 && n.next == nullptr;
}

PartialDerivativeRecord* PartialDerivativeStore(StoreReset mode) {
  SegmentedArray& records = Records();
  if (mode == StoreReset::kEmpty) {
    ResetSegmentedArray(records);
    GetCalculusState().recordIndex.Clear();
    GetCalculusState().chainTails.clear();
    return nullptr;
  }
  // The new record is zeroed, so mode, complete, variable, derivative and next all start empty.
  auto* r = AppendElement<PartialDerivativeRecord>(records);
  std::memset(static_cast<void*>(r), 0, sizeof *r);
  return r;
}

PartialDerivativeRecord* FindPartialDerivativeRecord(PartialDerivativeRecord* chain, const Symbol* variable,
                                                     uint8_t mode) {
  const PartialRecordPair p = RecordsOf(chain, variable);
  for (PartialDerivativeRecord* r : {p.first, p.second}) {
    // A complete record answers for either mode, so the first of the pair in chain order that
    // matches or is complete wins.
    if (r && (r->mode == mode || r->complete)) return r;
  }
  return nullptr;
}

void StorePartialDerivative(Symbol& owner, const Symbol* variable, uint8_t mode, uint8_t complete,
                            const ExprNode* derivative) {
  if (!derivative) return;
  // Counting stops at four nodes: a three-node list counts 3 and is kept, a four-node list counts
  // 4 and is dropped without a message.
  if (!IsZeroSentinel(derivative) && CountNodes(derivative, nullptr, kInlineDerivativeNodes + 1) >
                                         kInlineDerivativeNodes) {
    return;
  }
  // When the owner's bit is clear, both lookups are skipped and no index read happens.
  const bool mayHold = MayHoldPartialOf(owner, variable);
  PartialDerivativeRecord* r = mayHold ? FindExact(owner.partials, variable, mode) : nullptr;
  // The other mode is 0 for any nonzero mode, and 1 for mode 0.
  PartialDerivativeRecord* o = mayHold ? FindExact(owner.partials, variable, mode ? 0 : 1) : nullptr;
  PartialDerivativeRecord probe{};
  // The incoming derivative is written into a scratch record so that it compares in the stored
  // form, with the zero sentinel as the one node 0.
  WriteDerivative(probe, derivative);
  if (!r) {
    r = PartialDerivativeStore(StoreReset::kAppendCleared);
    r->mode = mode;
    r->complete = complete;
    r->variable = variable;
    WriteDerivative(*r, derivative);
    Append(owner, r);
  } else if (!SameDerivative(StoredList(*r), StoredList(probe))) {
    ReportOnce("546", owner);
    WriteDerivative(*r, derivative);
    r->complete = complete;
  } else if (r->complete != complete) {
    // A matching value whose complete byte differs stays complete only when no other-mode record
    // exists or that record holds the same value.
    r->complete = (!o || SameDerivative(StoredList(*o), StoredList(*r))) ? 1 : 0;
    ReportOnce("546", owner);
  }
  if (!o) return;
  if (o->mode == r->mode) {
    ReportOnce("547", owner);
    return;
  }
  PartialDerivativeRecord& zeroMode = r->mode == 0 ? *r : *o;
  PartialDerivativeRecord& oneMode = r->mode == 0 ? *o : *r;
  // A mode-0 zero beside a nonzero value in the other mode prints 548, and only on that first
  // report are both stored derivatives written to the screen.
  if (HoldsZeroDerivative(zeroMode) && !HoldsZeroDerivative(oneMode)) {
    if (ReportOnce("548", owner)) {
      ScreenSyntaxWriter& writer = GetScreenSyntaxWriter();
      writer.WriteString("\n\n storedPartialDerivativeA = ", nullptr);
      writer.WriteString(writer.WriteExpressionToText(zeroMode.derivative).c_str(), nullptr);
      writer.WriteString(" storedPartialDerivativeB = ", nullptr);
      writer.WriteString(writer.WriteExpressionToText(oneMode.derivative).c_str(), nullptr);
      writer.WriteString("\n\n", nullptr);
    }
    return;
  }
  // Differing values leave the other record incomplete; equal values mark both records complete,
  // and 545 is printed when they were not both complete already.
  if (!SameDerivative(StoredList(*r), StoredList(*o))) {
    if (o->complete) ReportOnce("547", owner);
    o->complete = 0;
  } else {
    if (!(r->complete && o->complete)) ReportOnce("545", owner);
    r->complete = 1;
    o->complete = 1;
  }
}

ExprNode* GetStoredPartialDerivative(PartialDerivativeRecord* chain, const Symbol* variable, uint8_t mode,
                                     uint8_t* completeOut) {
  PartialDerivativeRecord* r = FindPartialDerivativeRecord(chain, variable, mode);
  if (!r) return nullptr;
  if (completeOut) *completeOut = r->complete;
  // A stored zero is given back as the shared zero sentinel instead of a copy.
  if (HoldsZeroDerivative(*r)) return GetZeroNode();
  return CopyExpression(StoredList(*r), nullptr).first;
}

void RecordZeroPartialDerivative(Symbol& owner, const Symbol* variable) {
  const PartialDerivativeRecord* r = MayHoldPartialOf(owner, variable) ? FindExact(owner.partials, variable, 0) : nullptr;
  // A mode-0 record that already holds zero is left as it is, whatever its complete byte.
  if (r && HoldsZeroDerivative(*r)) return;
  StorePartialDerivative(owner, variable, 0, 1, GetZeroNode());
}

int GetStoredPartialsState(PartialDerivativeRecord* chain, const Symbol* variable) {
  // This lookup reads the index directly, without the owner-bit check that StorePartialDerivative
  // uses.
  const PartialDerivativeRecord* r = FindExact(chain, variable, 0);
  if (!r) return 2;
  return HoldsZeroDerivative(*r) ? 1 : 0;
}

bool StoreInlineDerivative(Symbol& symbol, const ExprNode* list) {
  if (!list) return false;
  // The same length rule as StorePartialDerivative applies: a list of four or more nodes is
  // refused and the cache is left untouched.
  if (!IsZeroSentinel(list) && CountNodes(list, nullptr, kInlineDerivativeNodes + 1) > kInlineDerivativeNodes) {
    return false;
  }
  std::memset(static_cast<void*>(symbol.derivativeCache), 0, sizeof symbol.derivativeCache);
  if (IsZeroSentinel(list)) {
    symbol.derivativeCache[0].kind = kNodeNumber;
    symbol.derivativeCache[0].value.number = 0.0;
  } else {
    CopyNodesInto(symbol.derivativeCache, list, kInlineDerivativeNodes);
  }
  symbol.derivativeCacheValid = 1;
  return true;
}

void ClearInlineDerivative(Symbol& symbol) {
  std::memset(static_cast<void*>(symbol.derivativeCache), 0, sizeof symbol.derivativeCache);
  symbol.derivativeCacheValid = 0;
}

ExprNode* GetInlineDerivative(const Symbol& symbol) {
  if (!symbol.derivativeCacheValid) return nullptr;
  const ExprNode& head = symbol.derivativeCache[0];
  // A cached lone 0 is given back as the zero sentinel; anything else is returned as a fresh copy.
  if (head.kind == kNodeNumber && head.Number() == 0.0 && !head.next) return GetZeroNode();
  return CopyExpression(&head, nullptr).first;
}

void ClearStoredDerivatives(StoredDerivativesReset type) {
  // The store is emptied first, and then the caches are reset in the mode chosen by type.
  PartialDerivativeStore(StoreReset::kEmpty);
  ResetDerivativeCaches(type == StoredDerivativesReset::kCachesAndPartials ? DerivativeCacheReset::kCachesAndPartials
                                                                            : DerivativeCacheReset::kPartialsOnly);
}
