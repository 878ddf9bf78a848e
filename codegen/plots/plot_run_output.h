#pragma once
// What an in-program run hands to the plotting: its numbered output files and, for each, the
// request that wrote it.
#include <string>
#include <vector>

struct RunOutputFile {
  std::string baseName;                  // the output file's name without its number (folder included)
  unsigned number = 0;                   // the file's number, 1 for the first request
  bool outputPlot = false;               // written for an OutputPlot request
  std::vector<std::string> quantities;   // the request's scalar quantities as typed, units included

  // The name the run wrote the file under: its base name and number, "pend.1".
  std::string Name() const { return baseName + "." + std::to_string(number); }
};

// After a successful in-program run: plots the OutputPlot files or, when there are none (and
// the problem is an ODE or had loops), shows how to plot the files. Whether anything was plotted.
bool PlotRunOutput(const std::vector<RunOutputFile>& files, bool odeOrLoops);

// The viewer's arguments for one output file: the file and its column list.
std::string ViewerTextForOutputFile(const RunOutputFile& file);
// Starts the viewer on one output file and waits for it.
bool PlotOutputFileWithViewer(const RunOutputFile& file);
