#pragma once
// The refusal of a check: a numbered message, then false.
#include <initializer_list>

#include "interpreter/messages/print_message.h"

inline bool RefuseWithMessage(const char* number, std::initializer_list<const char*> arguments = {}) {
  PrintMessage(number, arguments);
  return false;
}
