/*
 * Reports through message 961 that the plot viewer cannot start, and returns false.
 */
#include "interpreter/session/plot_viewer_standin.h"

#include "interpreter/messages/print_message.h"

bool StartPlotViewer(const char* fileArguments) {
  PrintMessage("961", {fileArguments ? fileArguments : ""});
  return false;
}
