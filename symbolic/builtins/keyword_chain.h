#pragma once
// The keyword chain: every word the language gives a meaning of its own (commands, settings,
// declarations, built-in functions, methods, operators, syntax words) is reserved. The chain
// returns the canonical keyword of the first group that accepts a word; names are refused
// with it and Help finds its topic through it.

struct CanonicalKeywordFlags {
  bool defaults = false;    // a GetDefaults word (Help lists the settings)
  bool unitSystem = false;  // a SetUnitSystem word (Help lists the unit system)
  bool product = false;     // the product name (Help shows the introduction)
};

// The canonical keyword of the word, or null; the recognisers print their notices of older
// words (029, 030, 387, 389). flags may be null.
const char* GetCanonicalKeyword(const char* word, CanonicalKeywordFlags* flags);
// The same, printing nothing (for asking whether a word is reserved).
const char* GetCanonicalKeywordQuietly(const char* word);
// n when the word equals a, b, c or n (ignoring case), else null.
const char* MatchAnyOfNames4(const char* word, const char* a, const char* b, const char* c, const char* n);
// The canonical keyword when the word may not name a new quantity: a syntax word, a built-in
// symbol or a function that expressions call (sin, sqrt, exp, int, if and the like); else
// null, printing nothing. The other reserved words (commands, methods, operations such as D
// or Dt) stay usable as names: sessions have always named quantities d, mass, speed or time.
const char* GetReservedNameKeyword(const char* word);
