#pragma once
// Whether a graph window can be shown before any plotting program is started, and saying so
// once when it cannot: nothing is plotted then, and the data files stay as they are.
#include <string>

enum class DisplayState {
  kReady,     // a display is named and, where its name can be asked, it answers
  kNotSet,    // neither DISPLAY nor WAYLAND_DISPLAY is set
  kNoAnswer,  // DISPLAY names a display that nobody serves
};

DisplayState GetDisplayState();

// False when the display is ready. Otherwise says that nothing is plotted, naming the files
// that keep the data (666 or 680), or, with no files, that the program is not started (690 or
// 681), and answers true.
bool ReportIfNoDisplay(const std::string& files, const char* program);
