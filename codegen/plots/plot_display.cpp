/*
 * Decides from DISPLAY and WAYLAND_DISPLAY whether a graph window can be shown, and reports it
 * when not. GetDisplayState gives the state, and ReportIfNoDisplay turns it into one message,
 * picked by whether any data files are named.
 */
#include "codegen/plots/plot_display.h"

#include "interpreter/messages/print_message.h"
#include "interpreter/platform/display.h"
#include "interpreter/platform/environment.h"

namespace {

// A variable set to an empty string counts as unset.
bool IsSet(const char* name) {
  const char* value = GetEnvironmentValue(name);
  return value && *value;
}

}  // namespace

DisplayState GetDisplayState() {
  if (IsSet("DISPLAY")) {
    // A name this check cannot read is left to the programs that use it.
    return AskDisplay(GetEnvironmentValue("DISPLAY")) == DisplayAnswer::kNoAnswer ? DisplayState::kNoAnswer
                                                                                   : DisplayState::kReady;
  }
  // Reached only without DISPLAY, and a Wayland display is taken as ready without being asked.
  return IsSet("WAYLAND_DISPLAY") ? DisplayState::kReady : DisplayState::kNotSet;
}

bool ReportIfNoDisplay(const std::string& files, const char* program) {
  const DisplayState state = GetDisplayState();
  if (state == DisplayState::kReady) return false;
  // Empty files means no data to keep, so the message names the program instead.
  if (state == DisplayState::kNotSet) {
    if (files.empty()) PrintMessage("690", {program});
    else PrintMessage("666", {files.c_str()});
  } else {
    const char* display = GetEnvironmentValue("DISPLAY");
    if (files.empty()) PrintMessage("681", {display, program});
    else PrintMessage("680", {display, files.c_str()});
  }
  return true;
}
