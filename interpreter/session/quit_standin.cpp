/*
 * Quits the session, asking first when ask is set and the workspace holds unsaved work. A refusal
 * prints two save hints and returns 0.
 */
#include "interpreter/session/quit_standin.h"

#include "interpreter/console/console_input.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/session/end_program.h"
#include "interpreter/session/loop_state.h"

uint8_t QuitWithSavePrompt(bool ask) {
  if (ask && GetLoopState().workspaceModified) {
    PrintLiteralMessage("The workspace contents have not been saved.  Quit anyway?  (Y/N): \\0");
    if (!AskYesNo()) {
      PrintLiteralMessage("Type  SAVE fileName.txt  to save the input lines (for re-running later).\\n");
      PrintLiteralMessage("Type  SAVE fileName.html to save the input and program responses.\\n\\n");
      return 0;
    }
  }
  // EndProgram does not return, so no value is needed after it.
  EndProgram(EndMode::kNormal);
}
