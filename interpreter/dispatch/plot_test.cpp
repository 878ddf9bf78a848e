/*
 * Runs the plot test hand-off and turns its success into 1 or 0.
 */
#include "interpreter/dispatch/plot_test.h"

#include "codegen/plots/plot_handoff.h"

uint8_t RunPlotTest() { return ExecutePlotTestCommand() ? 1 : 0; }
