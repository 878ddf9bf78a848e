#pragma once
// Stand-in for the session commands until they land: Quit with its save reminder.
#include <cstdint>

// With ask and unsaved work, asks before ending; 0 when the user declines. Otherwise the
// normal end of the program.
uint8_t QuitWithSavePrompt(bool ask);
