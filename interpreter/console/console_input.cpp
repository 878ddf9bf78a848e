#include "interpreter/console/console_input.h"

#include <cctype>
#include <cstdio>

#include "interpreter/console/console_output.h"

bool PressEnterToContinue(const char* text) {
  PutConsoleText(text ? text : "\nPress Enter to continue. ");
  FlushConsole();
  char line[200];
  if (!std::fgets(line, sizeof line, stdin)) return false;
  return std::isprint(static_cast<unsigned char>(line[0])) != 0;
}
