// Stand-in for method statements on objects.
#include "interpreter/dispatch/method_statement_standin.h"

#include "interpreter/dispatch/not_available.h"

uint8_t EvaluateMethodCallStatement(const char*, const char* method, char*) {
  return ReportCommandNotAvailable(method);
}
