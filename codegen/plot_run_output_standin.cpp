// Stand-in for the plotting of a run's output files until the plotting hand-off lands:
// nothing is plotted.
#include "codegen/plot_run_output.h"

bool PlotRunOutput(const std::vector<RunOutputFile>&, bool) { return false; }
