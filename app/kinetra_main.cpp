// Stand-in entry until the start-up sequence lands.
#include <cstdio>

#include "interpreter/console/console_output.h"
#include "interpreter/session/end_program.h"

int main() {
  PutConsoleText("Kinetra\n");
  EndProgram(EndMode::kNormal);
}
