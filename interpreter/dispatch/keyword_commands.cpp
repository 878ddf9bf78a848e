#include "interpreter/dispatch/keyword_commands.h"

#include <cstring>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/commands/command_keywords.h"
#include "interpreter/commands/file_names.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/working_directory.h"
#include "interpreter/declarations/declare.h"
#include "interpreter/dispatch/statement_commands.h"
#include "interpreter/help/help.h"
#include "interpreter/dispatch/code_family.h"
#include "codegen/code_command.h"
#include "codegen/output/output_requests.h"
#include "interpreter/dispatch/plot_test.h"
#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/input/input_command.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "symbolic/expr/builtin_symbols.h"
#include "interpreter/session/command_files.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/pause.h"
#include "codegen/plots/plot_handoff.h"
#include "interpreter/session/session_commands.h"
#include "interpreter/session/workspace_listings.h"
#include "interpreter/settings/defaults_listing.h"
#include "interpreter/settings/set_commands.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/symbols/symbol_walks.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/set_unit_system.h"
#include "interpreter/units/unit_system.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/systems/system_objects.h"
#include "symbolic/builtins/keyword_chain.h"

namespace {

constexpr uint8_t kNotMine = 255;

using Recogniser = const char* (*)(const char*);

// A row of a routing table: the word test and the handler it leads to. The handler gets the
// canonical keyword and the word as typed; 255 from it means "not this form after all" and
// the later rows are tried.
struct OneArgumentCommand {
  Recogniser recognise;
  uint8_t (*run)(const char* canonical, const char* typed, char* argument, char* terminator);
};
struct NoArgumentCommand {
  Recogniser recognise;
  uint8_t (*run)(const char* canonical, char* typed);
};

// Output request types of the Output and ClearOutput commands.
uint8_t OutputRequestType(const char* canonical) {
  if (canonical == kOutputEncode || canonical == kClearOutputEncode) return 0;
  if (canonical == kOutputPlot || canonical == kClearOutputPlot) return 2;
  return 1;
}

bool HasArgument(const char* argument) { return argument && *SkipBlanks(argument) != '\0'; }

// ---- Words with an argument ------------------------------------------------------------

// SetInitialValue (and InitialValue) is the Input assignment under the name of what it sets.
const char* RecogniseInputAssignment(const char* w) {
  if (const char* k = MatchNameOrSetFormOrPlural(w, kInput)) return k;
  return MatchGetName(w, "SetInitialValue") ? kInput : nullptr;
}

const char* RecogniseOutputRequest(const char* w) {
  for (Recogniser recognise : {RecogniseOutputEncode, RecogniseOutputPlot, RecogniseOutput}) {
    if (const char* k = recognise(w)) return k;
  }
  return nullptr;
}

uint8_t NeedsArgument(const char* typed) { return PrintMessage("187", {typed}); }

uint8_t RunImaginary(const char* canonical, const char* typed, char* argument, char*) {
  if (!HasArgument(argument)) return NeedsArgument(typed);
  return SetImaginaryUnitName(canonical, SkipBlanks(argument));
}

uint8_t RunIndependentVariable(const char* canonical, const char* typed, char* argument, char*) {
  if (!HasArgument(argument)) return NeedsArgument(typed);
  return DeclareIndependentVariable(canonical, SkipBlanks(argument));
}

// Every request of the type removed; with the Output requests go the ones Animate made, so a
// later run no longer counts as an animation.
uint8_t ClearOutputRequestsOfType(uint8_t type) {
  const uint8_t result = ClearAllOutputRequests(type);
  if (type == 1) ForgetAnimateRequest();
  return result;
}

uint8_t RunClear(const char* canonical, const char*, char* argument, char*) {
  if (RecogniseOutputEncode(argument)) return ClearOutputRequestsOfType(0);
  if (RecogniseOutputPlot(argument)) return ClearOutputRequestsOfType(2);
  if (RecogniseOutput(argument)) return ClearOutputRequestsOfType(1);
  return RestartProgram(canonical, argument);
}

uint8_t RunHelpOnTopic(const char*, const char*, char* argument, char*) { return ExecuteHelpCommand(argument); }

uint8_t RunListRange(const char*, const char*, char* argument, char*) {
  return ExecuteListCommand(argument) ? 254 : 0;
}

uint8_t RunClearOutputRange(const char* canonical, const char*, char* argument, char*) {
  return ClearOutputRange(canonical, argument, OutputRequestType(canonical));
}

uint8_t RunGetEnvironment(const char*, const char* typed, char* argument, char*) {
  if (!HasArgument(argument)) return NeedsArgument(typed);
  return ShowEnvironmentVariable(SkipBlanks(argument)) ? 1 : 0;
}

uint8_t RunInput(const char*, const char* typed, char* argument, char*) {
  // Input and Inputs are Input commands only as assignments; SetInput(s) always are.
  const bool setForm = CompareNoCaseN(typed, "Set", 3) == 0;
  if (!setForm && !std::strchr(argument, '=')) return kNotMine;
  return ExecuteInputCommand(argument);
}

uint8_t RunClearInput(const char*, const char*, char* argument, char*) { return ExecuteClearInputCommand(argument); }

uint8_t RunOutput(const char* canonical, const char*, char* argument, char*) {
  return AddOutputRequestCommand(OutputRequestType(canonical), argument);
}

uint8_t RunPause(const char*, const char* typed, char* argument, char*) { return ExecutePauseCommand(typed, argument); }

uint8_t RunPlot(const char*, const char*, char* argument, char*) { return StartPlotViewer(argument, true) ? 1 : 0; }

uint8_t RunCommandFileNamed(const char*, const char*, char* argument, char*) { return RunCommandFile(argument, false); }

uint8_t RunPrint(const char*, const char*, char* argument, char*) { return ExecuteSaveCommand(argument, true, true); }

uint8_t RunSave(const char*, const char*, char* argument, char*) { return ExecuteSaveCommand(argument, false, true); }

uint8_t RunSaveOverwrite(const char*, const char*, char* argument, char*) {
  return ExecuteSaveCommand(argument, false, false);
}

uint8_t RunSetUnitSystem(const char* canonical, const char*, char* argument, char* terminator) {
  return ExecuteSetUnitSystem(canonical, argument, terminator);
}

// First match wins.
constexpr OneArgumentCommand kOneArgumentCommands[] = {
    {RecogniseImaginary, RunImaginary},
    {RecogniseIndependentVariable, RunIndependentVariable},
    {RecogniseClear, RunClear},
    {RecogniseHelp, RunHelpOnTopic},
    {RecogniseList, RunListRange},
    {RecogniseClearOutputWord, RunClearOutputRange},
    {RecogniseGetEnvironment, RunGetEnvironment},
    {RecogniseInputAssignment, RunInput},
    {RecogniseClearInput, RunClearInput},
    {RecogniseOutputRequest, RunOutput},
    {RecognisePause, RunPause},
    {RecognisePlot, RunPlot},
    {RecogniseRun, RunCommandFileNamed},
    {RecognisePrint, RunPrint},
    {RecogniseSave, RunSave},
    {RecogniseSaveOverwrite, RunSaveOverwrite},
    {RecogniseSetUnitSystem, RunSetUnitSystem},
};

// ---- Words alone ---------------------------------------------------------------------------

// HELP written straight before an operator word or symbol: HELP+, HELPMinus, HELP[] ...
const char* RecogniseHelpOnOperator(const char* w) {
  if (!w || CompareNoCaseN(w, "HELP", 4) != 0 || w[4] == '\0') return nullptr;
  return RecogniseHelpOperator(w + 4);
}

const char* RecogniseCommandFileName(const char* w) {
  const char* extension = GetFileExtension(w);
  return extension && IsCommandFileExtension(extension) ? w : nullptr;
}

// Any word: the listings decide for themselves.
const char* AnyWord(const char* w) { return w; }

uint8_t RunOperatorHelp(const char* canonical, char*) { return ExecuteOperatorHelp(canonical); }

uint8_t RunGeneralHelp(const char*, char*) { return ExecuteHelpCommand(nullptr); }

uint8_t RunGetDefaults(const char*, char*) { return ExecuteGetDefaults(); }

uint8_t RunRestart(const char* canonical, char*) { return RestartProgram(canonical, nullptr); }

uint8_t RunListAll(const char*, char*) { return ExecuteListCommand(nullptr) ? 254 : 0; }

uint8_t RunMemory(const char*, char*) {
  PrintMemoryUsed();
  return 254;
}

uint8_t RunDirectory(const char*, char*) {
  const char* folder = GetWorkingDirectory(false);
  PutConsoleText("\nThe current working directory is  ");
  PutConsoleText(folder ? folder : "");
  PutConsoleText("\n");
  return 1;
}

uint8_t RunPauseForKey(const char*, char*) { return PauseForKey(); }

uint8_t RunPlotAlone(const char*, char*) { return StartPlotViewer("", true) ? 1 : 0; }

uint8_t RunPlotTestCommand(const char*, char*) { return RunPlotTest(); }

uint8_t RunQuit(const char*, char*) { return QuitWithSavePrompt(true); }

uint8_t RunExitQuit(const char*, char*) {
  QuitWithSavePrompt(false);
  return 0;
}

uint8_t RunResume(const char*, char*) { return ResumeRunFile(); }

uint8_t RunStop(const char*, char*) {
  if (GetLoopState().inputMode == InputMode::kConsole) return kNotMine;
  StopRunFile(true);
  return 254;
}

uint8_t RunUnitGetter(const char* canonical, char*) {
  const UnitSystem& system = GetActiveUnitSystem();
  const char* unit = canonical == kGetMassUnit     ? GetSystemUnitNameByIndex(system, 0)
                     : canonical == kGetLengthUnit ? GetSystemUnitNameByIndex(system, 1)
                     : canonical == kGetTimeUnit   ? GetSystemUnitNameByIndex(system, 2)
                                                   : kRadianUnitName;
  PutConsoleText(" ");
  PutConsoleText(unit ? unit : "");
  PutConsoleText("\n");
  return 1;
}

uint8_t RunClearAllOutput(const char* canonical, char*) {
  return ClearOutputRequestsOfType(OutputRequestType(canonical));
}

uint8_t RunMissingArgument(const char*, char* typed) { return NeedsArgument(typed); }

// The imaginary unit typed alone, under its current name as it is spelled, is a value to show,
// not the command that renames it ("Imaginary" alone still asks for the new name).
uint8_t RunImaginaryAlone(const char*, char* typed) {
  const Symbol* unit = GetImaginaryUnitSymbol();
  return unit && unit->name && std::strcmp(typed, unit->name) == 0 ? kNotMine : NeedsArgument(typed);
}

uint8_t RunCommandFileByName(const char*, char* typed) { return RunCommandFile(typed, true); }

// SetAutoSimplify takes a list of rules to change; an empty list changes none of them.
uint8_t RunEmptySettingList(const char*, char*) { return 1; }

uint8_t RunListing(const char*, char* typed) { return ExecuteListingCommand(typed); }

constexpr NoArgumentCommand kNoArgumentCommands[] = {
    {RecogniseHelpOnOperator, RunOperatorHelp},
    {RecogniseHelp, RunGeneralHelp},
    {RecogniseGetDefaults, RunGetDefaults},
    {RecogniseClear, RunRestart},
    {RecogniseList, RunListAll},
    {RecogniseGetMemory, RunMemory},
    {RecogniseGetDirectory, RunDirectory},
    {RecognisePause, RunPauseForKey},
    {RecognisePlot, RunPlotAlone},
    {RecognisePlotTest, RunPlotTestCommand},
    {RecogniseQuit, RunQuit},
    {RecogniseExitQuit, RunExitQuit},
    {RecogniseRun, RunResume},
    {RecogniseStop, RunStop},
    {RecogniseUnitGetter, RunUnitGetter},
    {RecogniseClearOutputWord, RunClearAllOutput},
    {RecogniseImaginary, RunImaginaryAlone},
    {RecogniseIndependentVariable, RunMissingArgument},
    {RecogniseGetEnvironment, RunMissingArgument},
    {RecogniseSetAutoSimplify, RunEmptySettingList},
    {RecogniseCommandFileName, RunCommandFileByName},
    {AnyWord, RunListing},
};

}  // namespace

uint8_t ExecuteDeclarationCommand(char* keyword, char* arguments) {
  if (const uint8_t r = DeclareByKeyword(keyword, arguments); r != kNotMine) return r;
  if (RecogniseCode(keyword)) return CodeCommand(arguments);
  if (MatchKeyword(keyword, kUnitsAssignment)) {
    if (IsLegacyDialect()) return ExecuteUnitsCommand(arguments);
    // The older dialect's "UNITS name = units": here the units go with the Input values, and
    // read as an assignment the statement would only be reported for its unit words.
    char compound = 0;
    const char* equals = FindAssignment(static_cast<const char*>(arguments), &compound);
    if (equals && equals > arguments && !compound) return PrintMessage("659");
  }
  if (RecogniseOde(keyword) || IsCodeFamilyCall(keyword)) {
    // The whole statement, blank and all, is the Code command's.
    char* blank = arguments - 1;
    *blank = ' ';
    const uint8_t r = CodeCommand(keyword);
    *blank = '\0';
    return r;
  }
  return kNotMine;
}

uint8_t RouteKeywordArgumentsCommand(char* keyword, char* arguments, char* closeParen) {
  if (!closeParen) {
    if (const uint8_t r = ExecuteDeclarationCommand(keyword, arguments); r != kNotMine) return r;
  }
  if (const uint8_t r = ExecuteSetCommand(keyword, arguments); r != kNotMine) return r;
  return ExecuteOneArgumentCommand(keyword, arguments, closeParen);
}

uint8_t ExecuteOneArgumentCommand(const char* keyword, char* argument, char* terminator) {
  for (const OneArgumentCommand& command : kOneArgumentCommands) {
    const char* canonical = command.recognise(keyword);
    if (!canonical) continue;
    if (const uint8_t r = command.run(canonical, keyword, argument, terminator); r != kNotMine) return r;
  }
  return kNotMine;
}

uint8_t ExecuteStrayKeywordStatement(const char* statement) {
  if (!statement || !IsAsciiLetter(static_cast<unsigned char>(*statement))) return kNotMine;
  const char* end = statement;
  while (IsLetterOrDigit(static_cast<unsigned char>(*end)) || *end == '_') ++end;
  // The operators the normaliser joins to the word before them; any other character makes
  // the statement another form (a call, a method, a derivative or vector name).
  const bool joined = *end != '\0' && std::strchr("+-*/^", *end) != nullptr;
  if (*end != '\0' && *end != ' ' && !joined) return kNotMine;
  std::string word(statement, end);
  {
    // Quietly: an older spelling of a built-in name is noted by the evaluation that follows.
    const QuietMessagesScope quiet;
    if (FindSymbol(word.c_str(), false, true) || FindBodyOrFrame(word.c_str()) ||
        FindPointOrParticle(word.c_str()) || FindSystemByName(word.c_str())) {
      return kNotMine;
    }
  }
  const std::string rest = SkipBlanks(end);
  switch (ClassifyKeywordUse(word.c_str())) {
    case KeywordUse::kFunction: {
      // Alone or before an operator the word is an unknown name of an expression.
      if (*end != ' ') return kNotMine;
      const std::string call = word + "(" + rest + ")";
      return PrintMessage("687", {word.c_str(), call.c_str()});
    }
    case KeywordUse::kCommand:
      break;
    default:
      return kNotMine;
  }
  if (rest.empty()) {
    // Constant, Variable and the like alone are their lists of symbols, an expression.
    return IsSymbolListWord(word.c_str()) ? kNotMine : NeedsArgument(word.c_str());
  }
  if (joined) {
    std::vector<char> argument(rest.c_str(), rest.c_str() + rest.size() + 1);
    if (const uint8_t r = RouteKeywordArgumentsCommand(word.data(), argument.data(), nullptr); r != kNotMine) {
      return r;
    }
  }
  // After a blank the command has been offered this argument already, and did not take it.
  if (RecogniseInputAssignment(word.c_str())) return PrintMessage("083", {rest.c_str()});
  return PrintMessage("180", {rest.c_str(), word.c_str()});
}

uint8_t ExecuteNoArgumentCommand(char* keyword) {
  for (const NoArgumentCommand& command : kNoArgumentCommands) {
    const char* canonical = command.recognise(keyword);
    if (!canonical) continue;
    if (const uint8_t r = command.run(canonical, keyword); r != kNotMine) return r;
  }
  return kNotMine;
}
