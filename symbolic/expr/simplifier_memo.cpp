#include "symbolic/expr/simplifier_memo.h"

#include <cstring>

#include "interpreter/settings/settings.h"
#include "symbolic/expr/simplifier.h"

namespace {

inline uint64_t Scramble(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  x ^= x >> 31;
  return x;
}

// Two independent 64-bit hashes of the words: cheap per word, and together long enough
// that two different lists never meet by chance.
struct DigestBuilder {
  uint64_t h1 = 0x243f6a8885a308d3ull;
  uint64_t h2 = 0x13198a2e03707344ull;
  uint64_t length = 0;
  void Add(uint64_t word) { Add(word, word); }
  void Add(uint64_t word1, uint64_t word2) {
    h1 = (((h1 << 23) | (h1 >> 41)) ^ word1) * 0xff51afd7ed558ccdull;
    h2 = (((h2 << 41) | (h2 >> 23)) + word2) * 0xc4ceb9fe1a85ec53ull;
  }
  template <class T>
  void AddField(const T& field) {
    uint64_t word = 0;
    static_assert(sizeof(T) <= sizeof word);
    std::memcpy(&word, &field, sizeof field);
    Add(word);
  }
};

// Everything outside the list that a pass reads: every setting (a few matter, hashing all
// costs nothing) and the simplifier's flags that switch passes on and off.
void AddContext(DigestBuilder& b, const SimplifierState& state) {
  const Settings& s = GetSettings();
  b.AddField(s.autoDifferentiate);
  b.AddField(s.autoEpsilonAbsolute);
  b.AddField(s.autoEpsilonRelative);
  b.AddField(s.autoExpress);
  b.AddField(s.screenDisplay);
  b.AddField(s.autoFactor);
  b.AddField(s.autoOverwrite);
  b.AddField(s.autoRhs);
  b.AddField(s.autoTaylorSeries);
  b.AddField(s.autoTrigonometry);
  b.AddField(s.autoZee);
  b.AddField(s.basisSubscripts);
  b.AddField(s.complex);
  b.AddField(s.degrees);
  b.AddField(s.digits);
  b.AddField(s.autoSimplifyAcos);
  b.AddField(s.autoSimplifyAsin);
  b.AddField(s.autoSimplifyAtan);
  b.AddField(s.autoSimplifyV4);
  b.AddField(s.legacyDefaults);
  b.AddField(s.nameCaseSensitive);
  b.AddField(state.likeTermsEnabled);
  b.AddField(state.trigCollectRunning);
  b.AddField(state.sweepLimit);
}

}  // namespace

ListDigest SimplifierMemo::DigestOf(const ExprNode* list, const SimplifierState& state) const {
  DigestBuilder b;
  AddContext(b, state);
  for (const ExprNode* p = list; p; p = p->next) {
    // The tokens exactly: a number by its bits, a reference by its referent; the link of a
    // parenthesis is no part of the expression.
    uint64_t value = 0;
    if (p->kind == kNodeNumber || IsSymbolNodeKind(p->kind)) std::memcpy(&value, &p->value, sizeof value);
    // The kind enters each hash its own way, so that no two tokens give both the same words.
    b.Add(value ^ (uint64_t{p->kind} * 0x9e3779b97f4a7c15ull), value + (uint64_t{p->kind} << 57) + p->kind);
    ++b.length;
  }
  return {Scramble(b.h1 ^ b.length), Scramble(b.h2 + b.length), b.length};
}

bool SimplifierMemo::IsFixedPoint(const ListDigest& digest, SimplifierState& state) const {
  auto found = fixedPoints_.find(digest);
  if (found == fixedPoints_.end()) return false;
  const uint32_t reached = state.depth + found->second;
  if (reached > state.depthLimit) return false;  // the sweep itself reports the depth
  if (reached > state.deepest) state.deepest = reached;
  return true;
}
