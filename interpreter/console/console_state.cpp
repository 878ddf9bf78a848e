/*
 * Keeps the one ConsoleState that GetConsoleState returns to every caller.
 */
#include "interpreter/console/console_state.h"

namespace {
ConsoleState gConsoleState;
}

ConsoleState& GetConsoleState() { return gConsoleState; }
