// Copies fill runs of free arena nodes at once; they must be exactly what appending node by
// node gives: the same tokens, the same parenthesis links, the same arena positions and the
// same arena mark afterwards, wherever the copy starts and however many blocks it spans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <unordered_map>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "simplifier_fixture.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_scan.h"

namespace {

using ExprCopyRunsTest = SimplifierTest;

constexpr uint64_t kBlock = 2048;  // nodes per arena block

uint64_t Bits(const ExprNode* node) {
  uint64_t bits = 0;
  std::memcpy(&bits, &node->value, sizeof bits);
  return bits;
}

// What a copy must look like, node by node: kind, the value bits (a parenthesis: the list
// position of its partner, or -1), and the arena index.
struct Shape {
  uint8_t kind;
  uint64_t bits;
  int64_t partner;
  uint64_t index;
  bool operator==(const Shape&) const = default;
};

// The shape of a list whose nodes lie in arena indices from..to (UINT64_MAX: elsewhere).
std::vector<Shape> ShapeOf(const ExprNode* list, uint64_t from, uint64_t to) {
  SegmentedArray& arena = GetMemoryPools().exprNodeArena;
  std::unordered_map<const void*, uint64_t> arenaIndex;
  for (uint64_t i = from; i < to; ++i) arenaIndex[SegmentedArrayElementAt(arena, i)] = i;
  std::unordered_map<const ExprNode*, int64_t> position;
  for (const ExprNode* p = list; p; p = p->next) position.emplace(p, static_cast<int64_t>(position.size()));
  std::vector<Shape> shape;
  for (const ExprNode* p = list; p; p = p->next) {
    const auto index = arenaIndex.find(p);
    Shape s{p->kind, 0, -1, index == arenaIndex.end() ? UINT64_MAX : index->second};
    if (p->kind == kNodeOpen || p->kind == kNodeClose) {
      if (p->value.partner) {
        const auto partner = position.find(p->value.partner);
        s.partner = partner == position.end() ? -2 : partner->second;  // -2: a link out of the copy
      }
    } else {
      s.bits = Bits(p);
    }
    shape.push_back(s);
  }
  return shape;
}

// The general copy, held by the test: one arena append per node, and each ")" linked to
// the innermost "(" still open in the range; groups the range cuts keep no link.
ExprRange ReferenceCopy(const ExprNode* first, const ExprNode* stop) {
  ExprRange out;
  std::vector<ExprNode*> open;
  for (const ExprNode* p = first; p && p != stop; p = p->next) {
    ExprNode* copy = AllocateExprNode(p->kind);
    if (p->kind == kNodeOpen) {
      open.push_back(copy);
    } else if (p->kind == kNodeClose) {
      if (!open.empty()) {
        copy->value.partner = open.back();
        open.back()->value.partner = copy;
        open.pop_back();
      }
    } else {
      copy->value = p->value;
    }
    (out.last ? out.last->next : out.first) = copy;
    out.last = copy;
  }
  return out;
}

// A random token list of n nodes: every kind a list holds, random value bits everywhere
// (parentheses too, with links that are right, stale or missing), groups balanced or not.
std::vector<ExprNode*> RandomList(std::mt19937_64& rng, int n, const std::vector<Symbol*>& symbols) {
  static constexpr uint8_t kKinds[] = {kNodePlus, kNodeTimes, kNodePower, kNodeNumber, kNodeNumber,
                                       kFnSin,    kFnAtan2,   kNodeOpen,  kNodeClose,  kNodeMatrix};
  std::vector<ExprNode*> nodes;
  for (int i = 0; i < n; ++i) {
    uint8_t kind = kKinds[rng() % std::size(kKinds)];
    if (rng() % 4 == 0) kind = static_cast<uint8_t>(symbols[rng() % symbols.size()]->kind);
    ExprNode* node = AllocateExprNode(kind);
    const uint64_t bits = rng();
    std::memcpy(&node->value, &bits, sizeof bits);
    if (kind != kNodeNumber && kind != kNodeOpen && kind != kNodeClose && rng() % 2) {
      node->value.referent = symbols[rng() % symbols.size()];
    }
    if (!nodes.empty()) nodes.back()->next = node;
    nodes.push_back(node);
  }
  for (ExprNode* node : nodes) {
    if ((node->kind == kNodeOpen || node->kind == kNodeClose) && rng() % 3 == 0) {
      node->value.partner = nodes[rng() % nodes.size()];
    }
  }
  return nodes;
}

// Appends scratch nodes until the next free index is offset below a block boundary.
void PadToBeforeBlockEnd(uint64_t offset) {
  while ((GetNodeArenaMark() + offset) % kBlock != 0) NewNumberNode(7.0);
}

TEST_F(ExprCopyRunsTest, RunCopiesMatchNodeByNodeCopiesAcrossBlocksAndMarks) {
  std::mt19937_64 rng(20261218);
  const std::vector<Symbol*> referents = {symbols.Find("x"), symbols.Find("y"), symbols.Find("k")};
  const uint64_t base = GetNodeArenaMark();
  for (int round = 0; round < 400; ++round) {
    SetNodeArenaMark(base);
    const int n = round % 10 == 0 ? 1 + static_cast<int>(rng() % (3 * kBlock)) : 1 + static_cast<int>(rng() % 40);
    const std::vector<ExprNode*> nodes = RandomList(rng, n, referents);
    // The range: any start, an end inside or at the end of the list; sometimes a stop that
    // the list never reaches, which copies to the end.
    const size_t from = rng() % nodes.size();
    const size_t to = from + rng() % (nodes.size() - from + 1);
    ExprNode* stop = to < nodes.size() ? nodes[to] : nullptr;
    ExprNode stranger{};
    if (!stop && rng() % 3 == 0) stop = &stranger;
    // Copies start just before a block boundary (the block there may not exist yet), at it,
    // or anywhere in a block.
    const uint64_t offset = rng() % 3 == 0 ? rng() % kBlock : rng() % 4;
    PadToBeforeBlockEnd(offset);
    const uint64_t mark = GetNodeArenaMark();
    const bool asRange = rng() % 2 == 1;
    const ExprNode* last = to > from ? nodes[to - 1] : nullptr;
    const ExprRange fast = asRange ? (to > from ? CopyRange(nodes[from], to < nodes.size() ? last : nullptr)
                                                : ExprRange{})
                                   : CopyExpression(nodes[from], stop);
    const uint64_t fastMark = GetNodeArenaMark();
    const std::vector<Shape> fastShape = ShapeOf(fast.first, mark, fastMark);
    const ExprNode* fastLast = fast.last;
    ASSERT_TRUE(!fastLast || !fastLast->next) << "round " << round;
    if (fast.first) {
      EXPECT_EQ(fastShape.size(), fastMark - mark) << "round " << round;
    }

    SetNodeArenaMark(mark);
    const ExprRange general = ReferenceCopy(nodes[from], asRange && to == nodes.size() ? nullptr : stop);
    EXPECT_EQ(GetNodeArenaMark(), fastMark) << "round " << round;
    EXPECT_EQ(ShapeOf(general.first, mark, GetNodeArenaMark()), fastShape) << "round " << round;
    EXPECT_EQ(general.last, fastLast) << "round " << round;
    EXPECT_EQ(general.first, fast.first) << "round " << round;
  }
}

// Compaction copies the result up and back down to the mark; a result in place, reversed
// or scattered among scratch nodes, or several lists at once, end up at the mark in list
// order, linked as a node-by-node copy links them, and nothing else stays above the mark.
TEST_F(ExprCopyRunsTest, CompactionPutsScatteredListsAtTheMarkAsANodeByNodeCopyWould) {
  std::mt19937_64 rng(5150);
  const std::vector<Symbol*> referents = {symbols.Find("a"), symbols.Find("b")};
  const uint64_t base = GetNodeArenaMark();
  for (int round = 0; round < 120; ++round) {
    SetNodeArenaMark(base);
    for (uint64_t k = rng() % (2 * kBlock); k > 0; --k) NewNumberNode(1.0);  // below the mark
    PadToBeforeBlockEnd(rng() % 3);
    const uint64_t mark = GetNodeArenaMark();
    const int listCount = 1 + static_cast<int>(rng() % 4);
    std::vector<ExprNode*> lists;
    std::vector<std::vector<Shape>> expected;
    uint64_t at = mark;
    for (int l = 0; l < listCount; ++l) {
      const int n = 1 + static_cast<int>(rng() % (round % 8 == 0 ? 2 * kBlock : 30));
      std::vector<ExprNode*> nodes = RandomList(rng, n, referents);
      std::vector<ExprNode*> scattered;
      switch (rng() % 4) {
        case 0:  // where they were made, in order
          scattered = nodes;
          break;
        case 1:  // in reverse order, so that late nodes lie where early copies go
          scattered.assign(nodes.rbegin(), nodes.rend());
          break;
        default: {  // moved to a shuffled arena order, with scratch between them
          std::vector<ExprNode*> order = nodes;
          std::shuffle(order.begin(), order.end(), rng);
          for (ExprNode* node : order) {
            if (rng() % 2) NewNumberNode(2.0);
            ExprNode* moved = AllocateExprNode(node->kind);
            moved->value = node->value;
            node->next = moved;  // forwarding, for the relinking below
          }
          for (ExprNode* node : nodes) scattered.push_back(node->next);
        }
      }
      for (size_t k = 0; k + 1 < scattered.size(); ++k) scattered[k]->next = scattered[k + 1];
      scattered.back()->next = nullptr;
      // The shape a node-by-node copy gives, at the positions compaction must use.
      const uint64_t top = GetNodeArenaMark();
      const ExprRange reference = ReferenceCopy(scattered.front(), nullptr);
      std::vector<Shape> shape = ShapeOf(reference.first, top, GetNodeArenaMark());
      for (Shape& s : shape) s.index = s.index - top + at;
      at += shape.size();
      expected.push_back(shape);
      lists.push_back(scattered.front());
    }
    std::vector<ExprNode*> lasts(lists.size(), nullptr);
    if (listCount == 1 && rng() % 2) {
      lists[0] = CompactExpression(lists[0], mark);
      lasts[0] = FindLastNode(lists[0]);
    } else {
      ASSERT_TRUE(CompactExpressionArray(lists.data(), lists.size(), mark, lasts.data()));
    }
    ASSERT_EQ(GetNodeArenaMark(), at) << "round " << round;
    for (size_t l = 0; l < lists.size(); ++l) {
      EXPECT_EQ(ShapeOf(lists[l], mark, at), expected[l]) << "round " << round << " list " << l;
      EXPECT_EQ(lasts[l], FindLastNode(lists[l]));
    }
  }
}

TEST_F(ExprCopyRunsTest, EmptyRangesAndTheSentinelCopyNothing) {
  ExprNode* list = Build("x + ( y )");
  const uint64_t mark = GetNodeArenaMark();
  EXPECT_EQ(CopyExpression(list, list).first, nullptr);
  EXPECT_EQ(CopyExpression(nullptr, nullptr).first, nullptr);
  EXPECT_EQ(CopyRange(nullptr, nullptr).first, nullptr);
  EXPECT_EQ(GetNodeArenaMark(), mark);
  // A lone parenthesis copied alone belongs to no group.
  ExprNode* open = list->next->next;
  FindCloseParen(open);
  ASSERT_NE(open->value.partner, nullptr);
  const ExprRange lone = CopyRange(open, open);
  EXPECT_EQ(lone.first, lone.last);
  EXPECT_EQ(lone.first->value.partner, nullptr);
  EXPECT_EQ(GetNodeArenaMark(), mark + 1);
}

}  // namespace
