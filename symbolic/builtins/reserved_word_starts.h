#pragma once
// A quick answer to "could the keyword chain take this word?" for the names a model declares.
// Every recogniser of the chain compares the word from its first character on with a fixed
// word of the language, possibly after a Get, Set or Apply in front, and accepts at most that
// word, its singular (the last letter dropped), its plural or a suffix after it (an axis, a
// degree unit, ODE, an option). So after such a prefix the word begins with the first three
// letters of one of those fixed words, or is one of the short words (or its plural) whole.
// The words whose meaning hangs on the session (the independent variable under its current
// name) are not covered: the caller asks for them itself.

// False only when no recogniser of the chain (nor a help word reserved beside it) can accept
// the word in any dialect: a name made of letters, digits, '_' and '\'' whose beginning is none
// of the reserved words' beginnings.
// True whenever that cannot be told this way (the full chain then decides).
bool MayBeKeywordChainWord(const char* word);
