// The canonical order of two ranges against a plain reading of its definition, over random
// pairs of token lists that share a beginning and then part: the highest kind letter, then the
// length, then token by token (the kind letter, then numbers by value, references by name and
// number, objects by their records). The comparisons skip pairs of tokens they can tell equal
// at a glance, so the pool holds tokens that look alike and are not, and tokens that differ
// in bits and still compare equal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "interpreter/symbols/symbol_table.h"
#include "simplifier_fixture.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_order.h"

namespace {

using OrderWalkTest = SimplifierTest;

// A token to be made: its kind and the bits of its value.
struct Token {
  uint8_t kind;
  void* referent = nullptr;
  double number = 0.0;
  bool isNumber = false;
};

bool IsReference(uint8_t kind) { return kind >= kNodeSymbolFirst && kind <= kNodeSymbolLast; }
bool IsObject(uint8_t kind) { return kind >= kNodePoint && kind <= kNodeSystem; }

uint8_t Letter(const ExprNode* n) {
  if (n->kind >= kKindBoolean && n->kind <= kKindUnassignedScalar && n->value.referent) {
    return static_cast<uint8_t>(n->GetSymbol()->kind);
  }
  return n->kind;
}

int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

int ReferencePair(const ExprNode* a, const ExprNode* b) {
  if (a->kind == kNodeNumber && b->kind == kNodeNumber) {
    if (a->Number() < b->Number()) return -1;
    if (a->Number() > b->Number()) return 1;
    return 0;
  }
  const Symbol* s = IsReference(a->kind) ? a->GetSymbol() : nullptr;
  const Symbol* t = IsReference(b->kind) ? b->GetSymbol() : nullptr;
  if (!s || !t) {
    if (IsObject(a->kind) && IsObject(b->kind) && a->value.referent != b->value.referent) {
      return a->value.referent < b->value.referent ? -1 : 1;
    }
    return 0;
  }
  if (s == t) return 0;
  if (!s->name != !t->name) return s->name ? -1 : 1;
  if (s->name && t->name) {
    if (const int c = Sign(CompareNames(s->name, t->name))) return c;
  }
  if (s->rows != t->rows) return s->rows < t->rows ? -1 : 1;
  return 0;
}

int ReferenceCompare(const ExprNode* x, const ExprNode* y) {
  uint8_t kx = 0, ky = 0;
  size_t lx = 0, ly = 0;
  for (const ExprNode* p = x; p; p = p->next, ++lx) kx = std::max(kx, Letter(p));
  for (const ExprNode* p = y; p; p = p->next, ++ly) ky = std::max(ky, Letter(p));
  if (kx != ky) return kx < ky ? -1 : 1;
  if (lx != ly) return lx < ly ? -1 : 1;
  for (; x && y; x = x->next, y = y->next) {
    const uint8_t a = Letter(x), b = Letter(y);
    if (a != b) return a < b ? -1 : 1;
    if (const int c = ReferencePair(x, y)) return c;
  }
  return 0;
}

ExprNode* MakeList(const std::vector<Token>& tokens) {
  ExprNode* head = nullptr;
  ExprNode* tail = nullptr;
  for (const Token& t : tokens) {
    ExprNode* n = AllocateExprNode(t.kind);
    if (t.isNumber) {
      n->value.number = t.number;
    } else {
      n->value.referent = t.referent;
    }
    (tail ? tail->next : head) = n;
    tail = n;
  }
  return head;
}

TEST_F(OrderWalkTest, ComparisonsAgreeWithTheDefinitionOverRandomPairsOfLists) {
  // Symbols that are one, look like one or differ only in what the order reads of them.
  Symbol* x = symbols.Find("x");
  Symbol* bigX = symbols.Make(kKindVariable, "X");  // the same name but for case
  Symbol* zA = symbols.Make(kKindAssignedOther, "z");
  Symbol* zB = symbols.Make(kKindAssignedOther, "z");
  zB->name = zA->name;  // one text, only the numbers differ
  zA->rows = 3;
  zB->rows = 4;
  Symbol* nameless = symbols.Make(kKindConstant, "q");
  nameless->name = nullptr;
  Symbol* changed = symbols.Make(kKindConstant, "r");  // its kind moved on since its nodes were made
  Symbol* matrix = symbols.Make(kKindMatrix, "M");
  Symbol* unit = symbols.Find("a1>");
  static int recordA = 0, recordB = 0;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Token> pool = {
      {kNodeNumber, nullptr, 2.0, true},
      {kNodeNumber, nullptr, -3.0, true},
      {kNodeNumber, nullptr, 0.0, true},
      {kNodeNumber, nullptr, -0.0, true},  // other bits, equal value
      {kNodeNumber, nullptr, nan, true},
      {kNodeNumber, nullptr, -nan, true},
      {kKindVariable, x},
      {kKindVariable, bigX},
      {kKindAssignedOther, zA},
      {kKindAssignedOther, zB},
      {kKindConstant, nameless},
      {kKindVariable, changed},  // made as a variable, a constant now
      {kKindConstant, symbols.Find("k")},
      {kKindVariable, nullptr},  // a reference without its Symbol
      {kNodeMatrix, matrix},
      {kKindUnitVector, unit},
      {kNodePoint, &recordA},
      {kNodePoint, &recordB},
      {kNodeFrame, &recordA},
      {kNodeOpen, &recordA},  // links of parentheses are no part of the order
      {kNodeOpen, &recordB},
      {kNodeClose, nullptr},
      {kNodePlus, nullptr},
      {kNodeTimes, nullptr},
      {kNodePower, &recordB},
      {kFnSin, nullptr},
      {kFnCos, &recordA},
  };
  std::mt19937 random(4711);
  auto pick = [&]() { return pool[random() % pool.size()]; };
  int decidedLate = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    std::vector<Token> common;
    const int prefix = static_cast<int>(random() % 12);
    for (int i = 0; i < prefix; ++i) common.push_back(pick());
    std::vector<Token> first = common, second = common;
    const int tail = static_cast<int>(random() % 4);
    for (int i = 0; i < tail; ++i) first.push_back(pick());
    for (int i = 0; i < tail + static_cast<int>(random() % 2); ++i) second.push_back(pick());
    if (first.empty() || second.empty()) continue;
    ExprNode* a = MakeList(first);
    ExprNode* b = MakeList(second);
    const int expected = ReferenceCompare(a, b);
    if (prefix > 4 && first.size() == second.size()) ++decidedLate;
    ASSERT_EQ(CompareExpressions(a, nullptr, b, nullptr), expected) << "trial " << trial;
    ASSERT_EQ(CompareExpressions(b, nullptr, a, nullptr), ReferenceCompare(b, a)) << "trial " << trial;
    const ExprKey ka = ComputeExprKey(a, nullptr), kb = ComputeExprKey(b, nullptr);
    ASSERT_EQ(CompareWithKeys(a, nullptr, ka, b, nullptr, kb), expected) << "trial " << trial;
    ASSERT_EQ(CompareWithKeys(a, nullptr, ComputeOrderKey(a, nullptr), b, nullptr, ComputeOrderKey(b, nullptr)),
              expected)
        << "trial " << trial;
    if (!ka.unordered && !kb.unordered) {
      ASSERT_EQ(SameWithKeys(a, nullptr, ka, b, nullptr, kb), expected == 0) << "trial " << trial;
    }
    if (!a->next && !b->next) {
      ASSERT_EQ(CompareSingleNodes(a, b), expected) << "trial " << trial;
    }
  }
  EXPECT_GT(decidedLate, 500);  // long common beginnings were walked
}

}  // namespace
