#include "interpreter/dispatch/execute_statement_standin.h"

#include <cstring>

#include "interpreter/session/quit_standin.h"
#include "interpreter/settings/defaults_listing.h"
#include "interpreter/settings/set_commands.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/console_transcripts.h"

namespace {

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

}  // namespace

uint8_t ExecuteStatement(char* statement) {
  if (CompareNoCase(statement, "Quit") == 0 || CompareNoCase(statement, "Exit") == 0) {
    return QuitWithSavePrompt(true);
  }
  if (const uint8_t result = RouteSettingStatement(statement); result != kNotHandled) return result;
  PrintPrompt(PromptKind::kResponse, true);
  WriteResponseText(statement);
  WriteResponseText("\n");
  return 1;
}
