#pragma once
// The Pause command and the pauses collected for the next command of a command file.
#include <cstdint>

// Pause alone: message 166, then one key (not echoed) and a newline. Enter, an empty
// answer or the end of input goes on; any other key stops the command file. Result 1.
uint8_t PauseForKey();
// Pause with an argument: "Wait" the Enter pause, "Stop" stops the command file, a whole
// number from 0 to 60 waits that many seconds (result 1); anything else message 180 with
// the argument and the keyword (result 0).
uint8_t ExecutePauseCommand(const char* keyword, const char* argument);
// Before each command of a command file: waits the pause collected by the messages'
// \p+N escapes (at most 7200 ms), clears it and prints a newline.
void HonourPendingPause();
