#pragma once
// Recognisers of the built-in function, method and option words: each maps the spellings a
// user may type to one canonical keyword (compared by address), printing the notices of
// older and replaced words.

// The canonical keyword of any built-in name of these tables, or null (tried in table
// order; for asking whether a word is reserved).
const char* RecogniseBuiltinName(const char* word);
