/*
 * Builds the case-insensitive matchers that keyword recognisers combine. Each compares the typed
 * word W with the literal N and returns N's own pointer on a match, so callers can compare results
 * by address. Private helpers cover exact equality, a leading part of N, one optional trailing s,
 * a Get or Set prefix, and a stem-suffix form with optional plurals; the public matchers compose
 * them. GetNamedOptionText builds on FindPrefixFollowedByChar to take out an option's text,
 * reporting an empty one with message 561.
 */
#include "interpreter/keywords/keyword_match.h"

#include <cstdio>
#include <cstring>

#include "interpreter/messages/print_message.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"

namespace {

constexpr const char* kDegreeNames[] = {"degree", "degrees", "deg", "degs"};

bool IsPluralS(char c) { return c == 's' || c == 'S'; }

bool Equal(const char* w, const char* n) { return w && n && CompareNoCase(w, n) == 0; }

// W (all of it) equals the first `length` characters of N.
bool EqualsLeading(const char* w, const char* n, size_t length) {
  // The length is compared first, so W must be exactly `length` characters long. For example, W
  // "Vector" against N "Vectors" with length 6 matches.
  return std::strlen(w) == length && CompareNoCaseN(w, n, length) == 0;
}

// W is N or N followed by one s.
bool EqualsOrPlural(const char* w, const char* n) {
  const size_t ln = std::strlen(n);
  if (CompareNoCaseN(w, n, ln) != 0) return false;
  // Only one s is allowed: with N "Body", "Bodys" matches but "Bodyss" does not.
  return w[ln] == 0 || (IsPluralS(w[ln]) && w[ln + 1] == 0);
}

// W begins with the prefix and the rest satisfies the test.
template <class Test>
bool WithPrefix(const char* w, const char* prefix, Test&& test) {
  const size_t lp = std::strlen(prefix);
  return CompareNoCaseN(w, prefix, lp) == 0 && test(w + lp);
}

// N really begins with Get or Set and has something after it.
bool HasGetSetPrefix(const char* n) {
  // Requiring a length over 3 stops a bare "Get" from counting, so n + 3 never names an empty
  // word.
  return std::strlen(n) > 3 && (CompareNoCaseN(n, "Get", 3) == 0 || CompareNoCaseN(n, "Set", 3) == 0);
}

// W is the stem, an optional s, the suffix and an optional s.
bool MatchStemSuffix(const char* w, const char* stem, const char* suffix) {
  const size_t ls = std::strlen(stem);
  if (CompareNoCaseN(w, stem, ls) != 0) return false;
  const char* afterStem = w + ls;
  // There are two tries, right after the stem and after one s. So with stem "Point" and suffix
  // "Name", both "PointName" and "PointsNames" match.
  for (int plural = 0; plural < 2; ++plural) {
    const char* p = afterStem;
    if (plural) {
      if (!IsPluralS(*p)) continue;
      ++p;
    }
    if (EqualsOrPlural(p, suffix)) return true;
  }
  return false;
}

}  // namespace

bool IsLegacyDialect() { return GetSettings().legacyDefaults; }

const char* MatchKeyword(const char* w, const char* n) { return Equal(w, n) ? n : nullptr; }

const char* MatchEitherName(const char* w, const char* a, const char* n) {
  return Equal(w, n) || Equal(w, a) ? n : nullptr;
}

const char* MatchAnyOfNames3(const char* w, const char* a, const char* b, const char* n) {
  return Equal(w, n) || Equal(w, a) || Equal(w, b) ? n : nullptr;
}

const char* MatchKeywordOrAbbreviation(const char* w, const char* a, const char* n) {
  if (!w || !n) return nullptr;
  return EqualsOrPlural(w, n) || (a && EqualsOrPlural(w, a)) ? n : nullptr;
}

const char* MatchNameOrPlural(const char* w, const char* n, unsigned wLength) {
  if (!w || !n) return nullptr;
  const size_t lw = strnlen(w, wLength);  // never past the word's end
  const size_t ln = std::strlen(n);
  if (CompareNoCaseN(w, n, ln) != 0) {
    return nullptr;
  }
  if (lw == ln) return n;
  // W must be exactly one character longer than N, and that character must be s. With N "Point", a
  // W of length 6 reading "Points" matches.
  return lw == ln + 1 && IsPluralS(w[ln]) ? n : nullptr;
}

const char* MatchNameOrSingular(const char* w, const char* n) {
  if (!w || !n) return nullptr;
  const size_t ln = std::strlen(n);
  if (Equal(w, n)) return n;
  // The singular is N with its last character cut, whatever that character is. An N of one
  // character has no singular form.
  return ln > 1 && EqualsLeading(w, n, ln - 1) ? n : nullptr;
}

const char* MatchNameWithPrefix(const char* w, const char* n, const char* prefix, unsigned prefixLength) {
  if (!w || !n) return nullptr;
  if (Equal(w, n)) return n;
  // A prefix shorter than prefixLength is refused before any comparison.
  if (!prefix || strnlen(prefix, prefixLength) < prefixLength) return nullptr;
  // The total length must be prefixLength plus N's length, so the prefix may not overlap N or
  // leave extra text.
  if (std::strlen(w) != prefixLength + std::strlen(n)) return nullptr;
  return CompareNoCaseN(w, prefix, prefixLength) == 0 && Equal(w + prefixLength, n) ? n : nullptr;
}

const char* MatchNameIgnoringGetSet(const char* w, const char* n) {
  if (!w || !n) return nullptr;
  if (Equal(w, n)) return n;
  // The prefix is stripped from N, not from W: N "GetPosition" matches W "Position".
  return HasGetSetPrefix(n) && Equal(w, n + 3) ? n : nullptr;
}

const char* MatchGetName(const char* w, const char* n) {
  if (!w || !n) return nullptr;
  if (EqualsOrPlural(w, n)) return n;
  return HasGetSetPrefix(n) && EqualsOrPlural(w, n + 3) ? n : nullptr;
}

const char* MatchNameOrGetFormOrPlural(const char* w, const char* n) {
  if (!w || !n) return nullptr;
  if (EqualsOrPlural(w, n)) return n;
  // Here the Get prefix sits on W, so N "Position" matches "GetPositions".
  return WithPrefix(w, "Get", [n](const char* rest) { return EqualsOrPlural(rest, n); }) ? n : nullptr;
}

const char* MatchNameOrSetFormOrPlural(const char* w, const char* n) {
  if (!w || !n) return nullptr;
  if (EqualsOrPlural(w, n)) return n;
  return WithPrefix(w, "Set", [n](const char* rest) { return EqualsOrPlural(rest, n); }) ? n : nullptr;
}

const char* MatchGetNameOrSingular(const char* w, const char* n) {
  if (!w || !n) return nullptr;
  const size_t ln = std::strlen(n);
  auto full = [n](const char* t) { return Equal(t, n); };
  auto singular = [n, ln](const char* t) { return ln > 1 && EqualsLeading(t, n, ln - 1); };
  if (full(w) || singular(w)) return n;
  // The full and singular forms are also tried after a leading "Get" on W.
  return WithPrefix(w, "Get", full) || WithPrefix(w, "Get", singular) ? n : nullptr;
}

const char* MatchPrefixedNameOrSingular(const char* w, const char* n) {
  if (!w || !n) return nullptr;
  if (MatchNameIgnoringGetSet(w, n)) return n;
  const size_t ln = std::strlen(n);
  if (ln > 1 && EqualsLeading(w, n, ln - 1)) return n;
  // The check ln > 4 needs at least two characters after Get or Set. The last form drops both the
  // prefix and the final character: N "GetStates" matches W "State".
  return HasGetSetPrefix(n) && ln > 4 && EqualsLeading(w, n + 3, ln - 4) ? n : nullptr;
}

const char* MatchNameOrApplyForm(const char* w, const char* n) {
  if (!w || !n) return nullptr;
  if (Equal(w, n)) return n;
  if (!HasGetSetPrefix(n)) return nullptr;
  // "Apply" takes the place of N's own Get or Set prefix, so N "SetGravity" matches
  // "ApplyGravity".
  return WithPrefix(w, "Apply", [n](const char* rest) { return Equal(rest, n + 3); }) ? n : nullptr;
}

const char* MatchNameOrSetForm(const char* w, const char* n) {
  if (!w || !n) return nullptr;
  if (Equal(w, n)) return n;
  if (!HasGetSetPrefix(n)) return nullptr;
  // "Set" takes the place of N's own prefix, so N "GetGravity" also matches "SetGravity".
  return WithPrefix(w, "Set", [n](const char* rest) { return Equal(rest, n + 3); }) ? n : nullptr;
}

const char* MatchPrefixStemSuffix(const char* w, const char* prefix, const char* stem, const char* suffix,
                                  const char* result) {
  if (!w || !stem) return nullptr;
  // A null suffix counts as empty, so the stem alone, or with trailing s, matches.
  if (!suffix) suffix = "";
  if (MatchStemSuffix(w, stem, suffix)) return result;
  // The prefixed form is tried only after the bare form fails, and an empty prefix is skipped.
  if (prefix && *prefix &&
      WithPrefix(w, prefix, [stem, suffix](const char* rest) { return MatchStemSuffix(rest, stem, suffix); })) {
    return result;
  }
  return nullptr;
}

const char* MatchNameWithAngleUnitSuffix(const char* w, const char* n) {
  if (!w || !n) return nullptr;
  const size_t ln = std::strlen(n);
  // N alone does not match: a unit must follow, as in "AngleDeg" for N "Angle".
  if (CompareNoCaseN(w, n, ln) != 0 || w[ln] == 0) return nullptr;
  for (const char* unit : kDegreeNames) {
    if (Equal(w + ln, unit)) return n;
  }
  return nullptr;
}

const char* FindPrefixFollowedByChar(const char* w, const char* n, char c) {
  if (!w || !n) return nullptr;
  const size_t ln = std::strlen(n);
  if (CompareNoCaseN(w, n, ln) != 0 || w[ln] == 0) return nullptr;
  // Both characters are made into one-character strings, so CompareNoCase decides their equality
  // ignoring case.
  const char t[2][2] = {{w[ln], 0}, {c, 0}};
  return CompareNoCase(t[0], t[1]) == 0 ? w + ln : nullptr;
}

const char* GetNamedOptionText(const char* w, const char* n, char c, bool report) {
  const char* at = FindPrefixFollowedByChar(w, n, c);
  if (!at) return nullptr;
  if (at[1] == 0) {
    if (report) {
      char position[24];
      // The position counts from 1 and is that of the character c. If the number cannot be
      // formatted in full, the position argument is left empty.
      const int length = std::snprintf(position, sizeof position, "%u", static_cast<unsigned>(at - w + 1));
      PrintMessage("561", {length > 0 && static_cast<size_t>(length) < sizeof position ? position : "", w});
    }
    return nullptr;
  }
  // This is the text following c, known to be non-empty here.
  return at + 1;
}
