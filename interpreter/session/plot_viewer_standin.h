#pragma once
// Stand-in for the plot-viewer hand-off until it lands.

// Starts the plot viewer with the given file arguments (each quoted when it holds a
// blank, joined by blanks). True when it started; for now it reports (message 961) that
// the viewer is not available and gives false.
bool StartPlotViewer(const char* fileArguments);
