#pragma once
// Handing plots to gnuplot and to the plot viewer Chartix: finding the programs, starting
// them with argument vectors (no shell ever sees a path or a title), the hand-back file
// through which the viewer asks Kinetra to run gnuplot, and the desktop's file opener.
#include <string>
#include <sys/types.h>
#include <vector>

#include "interpreter/dispatch/statement_keywords.h"

// The viewer program "KtToolbox/Chartix/chartix" along the program folders, made
// absolute; empty when it is in none of them.
std::string FindPlotViewer();
// gnuplot along PATH, empty when absent.
std::string FindGnuplot();
bool IsGnuplotAvailable();
// The window terminal of this system's gnuplot: x11, else qt, else wxt (asked once).
const std::string& GetGnuplotWindowTerminal();

// The environment for the viewer: PATH with the viewer's runtime folder in front, unless
// PATH holds it already or would grow beyond 2999 characters (message 597). Only the child
// sees the change. Empty when the child inherits this program's environment unchanged.
std::vector<std::string> AddViewerDllsToPath(const std::string& viewerPath);
// The file arguments of a Plot text: words split at blanks, double quotes grouping.
std::vector<std::string> SplitPlotArguments(const std::string& text);
// The data files of a Plot text, read as the viewer reads its arguments: column lists and
// function curves name none; run.1[1,3] names run.1; a name without a file of its own, run,
// names run.1 when it is there and no curve comes before it. Each says whether it is there.
struct PlotDataFile {
  std::string name;
  bool exists = false;
};
std::vector<PlotDataFile> FindPlotDataFiles(const std::string& text);

// Starts the viewer with the text's data files and column lists (empty: bare); a file that is
// not there is named (956, 957) and nothing is started. With
// SetPlotInterface gnuplot it hands back its gnuplot scripts, which are run while it runs;
// a failed run is reported with the name of the command that started the viewer.
bool StartPlotViewer(const char* text, bool wait, const char* command = kPlot);

// The hand-back file: a new empty "_ktTmp.00" (mode 0600, created exclusively) in a new
// private folder; empty when it cannot be made (message 982).
std::string CreateHandBackFile();
// Polls the hand-back file while the viewer runs, running gnuplot (-persist, input from
// /dev/null) on every new version
// the viewer renames into place; reaps the viewer without blocking, then removes the file
// and its folder. Gives the viewer's exit code.
int WaitForGnuplotHandBackFile(const std::string& path, pid_t viewer, unsigned pollMilliseconds = 1100,
                               const char* command = kPlot);

// Runs gnuplot on the command file and waits; then opens the graphics file, if any, with
// the desktop's program. The PostScript flag copies the prologue beside the command file.
// A gnuplot that fails is reported with the name of the command it was run for.
bool RunGnuplot(const std::string& commandFile, const std::string& graphicsFile, bool postscript,
                const char* command);
bool OpenWithAssociatedProgram(const std::string& file, bool announce);
// PlotTest: gnuplot runs the viewer folder's test script, whose PNG is then opened.
bool ExecutePlotTestCommand();
