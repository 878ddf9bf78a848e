#pragma once
// NUL-separated lists: the items that SplitArguments leaves one after another in one buffer,
// each ended by a terminator.
#include <cstddef>

// The text after the current one's terminator; null for null.
const char* NextStringInList(const char* text);
char* NextStringInList(char* text);
// Pointers to the first n texts.
void CollectStringListItems(const char* list, size_t n, const char** out);
// The same, the rest of the array (up to size entries) null; returns the last text when n
// reaches size, else null.
const char* CollectStringListItemsPadded(const char* list, size_t n, size_t size, const char** out);
