// RoundDigits and the StringReplace family: the arguments read here, the rewriting through
// text done by RoundThroughText.
#include <cstring>

#include "interpreter/messages/print_message.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/builtins/named_arguments.h"
#include "symbolic/calculus/round_through_text.h"

// The value comes from a stored name or the parsed text. A digits result of zero means
// ParseDigitsArgument has failed.
CallResult HandleRoundDigits(BuiltinCall& call) {
  ExprNode* value = GetStoredValueOrParse(call.args[0], nullptr);
  if (!value) return FailWith("179", call.name, "first");
  RoundThroughTextOptions rewrite;
  rewrite.digits = ParseDigitsArgument(call.name, call.args[1]);
  if (!rewrite.digits) return Failed();
  return Done(RoundThroughText(value, call.name, rewrite));
}

CallResult HandleStringReplace(BuiltinCall& call) {
  RoundThroughTextOptions rewrite;
  // QueryReplaceString asks before each replacement and needs at least one pair; the other words
  // accept none.
  rewrite.ask = call.keyword == kQueryReplaceString;
  if (rewrite.ask && call.count < 2) return FailWith("187", call.name);
  ExprNode* value = GetStoredValueOrParse(call.args[0], nullptr);
  if (!value) return FailWith("179", call.name, "first");
  for (unsigned i = 1; i < call.count; ++i) {
    char* item = call.args[i];
    char* equals = std::strchr(item, '=');
    // Each pair must be old=new with both sides non-empty. The '=' is overwritten in place, so the
    // argument text is split and oldTexts and newTexts point into it.
    if (!equals || equals == item || equals[1] == '\0') return RefuseWith("181", call.name);
    *equals = '\0';
    rewrite.oldTexts.push_back(item);
    rewrite.newTexts.push_back(equals + 1);
  }
  return Done(RoundThroughText(value, call.name, rewrite));
}
