#include "codegen/plots/plot_run_output.h"

#include <string>

#include "codegen/plots/gnuplot_script.h"
#include "codegen/plots/plot_display.h"
#include "codegen/plots/plot_handoff.h"
#include "interpreter/console/console_output.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"

namespace {

constexpr unsigned kHintedFiles = 3;

// AUTO stands for the viewer.
const char* InterfaceWord() {
  const char* word = GetSettings().plotInterface;
  return word == kAuto ? kChartix : word;
}

// A name with a blank is one name only in quotes, to the viewer and to Plot alike.
std::string QuotedIfBlank(std::string name) {
  return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
}

}  // namespace

std::string ViewerTextForOutputFile(const RunOutputFile& file) {
  const std::string name = QuotedIfBlank(file.Name());
  // The first column is x and every further one a curve; a single quantity is drawn
  // against the row index, since a list with only an x column would show no curve.
  std::string columns = "[";
  const size_t n = file.quantities.size();
  if (n == 1) {
    columns += "0,1";
  } else {
    for (size_t i = 1; i <= n; ++i) columns += (i > 1 ? "," : "") + std::to_string(i);
  }
  return name + " " + columns + "]";
}

bool PlotOutputFileWithViewer(const RunOutputFile& file) {
  return StartPlotViewer(ViewerTextForOutputFile(file).c_str(), true, kOde);
}

bool PlotRunOutput(const std::vector<RunOutputFile>& files, bool odeOrLoops) {
  unsigned requests = 0;
  for (const RunOutputFile& f : files)
    if (f.outputPlot && !f.quantities.empty()) ++requests;
  if (requests > 0) {
    unsigned ordinal = 0;
    bool plotted = false;
    for (const RunOutputFile& f : files) {
      if (!f.outputPlot || f.quantities.empty()) continue;
      if (GetSettings().plotInterface == kOff) {
        PrintMessage("792", {kSetPlotInterface, kOff});
        return plotted;
      }
      if (++ordinal == 1) PutConsoleChar('\n');
      const bool viewer = GetSettings().plotInterface != kGnuplot;
      // Either window needs a display; asked once, for the first file, before any plot is
      // announced, and then nothing is plotted.
      if (ordinal == 1 && ReportIfNoDisplay(f.Name(), nullptr)) return plotted;
      const std::string number = std::to_string(ordinal), total = std::to_string(requests);
      PrintMessage("397", {"OutputPlot", number.c_str(), total.c_str(), InterfaceWord()});
      if (!(viewer ? PlotOutputFileWithViewer(f) : WriteGnuplotScript(f))) break;
      plotted = true;
    }
    return plotted;
  }
  if (odeOrLoops && !files.empty()) {
    PrintMessage("803", {"Kinetra"});
    PrintMessage("801");
    std::string hint = "      Plot  ";
    // The names as the run wrote them, folder and all, so that the hint can be typed as it
    // stands wherever the files went.
    for (size_t i = 0; i < files.size() && i < kHintedFiles; ++i) {
      hint += QuotedIfBlank(files[i].Name()) + "  ";
    }
    PutConsoleText(hint);
    PutConsoleChar('\n');
  }
  return false;
}
