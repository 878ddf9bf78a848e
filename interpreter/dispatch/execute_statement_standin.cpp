#include "interpreter/dispatch/execute_statement_standin.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "interpreter/input/input_command.h"
#include "interpreter/input/set_unit_system_standin.h"
#include "interpreter/session/command_files.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/pause.h"
#include "interpreter/session/quit_standin.h"
#include "interpreter/settings/defaults_listing.h"
#include "interpreter/settings/set_commands.h"
#include "interpreter/settings/settings.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/console_transcripts.h"

namespace {

bool IsRunWord(const char* word) {
  for (const char* run : {"Run", "Load", "RunFile", "LoadFile"}) {
    if (CompareNoCase(word, run) == 0) return true;
  }
  return false;
}

bool IsPauseWord(const char* word) { return CompareNoCase(word, "Pause") == 0 || CompareNoCase(word, "GetPause") == 0; }

// The command-file statements, routed as the dispatcher will route them; 255 otherwise.
uint8_t ExecuteCommandFileStatement(char* statement) {
  if (IsRunWord(statement)) return ResumeRunFile();
  if (IsPauseWord(statement)) return PauseForKey();
  if (CompareNoCase(statement, "Stop") == 0 && GetLoopState().inputMode != InputMode::kConsole) {
    StopRunFile(true);
    return 254;
  }
  if (char* blank = std::strchr(statement, ' ')) {
    const std::string keyword(statement, blank);
    if (IsRunWord(keyword.c_str())) return RunCommandFile(blank + 1, false);
    if (IsPauseWord(keyword.c_str())) return ExecutePauseCommand("Pause", blank + 1);
    return 255;
  }
  return RunCommandFile(statement, true);
}

constexpr uint8_t kNotHandled = 255;

// Routed here only until the statement dispatcher lands, so that sessions can already use
// the settings: "Keyword value" goes to the Set commands, a bare GetDefaults word (or
// SetDefaults word) to the settings listing.
uint8_t RouteSettingStatement(char* statement) {
  if (char* blank = std::strchr(statement, ' ')) {
    *blank = '\0';
    const uint8_t result = ExecuteSetCommand(statement, blank + 1);
    *blank = ' ';
    return result;
  }
  if (RecogniseGetDefaults(statement)) return ExecuteGetDefaults();
  return kNotHandled;
}

// Routed here only until the statement dispatcher lands, so that sessions can already use
// Input values and the unit system: Input (with "="), ClearInput, SetUnitSystem (also with
// its arguments in parentheses), UNITS under the legacy defaults, and the bare listing words
// Input and UNITS.
bool IsWordOf(const char* word, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    if (CompareNoCase(word, w) == 0) return true;
  }
  return false;
}

uint8_t RouteInputStatement(char* statement) {
  const bool legacy = GetSettings().legacyDefaults;
  if (IsWordOf(statement, {"Input", "Inputs", "SetInput", "SetInputs"})) return ExecuteInputListing();
  if (legacy && IsWordOf(statement, {"UNITS"})) return ExecuteUnitsListing();
  char* open = std::strchr(statement, '(');
  char* blank = std::strchr(statement, ' ');
  if (open && (!blank || open < blank) && statement[std::strlen(statement) - 1] == ')') {
    const std::string keyword(statement, open);
    if (!IsWordOf(keyword.c_str(), {"SetUnitSystem", "UnitSystem"})) return kNotHandled;
    std::string inner(open + 1, statement + std::strlen(statement) - 1);
    return ExecuteSetUnitSystem("SetUnitSystem", inner.data());
  }
  if (!blank) return kNotHandled;
  const std::string keyword(statement, blank);
  char* arguments = blank + 1;
  const char* word = keyword.c_str();
  std::string copy = arguments;  // the commands cut their arguments; the statement stays whole
  if (IsWordOf(word, {"Input", "Inputs", "SetInput", "SetInputs"}) && std::strchr(arguments, '=')) {
    return ExecuteInputCommand(copy.data());
  }
  if (IsWordOf(word, {"ClearInput"})) return ExecuteClearInputCommand(copy.data());
  if (legacy && IsWordOf(word, {"UNITS"})) return ExecuteUnitsCommand(copy.data());
  if (IsWordOf(word, {"SetUnitSystem", "UnitSystem"})) return ExecuteSetUnitSystem("SetUnitSystem", copy.data());
  return kNotHandled;
}

}  // namespace

uint8_t ExecuteStatement(char* statement) {
  if (CompareNoCase(statement, "Quit") == 0 || CompareNoCase(statement, "Exit") == 0) {
    return QuitWithSavePrompt(true);
  }
  if (const uint8_t result = RouteInputStatement(statement); result != kNotHandled) return result;
  const uint8_t handled = ExecuteCommandFileStatement(statement);
  if (handled != 255) return handled;
  if (const uint8_t result = RouteSettingStatement(statement); result != kNotHandled) return result;
  PrintPrompt(PromptKind::kResponse, true);
  WriteResponseText(statement);
  WriteResponseText("\n");
  return 1;
}
