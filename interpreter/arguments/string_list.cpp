/*
 * Walks lists of NUL-terminated texts laid end to end in one buffer; each item begins just past
 * the previous terminator. Callers must pass counts no larger than the list holds.
 */
#include "interpreter/arguments/string_list.h"

#include <cstring>

const char* NextStringInList(const char* text) { return text ? text + std::strlen(text) + 1 : nullptr; }
char* NextStringInList(char* text) { return text ? text + std::strlen(text) + 1 : nullptr; }

void CollectStringListItems(const char* list, size_t n, const char** out) {
  const char* item = list;
  for (size_t i = 0; i < n; ++i, item = NextStringInList(item)) out[i] = item;
}

const char* CollectStringListItemsPadded(const char* list, size_t n, size_t size, const char** out) {
  const size_t taken = n < size ? n : size;
  CollectStringListItems(list, taken, out);
  for (size_t i = taken; i < size; ++i) out[i] = nullptr;
  // With n 5 and size 3, three items are taken and the third returned; with n 2, null.
  return n >= size && size > 0 ? out[size - 1] : nullptr;
}
