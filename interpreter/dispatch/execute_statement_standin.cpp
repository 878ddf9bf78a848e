#include "interpreter/dispatch/execute_statement_standin.h"

#include "interpreter/session/quit_standin.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/console_transcripts.h"

uint8_t ExecuteStatement(char* statement) {
  if (CompareNoCase(statement, "Quit") == 0 || CompareNoCase(statement, "Exit") == 0) {
    return QuitWithSavePrompt(true);
  }
  PrintPrompt(PromptKind::kResponse, true);
  WriteResponseText(statement);
  WriteResponseText("\n");
  return 1;
}
