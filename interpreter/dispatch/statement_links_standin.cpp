// Stand-ins for the work of function-style statements that other parts of the program bring:
// each reports with message 965 that it is not available yet and fails.
#include "interpreter/dispatch/statement_links.h"

#include "interpreter/dispatch/not_available.h"

uint8_t ExecuteConstrainLists(char*) { return ReportCommandNotAvailable("Constrain"); }

uint8_t ApplyGravityToSystem(const char*, const char* const*, unsigned) {
  return ReportCommandNotAvailable("AddForceGravity");
}

uint8_t ExecuteKaneCommand(char*) { return ReportCommandNotAvailable("Kane"); }

uint8_t ExecuteSetWorkOde(char*) { return ReportCommandNotAvailable("SetWorkODE"); }

uint8_t ExecuteAnimateCommand(char*) { return ReportCommandNotAvailable("Animate"); }
