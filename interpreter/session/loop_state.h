#pragma once
// Session-wide state of the read-execute loop (one instance).
#include <cstdint>
#include <cstdio>

enum class InputMode : uint8_t {
  kConsole = 0,
  kCommandFile = 1,   // Run/Load, or the file named on the command line
  kMacroFile = 2,     // a "<Name>.a" file run by a function-style statement
  kFunctionFile = 3,  // a ".r" file read by the expression evaluator
};

enum class PromptKind : uint8_t { kResponse = 0, kInput = 1 };

// Runs one statement of an input line and returns its result code (the statement
// dispatcher; tests put a scripted one in its place).
using StatementExecutor = uint8_t (*)(char* statement);

struct LoopState {
  InputMode inputMode = InputMode::kConsole;
  InputMode previousInputMode = InputMode::kConsole;  // input mode at the previous prompt
  std::FILE* currentRunFile = nullptr;
  uint32_t commandNumber = 0;        // the line number shown in the prompt
  uint32_t lastRecordedNumber = 0;   // highest line number whose transcript offsets are recorded
  PromptKind lastPromptKind = PromptKind::kResponse;
  std::FILE* replayFile = nullptr;   // command file given with "CLEAR" (a restart replay)
  const char* replayFileName = nullptr;
  bool returnNoticeShown = false;    // message 105, once per session
  const char* homeFolder = "";       // folder of the executable, persistent text
  uint32_t workspaceChangeCounter = 0;  // raised whenever a symbol's value is stored
  bool workspaceModified = false;    // unsaved work (Quit asks before discarding it)
  bool codeCommandSucceeded = false; // a Code command has just succeeded
  // Added for the loop and the program services:
  StatementExecutor executeStatement = nullptr;  // null: the statement dispatcher
  const char* executablePath = "";   // full path of the running program, persistent text
  bool systemCommandConfirmed = false;   // the '!' confirmation code was typed once
  bool preferencesChangedDirectory = false;  // SetWorkingDirectory in the preferences file
  uint32_t stopNoticeCommand = UINT32_MAX;   // command number of the last stop notice (168)
  uint32_t fileNestingDepth = 0;  // command, macro and function files read inside one another
  uint32_t blockNestingDepth = 0;  // IF, ELSEIF and ELSE blocks being run inside one another
};

LoopState& GetLoopState();
