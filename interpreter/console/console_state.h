#pragma once
// State of the console services (one instance).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct ConsoleState {
  std::FILE* output = stdout;        // the console; tests point it at a capture stream
  uint32_t wrapColumn = 0;           // column of the wrapped console writer
  uint32_t wrapWidth = 80;
  std::string workingDirectory;      // cached working directory ("" until read)
  bool pathToKinetraRead = false;    // "PathToKinetra" is read once, on first use
  bool pathToKinetraSet = false;
  std::string pathToKinetra;
  std::vector<std::string> pathToKinetraFolders;
  std::string pendingPrompt;         // the last prompt, until anything else is written or read
  bool atLineStart = true;           // nothing written yet on the current line
  size_t statusLength = 0;           // the width of the status line shown, 0 when none
  int terminal = -1;                 // tests: 1 (0) has the console taken for a terminal (not)
};

ConsoleState& GetConsoleState();
