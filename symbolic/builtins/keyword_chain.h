#pragma once
// The keyword chain: whether a word is an accepted form of a built-in keyword (command,
// declaration, function, method or option word).

// The canonical keyword of the word, or null. Notices of the recognisers are printed; run
// it under QuietMessagesScope to only ask.
const char* FindBuiltinKeyword(const char* word);
