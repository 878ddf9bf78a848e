// Stand-in for PlotTest.
#include "interpreter/dispatch/plot_test_standin.h"

#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/dispatch/not_available.h"

// Reports PlotTest through message 965 as not available yet, and returns that report's result.
uint8_t RunPlotTest() { return ReportCommandNotAvailable(kPlotTest); }
