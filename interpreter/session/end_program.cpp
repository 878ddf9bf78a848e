#include "interpreter/session/end_program.h"

#include <cstdio>
#include <cstdlib>

#include "interpreter/console/console_output.h"

void EndProgram(EndMode mode) {
  if (mode == EndMode::kAbnormal) {
    PutConsoleText("\nError: Abnormal program termination.\n");
    FlushConsole();
    std::exit(3);
  }
  FlushConsole();
  std::exit(0);
}
