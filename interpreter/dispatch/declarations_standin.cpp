#include "interpreter/dispatch/declarations_standin.h"

#include "interpreter/messages/print_message.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/symbols/symbol_table.h"

void ResetWorkspaceRoots() {
  // The rest of the workspace reset arrives with the declarations; the empty trees and the
  // built-in symbols are already needed by the Input values of tInitial, tFinal, ...
  GetLoopState().currentRunFile = nullptr;
  ResetSymbolTable();
}

const char* GetNewtonianFrameNameOrReport() {
  PrintLiteralMessage("\\k\\nError: The declaration  NewtonianFrame  is missing.\\n");
  return nullptr;
}
