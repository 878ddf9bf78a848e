#pragma once
// Every end of the program goes through EndProgram.
#include <cstdint>

enum class EndMode : uint8_t {
  kNormal = 0,             // exit code 0
  kAbnormal = 1,           // exit code 3, the two transcripts kept
  kRestart = 2,            // restart the own executable without replay
  kRestartWithReplay = 3,  // restart replaying the input-lines transcript
};

[[noreturn]] void EndProgram(EndMode mode);
