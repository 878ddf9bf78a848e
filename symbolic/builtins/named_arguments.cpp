// SetDt/SetNoDt named assignments and the digits rule.
#include "symbolic/builtins/named_arguments.h"

#include <string>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/assignment/assign.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/name_classification.h"
#include "symbolic/builtins/builtin_call.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/scanner/expression_text.h"

// The SetDt codes are passed straight to EvaluateAndAssign as assignment codes, so a change on
// either side stops the build instead of storing the wrong way.
static_assert(kSetDtCode == kAssignDifferentiating && kSetNoDtCode == kAssignNotDifferentiating,
              "SetDt and SetNoDt store through the differentiating assignment codes");

namespace {

// A plain scalar name with no, one or two primes.
bool IsNamedArgumentName(const char* name) {
  size_t length = 0;
  const char kind = ClassifyIdentifier(name, 0, &length);
  // The classified length must cover the whole name, so any trailing text after the identifier
  // refuses it.
  if (length != std::char_traits<char>::length(name)) return false;
  if (kind == 'M' || kind == 'F') return true;
  if (kind != 'K') return false;
  // CountPrimes is given a writable copy, so the caller's name stays untouched.
  std::string copy(name);
  return CountPrimes(copy.data(), false) == 2;
}

}  // namespace

ExprNode* ParseNamedArgument(const char* functionName, char* argument, unsigned count, char code) {
  if (count != 1) {
    PrintMessage("187", {functionName});
    return nullptr;
  }
  // Copied before the name is cut out, so every message shows the argument as typed.
  const std::string shown(argument);
  char compound = 0;
  char* equals = FindAssignment(argument, &compound);
  // Refuses a missing '=', an '=' at the start (empty name), and every compound operator except
  // ':'.
  if (!equals || equals == argument || (compound && compound != ':')) {
    PrintMessage("180", {shown.c_str(), functionName});
    return nullptr;
  }
  // For ":=" the name ends at the colon, one before the '=': in "x:=2" the equals is at index 2,
  // so the name is cut at index 1 and reads "x".
  char* nameEnd = compound == ':' ? equals - 1 : equals;
  // The terminator is written only long enough to copy the name, then the byte is restored.
  const char saved = *nameEnd;
  *nameEnd = '\0';
  const std::string name(argument);
  *nameEnd = saved;
  if (name.empty() || !IsNamedArgumentName(name.c_str())) {
    PrintMessage("180", {shown.c_str(), functionName});
    return nullptr;
  }
  if (!EvaluateAndAssign(name.c_str(), equals + 1, code)) return nullptr;
  // Looked up again after the assignment, so the node refers to the symbol it stored into.
  Symbol* symbol = FindSymbol(name.c_str(), false, false);
  return symbol ? NewSymbolNode(symbol) : nullptr;
}

unsigned ParseDigitsArgument(const char* functionName, const char* text) {
  const unsigned long count = ParseCountArgument(text);
  // A count of 0 is how ParseCountArgument reports text that is no valid count.
  if (count == 0) {
    PrintMessage("180", {text, functionName});
    return 0;
  }
  // Too large is not refused but clamped: 20 gives message 776 and 17.
  if (count > 17) {
    PrintMessage("776", {functionName, "17"});
    return 17;
  }
  return static_cast<unsigned>(count);
}

CallResult HandleSetDt(BuiltinCall& call) {
  // Only kSetDt selects the differentiating code; every other keyword routed here stores without
  // it.
  const char code = call.keyword == kSetDt ? kSetDtCode : kSetNoDtCode;
  return Done(ParseNamedArgument(call.name, call.Arg(0), call.count, code));
}
