#pragma once
// The matching primitives that every keyword recogniser is built from. W is the word typed,
// N the canonical literal; a match returns N (or the stated literal), no match null. All
// comparisons ignore letter case; a null word matches nothing. Plural forms accept one
// trailing 's' or 'S'.

// True while the older command dialect is in force (SetDefaults with "Vexlor").
bool IsLegacyDialect();

const char* MatchKeyword(const char* w, const char* n);
const char* MatchEitherName(const char* w, const char* a, const char* n);
const char* MatchAnyOfNames3(const char* w, const char* a, const char* b, const char* n);
// W is N or A, each with an optional trailing s; returns N.
const char* MatchKeywordOrAbbreviation(const char* w, const char* a, const char* n);
// W is N, or N followed by one s (wLength is the length of W).
const char* MatchNameOrPlural(const char* w, const char* n, unsigned wLength);
// W is N, or N without its last character.
const char* MatchNameOrSingular(const char* w, const char* n);
// W is N, or the prefix (of prefixLength characters) followed by N.
const char* MatchNameWithPrefix(const char* w, const char* n, const char* prefix, unsigned prefixLength);
// W is N, or, when N begins with Get or Set, N without that prefix.
const char* MatchNameIgnoringGetSet(const char* w, const char* n);
// MatchNameIgnoringGetSet, each form also with a trailing s.
const char* MatchGetName(const char* w, const char* n);
// W is N or "Get" + N, each with an optional s.
const char* MatchNameOrGetFormOrPlural(const char* w, const char* n);
// W is N or "Set" + N, each with an optional s.
const char* MatchNameOrSetFormOrPlural(const char* w, const char* n);
// W is N or "Get" + N, or N without its last character, or "Get" + that singular.
const char* MatchGetNameOrSingular(const char* w, const char* n);
// MatchNameIgnoringGetSet, or the singular of N, or the singular of N without its prefix.
const char* MatchPrefixedNameOrSingular(const char* w, const char* n);
// W is N, or "Apply" followed by N without its Get or Set prefix.
const char* MatchNameOrApplyForm(const char* w, const char* n);
// W is N, or "Set" followed by N without its Get or Set prefix (the same length as N).
const char* MatchNameOrSetForm(const char* w, const char* n);
// W is an optional prefix, the stem, an optional s, then the suffix with an optional s;
// returns result.
const char* MatchPrefixStemSuffix(const char* w, const char* prefix, const char* stem, const char* suffix,
                                  const char* result);
// W begins with N and the rest is a name of the degree unit ("degree", "degrees", "deg",
// "degs").
const char* MatchNameWithAngleUnitSuffix(const char* w, const char* n);
// W begins with N and the next character is c (ignoring case): that character's position.
const char* FindPrefixFollowedByChar(const char* w, const char* n, char c);
// As above, the text after c; an empty text after c gives null (message 561 when reporting).
const char* GetNamedOptionText(const char* w, const char* n, char c, bool report);
