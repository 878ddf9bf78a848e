#include "symbolic/expr/expr_order.h"

#include <cstring>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/expr/expr_predicates.h"

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

inline uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// Names compare without case in the "C" locale the program runs in: A-Z fold to a-z.
inline unsigned char FoldCase(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

uint64_t HashName(const char* name, bool exact) {
  uint64_t h = kFnvOffset;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    h = (h ^ (exact ? *p : FoldCase(*p))) * kFnvPrime;
  }
  return h;
}

// The folded hash is kept with the Symbol, the exact one (single lookups only) is not.
uint64_t HashSymbolName(const Symbol* s, bool exactNames) {
  if (exactNames) return HashName(s->name, true);
  if (s->foldedNameHashOf != s->name) {
    auto* cached = const_cast<Symbol*>(s);
    cached->foldedNameHash = HashName(s->name, false);
    cached->foldedNameHashOf = s->name;
  }
  return s->foldedNameHash;
}

// The order of two nodes of equal kind letter.
[[gnu::always_inline]] inline int CompareNodePair(const ExprNode* a, const ExprNode* b) {
  if (a->kind == kNodeNumber && b->kind == kNodeNumber) {
    const double x = a->Number(), y = b->Number();
    if (x < y) return -1;
    if (x > y) return 1;
    return 0;  // equal, or values that do not compare
  }
  const Symbol* s = GetNodeSymbol(a);
  const Symbol* t = GetNodeSymbol(b);
  if (!s || !t) {
    // Object references: the records themselves tell them apart.
    if (IsObjectNodeKind(a->kind) && IsObjectNodeKind(b->kind) &&
        a->value.referent != b->value.referent) {
      return a->value.referent < b->value.referent ? -1 : 1;
    }
    return 0;
  }
  if (s == t) return 0;
  if (!s->name != !t->name) return s->name ? -1 : 1;
  // One text is one name (every intermediate variable shares one): only the numbers differ.
  if (s->name && t->name && s->name != t->name) {
    const int c = CompareNames(s->name, t->name);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  if (s->rows != t->rows) return s->rows < t->rows ? -1 : 1;
  return 0;
}

// The kinds whose nodes the order tells apart by more than the kind: numbers by value, the
// references by their referent. Two nodes of one other kind always compare equal.
inline bool ReadsValue(unsigned kind) {
  return IsObjectNodeKind(static_cast<uint8_t>(kind)) || (kind >= kNodeNumber && kind <= kNodeSymbolLast);
}

// True when the two nodes certainly compare equal without looking further: one kind, and
// either a kind read by nothing else or the same value bits (the same number, the same
// referent). Most pairs of a walk over two ranges with a common beginning are of this sort.
inline bool SameToken(const ExprNode* a, const ExprNode* b) {
  if (a->kind != b->kind) return false;
  uint64_t x, y;
  std::memcpy(&x, &a->value, sizeof x);
  std::memcpy(&y, &b->value, sizeof y);
  return x == y || !ReadsValue(a->kind);
}

int WalkRanges(const ExprNode* a, const ExprNode* endA, const ExprNode* b, const ExprNode* endB) {
  for (; a != endA && b != endB; a = a->next, b = b->next) {
    if (SameToken(a, b)) continue;
    const uint8_t ka = GetNodeKindLetter(a, true);
    const uint8_t kb = GetNodeKindLetter(b, true);
    if (ka != kb) return ka < kb ? -1 : 1;
    if (const int c = CompareNodePair(a, b)) return c;
  }
  return 0;
}

}  // namespace

int CompareExpressions(const ExprNode* first1, const ExprNode* last1, const ExprNode* first2,
                       const ExprNode* last2) {
  const ExprNode* end1 = last1 ? last1->next : nullptr;
  const ExprNode* end2 = last2 ? last2->next : nullptr;
  uint32_t length1 = 0, length2 = 0;
  uint8_t k1 = 0, k2 = 0;
  for (const ExprNode* p = first1; p != end1; p = p->next) {
    ++length1;
    const uint8_t k = GetNodeKindLetter(p, true);
    if (k > k1) k1 = k;
  }
  for (const ExprNode* p = first2; p != end2; p = p->next) {
    ++length2;
    const uint8_t k = GetNodeKindLetter(p, true);
    if (k > k2) {
      k2 = k;
      if (k2 > k1) return -1;  // the second already holds a higher kind
    }
  }
  if (k1 != k2) return k1 < k2 ? -1 : 1;
  if (length1 != length2) return length1 < length2 ? -1 : 1;
  return WalkRanges(first1, end1, first2, end2);
}

int CompareSingleNodes(const ExprNode* a, const ExprNode* b) {
  // For one node each, the highest kind is the node's own letter and the lengths are equal:
  // what is left of the walk is the one pair.
  const uint8_t ka = GetNodeKindLetter(a, true);
  const uint8_t kb = GetNodeKindLetter(b, true);
  if (ka != kb) return ka < kb ? -1 : 1;
  return CompareNodePair(a, b);
}

ExprKey ComputeExprKey(const ExprNode* first, const ExprNode* last) {
  ExprKey key;
  key.hash = kFnvOffset;
  const ExprNode* end = last ? last->next : nullptr;
  const bool exactNames = GetSettings().nameCaseSensitive == kOn;
  for (const ExprNode* p = first; p != end; p = p->next) {
    ++key.length;
    const uint8_t k = GetNodeKindLetter(p, true);
    if (k > key.highestKind) key.highestKind = k;
    uint64_t h = Mix(key.hash, k);
    if (p->kind == kNodeNumber) {
      double v = p->Number();
      if (v == 0.0) v = 0.0;  // -0 and +0 compare equal
      if (v != v) key.unordered = true;
      uint64_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      h = Mix(h, bits);
    } else if (const Symbol* s = GetNodeSymbol(p)) {
      h = Mix(h, s->name ? HashSymbolName(s, exactNames) : 0);
      h = Mix(h, s->rows);
    } else if (IsObjectNodeKind(p->kind)) {
      h = Mix(h, reinterpret_cast<uintptr_t>(p->value.referent));
    } else if (IsSymbolNodeKind(p->kind)) {
      key.unordered = true;
    }
    key.hash = h;
  }
  return key;
}

ExprKey ComputeOrderKey(const ExprNode* first, const ExprNode* last) {
  ExprKey key;
  const ExprNode* end = last ? last->next : nullptr;
  for (const ExprNode* p = first; p != end; p = p->next) {
    ++key.length;
    const uint8_t k = GetNodeKindLetter(p, true);
    if (k > key.highestKind) key.highestKind = k;
  }
  return key;
}

ExprKey ComputeOrderKeyNotingVectors(const ExprNode* first, const ExprNode* last, bool* vector) {
  ExprKey key;
  bool any = false;
  const ExprNode* end = last ? last->next : nullptr;
  for (const ExprNode* p = first; p != end; p = p->next) {
    ++key.length;
    const uint8_t k = GetNodeKindLetter(p, true);
    if (k > key.highestKind) key.highestKind = k;
    if (p->kind >= kKindUnitVector && p->kind <= kNodeMatrix) any = true;
  }
  *vector = any;
  return key;
}

int CompareWithKeys(const ExprNode* first1, const ExprNode* last1, const ExprKey& key1,
                    const ExprNode* first2, const ExprNode* last2, const ExprKey& key2) {
  if (key1.highestKind != key2.highestKind) return key1.highestKind < key2.highestKind ? -1 : 1;
  if (key1.length != key2.length) return key1.length < key2.length ? -1 : 1;
  return WalkRanges(first1, last1 ? last1->next : nullptr, first2, last2 ? last2->next : nullptr);
}

bool WalkFindsDifference(const ExprNode* first1, const ExprNode* last1, const ExprNode* first2,
                         const ExprNode* last2) {
  const ExprNode* end1 = last1 ? last1->next : nullptr;
  const ExprNode* end2 = last2 ? last2->next : nullptr;
  const ExprNode* a = first1;
  const ExprNode* b = first2;
  for (; a != end1 && b != end2; a = a->next, b = b->next) {
    if (SameToken(a, b)) continue;
    if (GetNodeKindLetter(a, true) != GetNodeKindLetter(b, true)) return true;
    if (CompareNodePair(a, b) != 0) return true;
  }
  // Equal pairs all the way: the ranges differ when one goes on after the other ended.
  return a != end1 || b != end2;
}

bool SameWithKeys(const ExprNode* first1, const ExprNode* last1, const ExprKey& key1,
                  const ExprNode* first2, const ExprNode* last2, const ExprKey& key2) {
  if (key1.hash != key2.hash || key1.length != key2.length || key1.highestKind != key2.highestKind) {
    return false;
  }
  return WalkRanges(first1, last1 ? last1->next : nullptr, first2, last2 ? last2->next : nullptr) == 0;
}
