/*
 * Resets the workspace without any object records, and answers every Newtonian frame name request
 * with the missing-declaration error and null.
 */
#include "interpreter/dispatch/declarations_standin.h"

#include "interpreter/messages/print_message.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/symbols/dynamic_system_standin.h"
#include "interpreter/symbols/symbol_table.h"

void ResetWorkspaceRoots() {
  GetLoopState().currentRunFile = nullptr;
  ResetSymbolTable();
  InitializeDynamicSystem();
}

const char* GetNewtonianFrameNameOrReport() {
  PrintLiteralMessage("\\k\\nError: The declaration  NewtonianFrame  is missing.\\n");
  return nullptr;
}
