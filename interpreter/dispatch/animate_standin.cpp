// Stand-in for the Animate statement until animation output lands: it reports with message
// 965 that it is not available yet and fails.
#include "interpreter/dispatch/statement_links.h"

#include "interpreter/dispatch/not_available.h"

uint8_t ExecuteAnimateCommand(char*) { return ReportCommandNotAvailable("Animate"); }
