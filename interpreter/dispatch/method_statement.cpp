/*
 * Splits the argument text in place and passes the item pointers to the method-call evaluator,
 * with the node arena mark held during the call.
 */
#include "interpreter/dispatch/method_statement.h"

#include <cstring>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/memory/memory_pools.h"
#include "mechanics/method_call.h"

uint8_t EvaluateMethodCallStatement(const char* object, const char* method, char* arguments) {
  unsigned count = 0;
  std::vector<char*> items;
  if (arguments && *arguments) {
    if (!SplitArguments(arguments, &count, 0, true, true)) return 0;
    char* item = arguments;
    // Each item ends in a NUL, and the next one starts right after it.
    for (unsigned i = 0; i < count; ++i, item += std::strlen(item) + 1) items.push_back(item);
  }
  const NodeArenaMarkGuard mark;
  return EvaluateMethodCall(object, nullptr, method, items.data(), count) ? 1 : 0;
}
