/*
 * Holds the one session-wide LoopState, which GetLoopState hands out by reference.
 */
#include "interpreter/session/loop_state.h"

namespace {
LoopState gLoopState;
}

LoopState& GetLoopState() { return gLoopState; }
