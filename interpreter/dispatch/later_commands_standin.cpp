// Stand-in for the commands that later parts of the program bring: each reports that it is
// not available yet. The handlers that claim only some statements recognise their words
// here as the real ones will, so that every other statement goes on down the chain.
#include "interpreter/dispatch/later_commands_standin.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/commands/command_keywords.h"
#include "interpreter/commands/declaration_keywords.h"
#include "interpreter/commands/file_names.h"
#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/console/program_files.h"
#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/input/input_command.h"
#include "interpreter/input/set_unit_system_standin.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/orientation_commands.h"

namespace {

using Recogniser = const char* (*)(const char*);

// Returns the canonical spelling that MatchKeyword gives for the first listed word that w matches,
// or null when none does.
const char* MatchAnyWord(const char* w, std::initializer_list<const char*> words) {
  for (const char* word : words) {
    if (const char* k = MatchKeyword(w, word)) return k;
  }
  return nullptr;
}

// Works like MatchAnyWord, but over keyword tables: the first table that recognises w supplies the
// canonical spelling.
const char* MatchKeywordRecogniser(const char* w, std::initializer_list<const KeywordRecogniser*> recognisers) {
  for (const KeywordRecogniser* recogniser : recognisers) {
    if (const char* k = RecogniseKeyword(*recogniser, w)) return k;
  }
  return nullptr;
}

// Gives the canonical name of a statement command, or null, so that ExecuteStatementCommand can
// tell its words from everything else. Animate and Animake are also accepted with a Get prefix,
// and Kane only under the legacy dialect. The word tables are tried last.
const char* RecogniseStatementName(const char* w) {
  if (const char* k = MatchNameWithPrefix(w, "Animate", "Get", 3)) return k;
  if (const char* k = MatchNameWithPrefix(w, "Animake", "Get", 3)) return k;
  for (Recogniser recognise : {RecogniseSetAutoTaylorSeries, RecogniseSetUnitSystem, RecogniseGetUnitSystem,
                               RecogniseSetGeneralizedSpeed, RecogniseSetGeneralizedCoordinate,
                               RecogniseSetNoZeeSymbol, RecogniseSetSFunctionInput}) {
    if (const char* k = recognise(w)) return k;
  }
  if (const char* k = MatchAnyWord(w, {"Force", "Impulse", "Torque", "ImpulseTorque", "GRAVITY", "AddForceGravity",
                                       "SetDt", "SetNoDt"})) {
    return k;
  }
  if (IsLegacyDialect()) {
    if (const char* k = MatchKeyword(w, "Kane")) return k;
  }
  return MatchKeywordRecogniser(w, {&kConstrainWords, &kSetWorkODEWords, &kDircosWords, &kKinDiffsWords,
                                    &kAngvelWords, &kSimprotWords, &kSolveWords, &kSolveSetInputWords,
                                    &kSolveSetInputDtWords, &kSolveQuadraticPositiveRootWords});
}

// The Express, Explicit and Factor words are accepted with a Get prefix as well; the other
// simplify words come from their own recognisers, and Arrange is matched last.
const char* RecogniseSimplifyName(const char* w) {
  for (const char* word : {"Express", "Explicit", "Factor"}) {
    if (const char* k = MatchNameWithPrefix(w, word, "Get", 3)) return k;
  }
  for (Recogniser recognise : {RecogniseExpand, RecogniseZee, RecogniseFactorLinear, RecogniseFactorQuadratic}) {
    if (const char* k = recognise(w)) return k;
  }
  return MatchKeyword(w, "Arrange");
}

// The object kinds and Output words come first, then the Input forms. The UNITS word is matched
// only under the legacy dialect, and the units listing and GetUnitSystem words close the list.
const char* RecogniseListingWord(const char* w) {
  for (Recogniser recognise : {RecognisePoint, RecogniseParticle, RecogniseRigidFrame, RecogniseRigidBody,
                               RecogniseSystem, RecogniseNewtonianFrame, RecogniseOutputEncode, RecogniseOutput,
                               RecogniseOutputPlot}) {
    if (const char* k = recognise(w)) return k;
  }
  if (const char* k = MatchNameOrSetFormOrPlural(w, kInput)) return k;
  if (IsLegacyDialect()) {
    if (const char* k = MatchKeyword(w, kUnitsAssignment)) return k;
  }
  if (const char* k = RecogniseUnitsListing(w)) return k;
  return RecogniseGetUnitSystem(w);
}

// The argument text ends with the statement's closing parenthesis.
uint8_t ExecuteSimprotInParentheses(const char* command, char* arguments) {
  // Cutting at the last ')' keeps any inner parentheses in the arguments; null arguments or a
  // missing ')' are reported with message 187 under the command's name.
  char* close = arguments ? std::strrchr(arguments, ')') : nullptr;
  if (!close) return PrintMessage("187", {command});
  *close = '\0';
  return ExecuteSimprotCommand(command, arguments);
}

}  // namespace

uint8_t ReportCommandNotAvailable(const char* command) { return PrintMessage("965", {command}); }

uint8_t ExecuteHelpCommand(const char*) { return ReportCommandNotAvailable(kHelp); }

uint8_t ExecuteOperatorHelp(const char*) { return ReportCommandNotAvailable(kHelp); }

uint8_t ExecuteSaveCommand(char* arguments, bool print, bool ask) {
  // An argument that fails the file-name check returns 255, so the statement goes on down the
  // chain instead of being reported as unavailable.
  if (!CheckFileNameArgument(arguments)) return 255;
  // Print takes precedence over ask: print gives Print, otherwise ask gives Save, and neither
  // gives SaveOverwrite.
  return ReportCommandNotAvailable(print ? kPrint : ask ? kSave : kSaveOverwrite);
}

// The message's result code is read here as a bool, which is what the List callers expect.
bool ExecuteListCommand(const char*) { return ReportCommandNotAvailable(kList); }

uint8_t RestartProgram(const char* keyword, const char*) { return ReportCommandNotAvailable(keyword); }

bool ShowEnvironmentVariable(const char*) { return ReportCommandNotAvailable(kGetEnvironment); }

// The unit system and the Input listings are already needed by sessions with Input values:
// SetUnitSystem goes to the Input work's stand-in, the words Input and UNITS to their listings.
uint8_t ExecuteSetUnitSystem(const char* keyword, char* arguments, char*) {
  return ExecuteSetUnitSystem(keyword, arguments);
}

uint8_t ExecuteListingCommand(const char* word) {
  const char* listing = RecogniseListingWord(word);
  // A word that is not a listing returns 255, so it stays available to the handlers that follow.
  if (!listing) return 255;
  if (listing == kInput) return ExecuteInputListing();
  // The UNITS listing runs only under the legacy dialect; every other recognised listing is
  // reported as unavailable.
  if (listing == kUnitsAssignment && IsLegacyDialect()) return ExecuteUnitsListing();
  return ReportCommandNotAvailable(listing);
}

uint8_t ExecuteStatementCommand(const char* name, char* arguments) {
  const char* statement = RecogniseStatementName(name);
  // The recognisers return canonical constants, so comparing pointers is enough. Simprot is the
  // only statement whose parenthesised form is checked and cut before it is reported.
  if (statement == kSimprot) return ExecuteSimprotInParentheses(statement, arguments);
  return statement ? ReportCommandNotAvailable(statement) : 255;
}

uint8_t ExecuteSimplifyStatement(const char* name, char* arguments) {
  // Without a stored target the statement is the built-in function of that name, evaluated
  // and shown like any expression; storing the result back is what is missing.
  const char* simplify = RecogniseSimplifyName(name);
  // Empty parentheses, with the text starting at ')', are left to the built-in function of that
  // name.
  if (!simplify || !arguments || *arguments == ')') return 255;
  const char* end = FindArgumentEnd(arguments, ')', true, true);
  if (!end) return 255;
  const std::string first(static_cast<const char*>(arguments), end);
  const Symbol* target = FindSymbol(first.c_str(), false, false);
  // The statement counts as a store only when its first argument names a symbol that already has a
  // value; anything else returns 255 and is evaluated as an expression.
  if (!target || !SymbolHasValue(*target)) return 255;
  return ReportCommandNotAvailable(simplify);
}

uint8_t ExecuteMacroCommand(const char* name, char*) {
  // The older dialect's macro words are reported by name, without looking for a file.
  if (const char* legacy = MatchAnyWord(name, {"A1PT", "A2PTS", "V1PT", "V2PTS", "ALF2BODY", "PARAXES"})) {
    return ReportCommandNotAvailable(legacy);
  }
  // A macro's file is the name with ".a" added, so "Spin" looks for "Spin.a". The file is opened
  // only to see that it exists and is closed at once; when it cannot be opened, 255 lets the
  // statement continue down the chain.
  const std::string fileName = std::string(name) + ".a";
  std::FILE* macro = OpenProgramFileForReading(fileName.c_str(), false, true);
  if (!macro) return 255;
  std::fclose(macro);
  return ReportCommandNotAvailable(fileName.c_str());
}
