#pragma once
// The read-execute loop: one command at a time from the console or the running command
// file, with the command numbers that tie each command to its transcript text.
#include <cstdint>

// Result codes of statements and input lines.
inline constexpr uint8_t kResultFailed = 0;
inline constexpr uint8_t kResultDone = 1;
inline constexpr uint8_t kResultReturn = 2;          // the command file said RETURN
inline constexpr uint8_t kResultFailedChanged = 253; // failed after changing the workspace
inline constexpr uint8_t kResultDoneNoNumber = 254;  // done without taking a new number
inline constexpr uint8_t kResultNotHandled = 255;

// The result of a line so far combined with the result of its next statement.
uint8_t CombineResultCodes(uint8_t soFar, uint8_t statement);

// One input line: a '%' comment (1), a '!' operating-system command (254), or statements
// separated by top-level ';' run in turn while they succeed. A piece ending in ':' before a
// ';' runs with SetAutoOverwrite ON. Statements left unrun are named by message 500.
uint8_t ExecuteInputLine(char* line);

// Reads and executes commands until the console input is given up (macro arguments), a
// command file ends (0), says RETURN (2), a block ends at stopOffset (1), or a macro
// command fails (0).
uint8_t ReadCommand(char* buffer, uint32_t argumentCount, const char* arguments, long stopOffset);
// Message 105 (a file stopped at RETURN stays open), the first time in a session.
void ShowReturnNotice();
// One turn of the loop: ReadCommand, and message 105 the first time a command file
// returns while it stays open.
uint8_t ReadAndExecute(char* buffer, uint32_t argumentCount, const char* arguments, long stopOffset);
