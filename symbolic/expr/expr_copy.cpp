#include "symbolic/expr/expr_copy.h"

#include <cmath>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/paren_links.h"
#include "symbolic/matrix/symbolic_matrix.h"

ExprNode* CopyExprNode(const ExprNode* node) {
  ExprNode* copy = AllocateExprNode(node->kind);
  // A lone copy of a parenthesis belongs to no group yet.
  if (!IsParenNode(node)) copy->value = node->value;
  return copy;
}

void CopyNodeValue(ExprNode* node, const ExprNode* source) {
  ForgetParenLink(node);
  node->kind = source->kind;
  node->value = source->value;
  TakeOverParenLink(node, source);
}

void CopyNodeInto(ExprNode* node, const ExprNode* source) {
  CopyNodeValue(node, source);
  node->next = source->next;
}

namespace {

// Links the copied parentheses pair by pair while a range is copied. The open groups form a
// chain through their own link fields (each "(" names the "(" around it until its ")" is
// copied), so no memory beyond the copies is needed.
class ParenPairing {
 public:
  void Opened(ExprNode* open) {
    open->value.partner = innermost_;
    innermost_ = open;
  }
  void Closed(ExprNode* close) {
    if (!innermost_) return;  // a ")" whose "(" lies before the range
    ExprNode* around = innermost_->value.partner;
    LinkParens(innermost_, close);
    innermost_ = around;
  }
  // Groups the range leaves open keep no link.
  void Finish() {
    while (innermost_) {
      ExprNode* around = innermost_->value.partner;
      innermost_->value.partner = nullptr;
      innermost_ = around;
    }
  }

 private:
  ExprNode* innermost_ = nullptr;
};

// The copy proper: the nodes from p up to stop (with kToEnd, to the end of the list) are
// written into runs of free arena nodes, each run filled in order and counted once, so the
// copies sit at the same arena positions as node-by-node appends would put them.
template <bool kToEnd>
ExprRange CopyNodes(const ExprNode* p, const ExprNode* stop) {
  SegmentedArray& arena = GetMemoryPools().exprNodeArena;
  ParenPairing pairing;
  ExprNode* head = nullptr;
  ExprNode* last = nullptr;
  for (bool more = true; more;) {
    const SegmentedArrayRun run = FreeRunOfSegmentedArray(arena);
    ExprNode* const begin = static_cast<ExprNode*>(static_cast<void*>(run.first));
    ExprNode* const end = begin + run.room;
    ExprNode* q = begin;
    if (last) {
      last->next = begin;
    } else {
      head = begin;
    }
    for (;;) {
      // The source node is read whole before its copy is written: compaction copies down
      // onto nodes it has read already, and this order stays right even onto the node itself.
      const ExprNode* following = p->next;
      const uint8_t kind = p->kind;
      const auto value = p->value;
      q->next = q + 1;
      q->kind = kind;
      q->value = value;
      // A parenthesis gets its partner from the pairing, not from the node it copies.
      if (static_cast<uint8_t>(kind - kNodeOpen) <= kNodeClose - kNodeOpen) {
        if (kind == kNodeOpen) {
          pairing.Opened(q);
        } else {
          q->value.partner = nullptr;
          pairing.Closed(q);
        }
      }
      ++q;
      p = following;
      if (kToEnd ? p == nullptr : p == nullptr || p == stop) {
        more = false;
        break;
      }
      if (q == end) break;
    }
    arena.count += static_cast<uint64_t>(q - begin);
    last = q - 1;
  }
  last->next = nullptr;
  pairing.Finish();
  return {head, last};
}

// Most copies are of one factor, a single node: one append, no pairing. A lone parenthesis
// belongs to no group, as in a longer copy that leaves its partner out.
ExprRange CopyOneNode(const ExprNode* node) {
  auto* copy = AppendElement<ExprNode>(GetMemoryPools().exprNodeArena);
  copy->next = nullptr;
  copy->kind = node->kind;
  copy->value = node->value;
  if (IsParenNode(node)) copy->value.partner = nullptr;
  return {copy, copy};
}

}  // namespace

ExprRange CopyExpression(const ExprNode* first, const ExprNode* stop) {
  if (!first || first == stop) return {};
  if (first->next == stop) return CopyOneNode(first);
  return stop ? CopyNodes<false>(first, stop) : CopyNodes<true>(first, nullptr);
}

ExprRange CopyRange(const ExprNode* first, const ExprNode* last) {
  if (first && first == last) return CopyOneNode(first);
  return CopyExpression(first, last ? last->next : nullptr);
}

ExprNode* MakePersistentExpression(const ExprNode* list) {
  if (!list) return nullptr;
  if (IsZeroSentinel(list) || (list->kind == kNodeNumber && !list->next && list->Number() == 0.0)) {
    return GetZeroNode();
  }
  const uint64_t n = CountNodes(list);
  auto* block = static_cast<ExprNode*>(AllocateMemory(n * sizeof(ExprNode), true));
  CopyNodesInto(block, list, n);
  return block;
}

uint64_t CopyNodesInto(ExprNode* array, const ExprNode* list, uint64_t n) {
  uint64_t i = 0;
  ParenPairing pairing;
  for (const ExprNode* p = list; p && i < n; p = p->next, ++i) {
    array[i].kind = p->kind;
    array[i].value = p->value;
    array[i].next = nullptr;
    if (p->kind == kNodeOpen) {
      pairing.Opened(&array[i]);
    } else if (p->kind == kNodeClose) {
      array[i].value.partner = nullptr;
      pairing.Closed(&array[i]);
    }
    if (i > 0) array[i - 1].next = &array[i];
  }
  pairing.Finish();
  return i;
}

void FreeExpression(ExprNode* block) {
  if (!block || IsZeroSentinel(block)) return;
  FreeMemory(block);
}

namespace {

bool IsMatrixReference(const ExprNode* node) {
  return node && node->kind == kNodeMatrix && !node->next && node->value.referent;
}

}  // namespace

ExprNode* CompactExpression(ExprNode* result, uint64_t mark) {
  if (!result || IsZeroSentinel(result)) {
    SetNodeArenaMark(mark);
    return result;
  }
  if (IsMatrixReference(result)) {
    Symbol* matrix = result->GetSymbol();
    const uint64_t cells = uint64_t{matrix->rows} * matrix->cols;
    CompactExpressionArray(matrix->value.cells, cells, mark);
    return NewSymbolNode(matrix);
  }
  // Nothing above the mark: the result lies below it already. (Copying it up would start
  // exactly at the mark, and the copy down would then clear each node before reading it.)
  if (GetNodeArenaMark() <= mark) return result;
  // The copy up starts above every node allocated so far; the copy down reads each node
  // before the write position can reach it, because writes trail the reads.
  ExprNode* up = CopyExpression(result, nullptr).first;
  SetNodeArenaMark(mark);
  return CopyExpression(up, nullptr).first;
}

bool CompactExpressionArray(ExprNode** lists, uint64_t count, uint64_t mark, ExprNode** lasts) {
  if (GetNodeArenaMark() <= mark) return false;  // every list lies below the mark already
  for (uint64_t i = 0; i < count; ++i) {
    if (lists[i] && !IsZeroSentinel(lists[i])) lists[i] = CopyExpression(lists[i], nullptr).first;
  }
  SetNodeArenaMark(mark);
  for (uint64_t i = 0; i < count; ++i) {
    ExprRange copy;
    if (lists[i] && !IsZeroSentinel(lists[i])) {
      copy = CopyExpression(lists[i], nullptr);
      lists[i] = copy.first;
    }
    if (lasts) lasts[i] = copy.last;
  }
  return true;
}

ExprNode* ResetArenaAndCopyValue(const ExprNode* value, uint64_t mark) {
  SetNodeArenaMark(mark);
  if (!value) return nullptr;
  if (IsZeroSentinel(value)) return GetZeroNode();
  if (IsMatrixReference(value)) return NewSymbolNode(CopyMatrix(*value->GetSymbol()));
  return CopyExpression(value, nullptr).first;
}

ExprRange WrapInParentheses(ExprNode* list, ExprNode* last) {
  if (!list || IsZeroSentinel(list)) return {};
  if (!last) last = FindLastNode(list);
  ExprNode* open = NewOperatorNode(kNodeOpen);
  ExprNode* close = NewOperatorNode(kNodeClose);
  LinkParens(open, close);
  open->next = list;
  last->next = close;
  return {open, close};
}

bool IsWholeGroup(const ExprNode* first, const ExprNode* last) {
  if (!first || first->kind != kNodeOpen) return false;
  ExprNode* close = FindCloseParen(const_cast<ExprNode*>(first));
  if (!close) return false;
  return last ? close == last : close->next == nullptr;
}

ExprRange ParenthesizeIfCompound(ExprNode* list, bool groupAllowed) {
  list = WritableList(list);
  if (!list) return {};
  // A list that is already one factor is returned as it is; one whole group is never
  // wrapped a second time, whatever groupAllowed says.
  (void)groupAllowed;
  ExprNode* end = FindFactorEnd(list, true);
  if (end && !end->next) return {list, end};
  return WrapInParentheses(list, FindLastNode(list));
}

ExprNode* StripOuterParentheses(ExprNode* list) {
  while (list && IsWholeGroup(list, nullptr)) {
    ExprNode* inside = FindMatchingParen(list);
    if (inside == list) break;  // empty group
    inside->next = nullptr;
    list = list->next;
  }
  return list;
}

void SpliceAfter(ExprNode* node, ExprRange range) {
  if (!range.first) return;
  range.last->next = node->next;
  node->next = range.first;
}

ExprNode* InsertInFront(ExprNode* node) {
  ExprNode* copy = CopyExprNode(node);
  if (IsParenNode(node)) {
    // The copy is the parenthesis from now on; node is about to be overwritten.
    copy->value = node->value;
    TakeOverParenLink(copy, node);
    node->value.partner = nullptr;
  }
  copy->next = node->next;
  node->next = copy;
  return copy;
}

ExprNode* ReplaceNodeBy(ExprNode* node, ExprNode* list) {
  list = WritableList(list);
  if (!list->next) {
    CopyNodeValue(node, list);
    return node;
  }
  ExprRange factor = ParenthesizeIfCompound(list, true);
  factor.last->next = node->next;
  CopyNodeInto(node, factor.first);
  return factor.last;
}

ExprNode* SplitTermsIntoMatrix(ExprNode* list) {
  const int terms = CountTopLevelTerms(list);
  Symbol* matrix = NewMatrix(static_cast<uint32_t>(terms > 0 ? terms : 1), 1);
  if (!list) {
    matrix->value.cells[0] = GetZeroNode();
    return NewSymbolNode(matrix);
  }
  list = WritableList(list);
  int i = 0;
  for (ExprNode* term = list; term;) {
    ExprNode* end = FindTermEnd(term);
    ExprNode* separator = end->next;
    end->next = nullptr;
    matrix->value.cells[i++] = term;
    term = separator ? separator->next : nullptr;
  }
  return NewSymbolNode(matrix);
}

bool ConvertDivisionToPowers(ExprNode* list) {
  for (ExprNode* p = list; p; p = p->next) {
    if (p->kind != kNodeDivide || !p->next) continue;
    p->kind = kNodeTimes;
    ExprNode* divisor = p->next;
    ExprNode* baseEnd = FindFactorEnd(divisor, false);
    const bool hasPower = baseEnd->next && baseEnd->next->kind == kNodePower;
    if (!hasPower && divisor->kind == kNodeNumber) {
      if (divisor->Number() == 0.0) {
        PrintMessage("169");
        return false;
      }
      // The reciprocal of a tiny number may overflow, and that of a huge one underflow:
      // then it stays a power -1.
      if (double reciprocal; ReciprocalWithinRange(divisor->Number(), &reciprocal)) {
        divisor->value.number = reciprocal;
        continue;
      }
    }
    if (!hasPower) {
      ExprNode* power = NewOperatorNode(kNodePower);
      ExprNode* minusOne = NewNumberNode(-1.0);
      power->next = minusOne;
      minusOne->next = baseEnd->next;
      baseEnd->next = power;
      continue;
    }
    ExprNode* exponent = baseEnd->next->next;
    ExprNode* exponentEnd = exponent ? FindFactorEnd(exponent, false) : nullptr;
    if (exponent && exponent == exponentEnd && exponent->kind == kNodeNumber) {
      exponent->value.number = -exponent->Number();
      continue;
    }
    // Any other exponent: (divisor) ^ -1.
    ExprNode* factorEnd = exponentEnd ? exponentEnd : baseEnd->next;
    ExprNode* after = factorEnd->next;
    ExprRange wrapped = WrapInParentheses(divisor, factorEnd);
    ExprNode* power = NewOperatorNode(kNodePower);
    ExprNode* minusOne = NewNumberNode(-1.0);
    p->next = wrapped.first;
    wrapped.last->next = power;
    power->next = minusOne;
    minusOne->next = after;
  }
  return true;
}
