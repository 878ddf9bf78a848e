/*
 * Routes a function-style statement to the handler its name selects. Names are tested in a fixed
 * order, and 255 is returned when no test claims the name. Arguments are read lazily, at most
 * once, into a CallArguments: the list without its closing ')', plus a NUL-separated copy cut at
 * top-level commas, whose item pointers the Run helpers read. Handlers that cut the list
 * themselves get a fresh writable copy of the whole text. A successful Animate sets a file-wide
 * flag that the exported functions read, forget or reset.
 */
#include "interpreter/dispatch/statement_commands.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/string_list.h"
#include "interpreter/assignment/assign.h"
#include "interpreter/assignment/assignment_state.h"
#include "interpreter/commands/command_keywords.h"
#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/dispatch/quadratic_root_statement.h"
#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/dispatch/statement_links.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/session/workspace_listings.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/set_unit_system.h"
#include "mechanics/rotations/orientation_commands.h"
#include "symbolic/builtins/builtin_recognisers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/builtins/named_arguments.h"
#include "symbolic/calculus/taylor_series.h"
#include "symbolic/matrix/matrix_builtins.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Returned when the name is none of this file's statements, so the caller can treat the line
// another way.
constexpr uint8_t kNotMine = 255;

// Session state that outlives one statement: only RunAnimate sets animate, and it stays set until
// ForgetAnimateRequest or ResetStatementCommandState clears it.
struct StatementCommandState {
  bool animate = false;
};
StatementCommandState gStatementState;

using Recogniser = const char* (*)(const char*);

// The arguments of a call: the text without its closing ')', and the same text cut into its
// top-level comma-separated items.
struct CallArguments {
  // The argument text as given, less one trailing ')'; handlers that parse the list themselves
  // take a copy of it.
  std::string whole;
  // Writable copy of whole that SplitArguments cuts in place into NUL-separated items; items point
  // into this buffer, so it must not be resized or reassigned after reading.
  std::vector<char> cut;
  // The start of each item, with its leading blanks skipped.
  std::vector<char*> items;
  unsigned count() const { return static_cast<unsigned>(items.size()); }
  // An index past the end gives an empty text rather than null, so item(0) to item(2) can be
  // passed on without checking the count first.
  const char* item(unsigned i) const { return i < items.size() ? items[i] : ""; }
  // A writable copy of the whole list for the handlers that cut it themselves.
  std::vector<char> WholeCopy() const { return std::vector<char>(whole.c_str(), whole.c_str() + whole.size() + 1); }
};

// Null arguments are read as empty, and only one trailing ')' is removed: "a,(b))" gives whole
// "a,(b)". Returns false when SplitArguments rejects the list, and each caller then returns 0
// without running its handler.
bool ReadCallArguments(const char* arguments, CallArguments& out) {
  out.whole = arguments ? arguments : "";
  if (!out.whole.empty() && out.whole.back() == ')') out.whole.pop_back();
  out.cut.assign(out.whole.c_str(), out.whole.c_str() + out.whole.size() + 1);
  out.items.clear();
  unsigned count = 0;
  if (!SplitArguments(out.cut.data(), &count, '\0', true, true)) return false;
  char* item = out.cut.data();
  // Steps through count NUL-separated strings, stopping early if NextStringInList gives null.
  for (unsigned i = 0; i < count && item; ++i, item = NextStringInList(item)) out.items.push_back(SkipBlanks(item));
  return true;
}

// The keyword of the first listed word that matches, else null.
const char* MatchAnyWord(const char* w, std::initializer_list<const char*> words) {
  for (const char* word : words) {
    if (const char* k = MatchKeyword(w, word)) return k;
  }
  return nullptr;
}

// The forms of the statement as one text, for the built-in function of its name.
std::string StatementText(const char* name, const char* arguments) { return std::string(name) + "(" + arguments; }

// Items 17: the generalized-variable, NoZee and S-function-input words do their work as
// built-in function calls.
uint8_t EvaluateForEffect(const char* name, const char* arguments) {
  // The arguments still carry their closing ')', so this is a complete call text. The result is 1
  // when evaluation yields a node and 0 otherwise.
  std::string text = StatementText(name, arguments);
  std::vector<char> buffer(text.c_str(), text.c_str() + text.size() + 1);
  char kind = 0;
  return EvaluateExpressionText(buffer.data(), false, true, &kind, 0, ReportMode::kFull) ? 1 : 0;
}

// The flag is set only on full success (1); a result of 253 or 0 leaves any earlier request as it
// was.
uint8_t RunAnimate(const char* name, const CallArguments& a) {
  std::vector<char> text = a.WholeCopy();
  const uint8_t r = ExecuteAnimateCommand(name, text.data());
  if (r == 1) gStatementState.animate = true;
  return r;
}

uint8_t RunConstrain(const CallArguments& a) {
  // Outside the legacy dialect, notice 884 only advises: the constraints are still processed. The
  // EquationFormingScope is held for the whole ExecuteConstrainLists call.
  if (!IsLegacyDialect()) PrintMessage("884", {kConstrain, "SetGeneralizedSpeed", "Solve", "SolveDt"});
  std::vector<char> text = a.WholeCopy();
  const EquationFormingScope forming;
  return ExecuteConstrainLists(text.data());
}

// Exactly one item, the gravity vector, which goes to the default System through a member count of
// 0.
uint8_t RunAddForceGravity(const char* name, const CallArguments& a) {
  if (a.count() != 1) return PrintMessage("187", {name});
  return ApplyGravityToSystem(a.item(0), nullptr, 0);
}

// GRAVITY(vector, members ...) or GRAVITY(constant, P/Q, R/S ...).
uint8_t RunLegacyGravity(const char* name, const CallArguments& a) {
  if (a.count() == 0) return PrintMessage("187", {name});
  // Only the second item decides the form: when it holds '/', every item after the constant is
  // read as a particle pair.
  if (a.count() >= 2 && std::strchr(a.item(1), '/')) {
    unsigned done = 0;
    for (unsigned i = 1; i < a.count(); ++i) {
      const std::string pair = a.item(i);
      const size_t slash = pair.find('/');
      const std::string first = slash == std::string::npos ? pair : pair.substr(0, slash);
      const std::string second = slash == std::string::npos ? "" : pair.substr(slash + 1);
      // A pair that has no '/', has an empty side, or cannot be added is reported with message 180
      // and skipped; the remaining pairs are still tried.
      if (slash == std::string::npos || first.empty() || second.empty() ||
          !AddInverseSquareGravity(a.item(0), first.c_str(), second.c_str())) {
        PrintMessage("180", {pair.c_str(), name});
        continue;
      }
      ++done;
    }
    // Example GRAVITY(G, A/B, C): the count is 3, A/B is added and C has no '/', so one of two
    // pairs is done and the result is 253. All pairs done gives 1; none gives 0.
    return done == a.count() - 1 ? 1 : done > 0 ? 253 : 0;
  }
  // Vector form: the items after the vector are member names. With only the vector, the list is
  // empty and a count of 0 selects the default System.
  std::vector<const char*> members;
  for (unsigned i = 1; i < a.count(); ++i) members.push_back(a.item(i));
  return ApplyGravityToSystem(a.item(0), members.data(), static_cast<unsigned>(members.size()));
}

// code tells ParseNamedArgument whether the items belong to SetDt or to SetNoDt.
uint8_t RunSetDt(const char* name, const CallArguments& a, char code) {
  if (a.count() == 0) return PrintMessage("187", {name});
  unsigned done = 0;
  for (unsigned i = 0; i < a.count(); ++i) {
    std::string item = a.item(i);
    // Each item gets its own writable buffer, as ParseNamedArgument takes a char*.
    std::vector<char> text(item.c_str(), item.c_str() + item.size() + 1);
    if (!ParseNamedArgument(name, text.data(), 1, code)) {
      PrintMessage("077", {name});
      // Stops at the first failing item. Items before it stay in effect, hence 253 rather than 0.
      return done > 0 ? 253 : 0;
    }
    ++done;
  }
  return 1;
}

uint8_t RunSetWorkOde(const char* name, const CallArguments& a) {
  // Exactly two items, the name and the expression; any other count is message 187.
  if (a.count() != 2) return PrintMessage("187", {name});
  std::vector<char> text = a.WholeCopy();
  return ExecuteSetWorkOde(text.data());
}

uint8_t RunKane(const CallArguments& a) {
  // Outside the legacy dialect the word is refused, and the refusal names GetDynamicsKane.
  if (!IsLegacyDialect()) return RefuseReplacedWord(kKane, "GetDynamicsKane");
  std::vector<char> text = a.WholeCopy();
  return ExecuteKaneCommand(text.data());
}

uint8_t RunEig(const CallArguments& a) {
  return GetEigenvalues("Eig", a.item(0), a.item(1), a.item(2)) ? 1 : 0;
}

uint8_t RunGetUnitSystem(const char* name, const CallArguments& a) {
  // No items lists every unit and returns 254; one item shows that conversion; more than one is
  // message 187.
  if (a.count() == 0) {
    ListUnits();
    return 254;
  }
  if (a.count() == 1) return ShowUnitConversion(a.item(0));
  return PrintMessage("187", {name});
}

// The older force words as statements: refused with the word that replaced them.
const char* ReplacedForceWord(const char* name) {
  if (MatchKeyword(name, "Force")) return kAddForce;
  if (MatchKeyword(name, "Impulse")) return kAddImpulse;
  if (MatchKeyword(name, "Torque")) return kAddTorque;
  if (MatchKeyword(name, "ImpulseTorque")) return kAddImpulseTorque;
  return nullptr;
}

// The older rotation and kinematics words that are macro files of the program.
bool IsLegacyMacroWord(const char* name) {
  // Dircos and KinDiffs words pass silently. Angvel, AngvelAccel and VA2PTS give notice 029
  // outside the legacy dialect but are still run as macros.
  if (RecogniseKeyword(kDircosWords, name) || RecogniseKeyword(kKinDiffsWords, name)) return true;
  if (MatchAnyWord(name, {"Angvel", "AngvelAccel", "VA2PTS"})) {
    if (!IsLegacyDialect()) PrintMessage("029", {name, "SetVelocityAcceleration"});
    return true;
  }
  return false;
}

bool IsSolveStatementName(const char* name) {
  return RecogniseKeyword(kSolveWords, name) || RecogniseKeyword(kSolveSetInputWords, name) ||
         RecogniseKeyword(kSolveSetInputDtWords, name) || RecogniseKeyword(kSolveDtNames, name);
}

bool IsListChangingWord(const char* name) {
  // A case-insensitive prefix test: any name beginning Set or Reset qualifies, so Get forms fail
  // here.
  return CompareNoCaseN(name, "Set", 3) == 0 || CompareNoCaseN(name, "Reset", 5) == 0;
}

const char* RecogniseGeneralizedVariableWord(const char* name) {
  // The keyword of the first recogniser that accepts the name.
  for (Recogniser recognise : {RecogniseSetGeneralizedSpeed, RecogniseSetGeneralizedCoordinate,
                               RecogniseSetNoZeeSymbol, RecogniseSetSFunctionInput}) {
    if (const char* k = recognise(name)) return k;
  }
  return nullptr;
}

}  // namespace

bool IsAnimateRequested() { return gStatementState.animate; }

void ForgetAnimateRequest() { gStatementState.animate = false; }

void ResetStatementCommandState() { gStatementState = StatementCommandState{}; }

uint8_t ExecuteSetAutoTaylorSeries(const char* name, bool linearize, char* items, unsigned count) {
  // SetAutoLinearize needs at least one variable; SetAutoTaylorSeries needs an order and at least
  // one variable.
  if (count < (linearize ? 1u : 2u)) return PrintMessage("187", {name});
  // Linearize passes the fixed order text "0:1" and takes every item as a variable. Otherwise the
  // first item is the order and the other count-1 items are the variables.
  const char* order = "0:1";
  char* variables = items;
  unsigned variableCount = count;
  if (!linearize) {
    order = items;
    variables = NextStringInList(items);
    variableCount = count - 1;
  }
  TaylorSeriesArguments parsed;
  // variables must sit inside the NUL-separated list SplitArguments produced, since
  // NextStringInList steps through it.
  if (!ParseTaylorSeriesArguments(name, order, variables, variableCount, nullptr, parsed)) {
    return PrintMessage("181", {name});
  }
  return SetAutoTaylorSeriesArguments(parsed) ? 1 : 0;
}

uint8_t ExecuteStatementCommand(const char* name, char* arguments) {
  if (!name) return kNotMine;
  CallArguments a;
  // A lambda, so the list is parsed only once a name has matched; a name that no branch claims
  // leaves arguments untouched.
  auto read = [&]() { return ReadCallArguments(arguments, a); };

  // The first branch that matches owns the statement. The only exception is Eig with other than
  // three items, which falls through to the later tests.
  if (MatchNameWithPrefix(name, "Animate", "Get", 3) || MatchNameWithPrefix(name, "Animake", "Get", 3)) {
    return read() ? RunAnimate(name, a) : 0;
  }
  if (RecogniseSetAutoTaylorSeries(name)) {
    if (!read()) return 0;
    // A case-sensitive substring test that tells SetAutoLinearize apart whatever the case of its
    // first letter.
    const bool linearize = std::strstr(name, "inearize") != nullptr;
    // a.cut.data() is the start of the NUL-separated list that ExecuteSetAutoTaylorSeries walks
    // itself.
    return ExecuteSetAutoTaylorSeries(name, linearize, a.cut.data(), a.count());
  }
  if (RecogniseKeyword(kConstrainWords, name)) return read() ? RunConstrain(a) : 0;
  // Eig is a statement only in the legacy dialect and only with exactly three items; otherwise the
  // remaining tests go on.
  if (IsLegacyDialect() && MatchKeyword(name, "Eig")) {
    if (!read()) return 0;
    if (a.count() == 3) return RunEig(a);
  }
  if (const char* replacement = ReplacedForceWord(name)) {
    // The impulse words that replaced the older ones are not available either: say so
    // rather than send the user to them.
    if (replacement == kAddImpulse || replacement == kAddImpulseTorque) {
      // The older word is reported with its replacement, then message 672 is returned for that
      // replacement.
      ReportReplacedKeyword(name, replacement);
      return PrintMessage("672", {replacement});
    }
    return RefuseReplacedWord(name, replacement);
  }
  if (MatchKeyword(name, "GRAVITY")) {
    // Notice 029 names AddForceGravity, yet the older statement still runs.
    if (!IsLegacyDialect()) PrintMessage("029", {name, kAddForceGravity});
    return read() ? RunLegacyGravity(name, a) : 0;
  }
  if (RecogniseKeyword(kAddForceGravityNames, name)) return read() ? RunAddForceGravity(name, a) : 0;
  if (MatchKeyword(name, kKane)) return read() ? RunKane(a) : 0;
  if (MatchKeyword(name, kSetDt)) return read() ? RunSetDt(name, a, kSetDtCode) : 0;
  if (MatchKeyword(name, kSetNoDt)) return read() ? RunSetDt(name, a, kSetNoDtCode) : 0;
  if (RecogniseKeyword(kSetWorkODEWords, name)) return read() ? RunSetWorkOde(name, a) : 0;
  // Macro words get the raw argument text, closing ')' included; the list is never read.
  if (IsLegacyMacroWord(name)) return ExecuteMacroCommand(name, arguments);
  if (const char* simprot = RecogniseKeyword(kSimprotWords, name)) {
    if (!read()) return 0;
    std::vector<char> text = a.WholeCopy();
    return ExecuteSimprotCommand(simprot, text.data());
  }
  if (IsSolveStatementName(name)) {
    if (!read()) return 0;
    // The Solve statement reads its own list, closing parenthesis included.
    std::string text = a.whole + ")";
    return ExecuteSolveStatement(name, text.data());
  }
  if (IsQuadraticRootStatementName(name)) {
    if (!read()) return 0;
    // A missing item comes back as empty text, so with fewer than two items both arguments are
    // still valid strings.
    return ExecuteSolveQuadraticRootDt(name, a.count(), a.item(0), a.item(1));
  }
  if (const char* k = RecogniseSetUnitSystem(name)) {
    if (!read()) return 0;
    std::vector<char> text = a.WholeCopy();
    return ExecuteSetUnitSystem(k, text.data(), nullptr);
  }
  if (RecogniseGetUnitSystem(name)) return read() ? RunGetUnitSystem(name, a) : 0;
  // The Set and Reset words change a list; the other words of the family give it, and are
  // shown as the expression they are.
  if (IsListChangingWord(name) && RecogniseGeneralizedVariableWord(name)) return EvaluateForEffect(name, arguments);
  // Every other name is left for the caller, the Get forms of the generalized-variable words
  // included.
  return kNotMine;
}
