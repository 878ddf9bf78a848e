#include "symbolic/expr/simplifier_memo.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol.h"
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
};

// Everything outside the list that a pass reads: every setting (a few matter, hashing all
// costs nothing) and the simplifier's flags that switch passes on and off, one word each.
void GatherContext(ContextWords& w, const SimplifierState& state) {
  const Settings& s = GetSettings();
  size_t i = 0;
  auto put = [&](const auto& field) {
    uint64_t word = 0;
    static_assert(sizeof field <= sizeof word);
    std::memcpy(&word, &field, sizeof field);
    w[i++] = word;
  };
  put(s.autoDifferentiate);
  put(s.autoEpsilonAbsolute);
  put(s.autoEpsilonRelative);
  put(s.autoExpress);
  put(s.screenDisplay);
  put(s.autoFactor);
  put(s.autoOverwrite);
  put(s.autoRhs);
  put(s.autoTaylorSeries);
  put(s.autoTrigonometry);
  put(s.autoZee);
  put(s.basisSubscripts);
  put(s.complex);
  put(s.degrees);
  put(s.digits);
  put(s.autoSimplifyAcos);
  put(s.autoSimplifyAsin);
  put(s.autoSimplifyAtan);
  put(s.autoSimplifyV4);
  put(s.legacyDefaults);
  put(s.nameCaseSensitive);
  put(state.likeTermsEnabled);
  put(state.trigCollectRunning);
  put(state.foldAsComputed);
  put(state.sweepLimit);
  assert(i == w.size());
}

// What the digest reads of a token, by its kind: nothing beyond the kind, the bits of a number,
// the referent of a reference, or the referent of one read through its contents (an object or
// a matrix). One table look-up per token instead of a chain of range tests.
enum TokenClass : uint8_t { kPlainToken, kNumberToken, kSymbolToken, kReadThroughToken };

std::array<uint8_t, 256> MakeTokenClasses() {
  std::array<uint8_t, 256> classes{};
  for (unsigned kind = 0; kind < classes.size(); ++kind) {
    const auto k = static_cast<uint8_t>(kind);
    if (IsObjectNodeKind(k) || k == kNodeMatrix) classes[kind] = kReadThroughToken;
    else if (IsSymbolNodeKind(k)) classes[kind] = kSymbolToken;
    else if (k == kNodeNumber) classes[kind] = kNumberToken;
  }
  return classes;
}

const std::array<uint8_t, 256> kTokenClasses = MakeTokenClasses();

// Each kind's part of a token's two words.
std::array<std::pair<uint64_t, uint64_t>, 256> MakeKindWords() {
  std::array<std::pair<uint64_t, uint64_t>, 256> words{};
  for (uint64_t kind = 0; kind < words.size(); ++kind) {
    words[kind] = {kind * 0x9e3779b97f4a7c15ull, (kind << 57) + kind};
  }
  return words;
}

const std::array<std::pair<uint64_t, uint64_t>, 256> kKindWords = MakeKindWords();

}  // namespace

ListDigest SimplifierMemo::DigestOf(const ExprNode* list, const SimplifierState& state) const {
  // The context is the same for nearly every list of a command: its part of the hashes is
  // taken from the last list's when its words are.
  ContextWords words;
  GatherContext(words, state);
  if (!contextKnown_ || words != contextWords_) {
    DigestBuilder context;
    for (uint64_t word : words) context.Add(word);
    contextWords_ = words;
    contextH1_ = context.h1;
    contextH2_ = context.h2;
    contextKnown_ = true;
  }
  DigestBuilder b;
  b.h1 = contextH1_;
  b.h2 = contextH2_;
  bool lasting = true;
  for (const ExprNode* p = list; p; p = p->next) {
    // The tokens exactly: a number by its bits, a reference by its referent; the link of a
    // parenthesis is no part of the expression. The kind enters each hash its own way, so
    // that no two tokens give both the same words.
    const uint8_t kind = p->kind;
    const uint8_t token = kTokenClasses[kind];
    uint64_t value = 0;
    if (token != kPlainToken) std::memcpy(&value, &p->value, sizeof value);
    uint64_t word1 = value ^ kKindWords[kind].first;
    uint64_t word2 = value + kKindWords[kind].second;
    ++b.length;
    if (token >= kSymbolToken && p->value.referent) {
      // What the passes read of a referred Symbol: its kind (a reference keeps the kind it
      // was made with, the Symbol's may have changed since), its sign, its name and its
      // number, which order the terms; they enter the token's own words. A matrix is read
      // through its cells and an object through its record: a list referring to one is
      // remembered for the running simplification only.
      const Symbol* s = p->GetSymbol();
      if (token == kReadThroughToken || s->kind == kKindMatrix) {
        lasting = false;
      } else {
        const uint64_t attributes = uint64_t{static_cast<uint8_t>(s->kind)} |
                                    uint64_t{static_cast<uint32_t>(s->signAttribute) & 0xffffffu} << 8 |
                                    uint64_t{s->rows} << 32;
        word1 ^= attributes * 0xd6e8feb86659fd93ull;
        word2 += (attributes << 1) + reinterpret_cast<uintptr_t>(s->name);
      }
    }
    b.Add(word1, word2);
  }
  return {Scramble(b.h1 ^ b.length), Scramble(b.h2 + b.length), b.length, lasting};
}

namespace {

constexpr size_t kFirstLastingSlots = size_t{1} << 12;
constexpr size_t kMostLastingSlots = size_t{1} << 17;

// The stamp of the running command: the per-command scratch is emptied before each one.
uint64_t CommandStamp() { return GetCommandScratchGeneration() + 1; }

// The slot's tag: differs for most other digests and for the same digest under another command.
uint32_t TagOf(const ListDigest& digest, uint64_t command) {
  return static_cast<uint32_t>((digest.h1 >> 32) ^ (command * 0x9e3779b97f4a7c15ull >> 32));
}

}  // namespace

const SimplifierMemo::LastingEntry* SimplifierMemo::FindLasting(const ListDigest& digest) const {
  if (!digest.lasting || lasting_.empty() || lastingCommand_ != CommandStamp()) return nullptr;
  const size_t slot = digest.h1 & (lasting_.size() - 1);
  if (tags_[slot] != TagOf(digest, lastingCommand_)) return nullptr;
  const LastingEntry& e = lasting_[slot];
  if (e.command != lastingCommand_ || e.h1 != digest.h1 || e.h2 != digest.h2 || e.length != digest.length) {
    return nullptr;
  }
  return &e;
}

bool SimplifierMemo::AddLasting(const ListDigest& digest, uint32_t nested) {
  if (digest.length > UINT32_MAX) return false;
  const uint64_t command = CommandStamp();
  if (command != lastingCommand_) {
    // The entries of an earlier command carry its stamp: they are no entries any more.
    lastingCommand_ = command;
    lastingAdded_ = 0;
  }
  if (lasting_.empty()) {
    lasting_.assign(kFirstLastingSlots, LastingEntry{});
    tags_.assign(kFirstLastingSlots, 0);
  }
  if (++lastingAdded_ > lasting_.size() / 2 && lasting_.size() < kMostLastingSlots) {
    std::vector<LastingEntry> larger(2 * lasting_.size(), LastingEntry{});
    std::vector<uint32_t> largerTags(larger.size(), 0);
    for (size_t i = 0; i < lasting_.size(); ++i) {
      const LastingEntry& e = lasting_[i];
      if (e.command != command) continue;
      const size_t slot = e.h1 & (larger.size() - 1);
      larger[slot] = e;
      largerTags[slot] = tags_[i];
    }
    lasting_.swap(larger);
    tags_.swap(largerTags);
  }
  const size_t slot = digest.h1 & (lasting_.size() - 1);
  lasting_[slot] = LastingEntry{digest.h1, digest.h2, static_cast<uint32_t>(digest.length), nested, command};
  tags_[slot] = TagOf(digest, command);
  return true;
}

void SimplifierMemo::AddFixedPoint(const ListDigest& digest, uint32_t nested) {
  if (digest.lasting && AddLasting(digest, nested)) return;
  fixedPoints_[digest] = nested;
}

bool SimplifierMemo::IsFixedPoint(const ListDigest& digest, SimplifierState& state) const {
  if (state.memoSuspendedDepth != 0 && state.memoSuspendedDepth == state.depth) return false;
  uint32_t nested = 0;
  if (digest.lasting && digest.length <= UINT32_MAX) {
    // Kept by the command's memory only.
    const LastingEntry* e = FindLasting(digest);
    if (!e) return false;
    nested = e->nested;
  } else if (auto found = fixedPoints_.find(digest); found != fixedPoints_.end()) {
    nested = found->second;
  } else {
    return false;
  }
  const uint32_t reached = state.depth + nested;
  if (reached > state.depthLimit) return false;  // the sweep itself reports the depth
  if (reached > state.deepest) state.deepest = reached;
  return true;
}
