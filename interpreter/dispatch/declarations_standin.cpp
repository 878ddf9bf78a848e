#include "interpreter/dispatch/declarations_standin.h"

#include "interpreter/messages/print_message.h"
#include "interpreter/session/loop_state.h"

void ResetWorkspaceRoots() {
  // The symbol trees and built-in symbols arrive with the declarations; what exists of
  // the workspace today is the command-file state.
  GetLoopState().currentRunFile = nullptr;
}

const char* GetNewtonianFrameNameOrReport() {
  PrintLiteralMessage("\\k\\nError: The declaration  NewtonianFrame  is missing.\\n");
  return nullptr;
}
