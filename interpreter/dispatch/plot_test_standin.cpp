// Stand-in for PlotTest.
#include "interpreter/dispatch/plot_test_standin.h"

#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/dispatch/later_commands_standin.h"

uint8_t RunPlotTest() { return ReportCommandNotAvailable(kPlotTest); }
