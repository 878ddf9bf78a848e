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
// The canonical keyword when the word may not name a new quantity: every word of the chain
// (commands, settings, declarations, functions, methods, operators, syntax words), so that
// a name never stands for a command or hides one; else null, printing nothing. "Time" alone
// stays a name: models name their time by it, and Times is the help word of multiplication.
const char* GetReservedNameKeyword(const char* word);
// The same answer asked of every recogniser in turn, without the quick rejection of names
// that begin like no word of the language.
const char* GetReservedNameKeywordFromChain(const char* word);
// The topic words of Help that name something of the language outside the chain (the
// polynomial and method words of their own recognisers, TrueFalse, AUTOTRIGONOMETRY, the
// three-axis rotation sequences): reserved as names too. Else null.
const char* HelpTopicWordOutsideTheChain(const char* word);

// How a statement uses a word of the chain that stands at its start.
enum class KeywordUse {
  kNone,      // no word of the chain, or the product's own name
  kSyntax,    // an operator or syntax word, or a built-in symbol
  kCommand,   // a command, setting or declaration: its argument follows a blank
  kFunction,  // a function, method or function-style statement: its arguments are in parentheses
};
KeywordUse ClassifyKeywordUse(const char* word);
