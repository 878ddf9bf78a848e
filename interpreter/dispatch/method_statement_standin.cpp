// Stand-in for method statements on objects.
#include "interpreter/dispatch/method_statement_standin.h"

#include "interpreter/dispatch/later_commands_standin.h"

uint8_t EvaluateMethodCallStatement(const char*, const char* method, char*) {
  return ReportCommandNotAvailable(method);
}
