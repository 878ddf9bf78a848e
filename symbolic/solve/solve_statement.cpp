// The Solve words: which flags each gives the Solve front end.
#include "symbolic/solve/solve_statement.h"

#include "interpreter/arguments/argument_split.h"
#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/solve/solve_equations.h"

namespace {

bool MatchesAny(const char* name, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    if (MatchKeyword(name, w)) return true;
  }
  return false;
}

}  // namespace

bool ParseSolveCommandName(const char* name, char* arguments, unsigned count, bool statement, ExprNode** result) {
  *result = nullptr;
  SolveCommandFlags flags;
  flags.statement = statement;
  flags.dtName = statement ? kSolveDt : nullptr;
  // As a function, SolveDt and SolveDtSetDt match none of these tests and give false.
  if (statement && MatchesAny(name, {kSolveDt, "SolveDtSetDt"})) {
    flags.assign = true;
    flags.derivatives = true;
  } else if (MatchKeyword(name, kSolve)) {
    flags.assign = statement;
  } else if (MatchKeyword(name, kSolveSetInput)) {
    flags.setInput = true;
  } else if (MatchesAny(name, {kSolveSetInputDt, "SolveInputDt", "SolveSetInputDtSymbolic"})) {
    flags.setInput = true;
    flags.derivatives = true;
  } else {
    return false;
  }
  if (count == 0) {
    // A recognised word with no arguments still returns true, with a null result, after message
    // 187.
    PrintMessage("187", {name});
    return true;
  }
  Symbol* solved = SolveSetInputCommand(name, arguments, count, flags);
  if (solved) *result = NewMatrixReferenceNode(solved);
  return true;
}

uint8_t ExecuteSolveStatement(const char* name, char* arguments) {
  unsigned count = 0;
  // Null arguments, or a list SplitArguments cannot cut up to ')', print 187, and PrintMessage's
  // return value is the result.
  if (!arguments || !SplitArguments(arguments, &count, ')', true, true)) {
    return PrintMessage("187", {name});
  }
  ExprNode* result = nullptr;
  // 255 tells the caller the word is no Solve word. Otherwise 1 means a matrix node was made, and
  // 0 means only a message was printed.
  if (!ParseSolveCommandName(name, arguments, count, true, &result)) return 255;
  return result ? 1 : 0;
}
