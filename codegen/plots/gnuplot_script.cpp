#include "codegen/plots/gnuplot_script.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "codegen/plots/plot_display.h"
#include "codegen/plots/plot_handoff.h"
#include "interpreter/console/file_services.h"
#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/input/input_value_parse.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/files.h"
#include "interpreter/platform/write_targets.h"
#include "interpreter/session/partial_files.h"
#include "interpreter/session/paths.h"

namespace {

constexpr char kProductName[] = "Kinetra";

// The line type and width of curve i: 1, 3, 2, 4 then i + 1; widths 9 down to 6, then 5.
unsigned CurveLineType(unsigned i) {
  static const unsigned first[] = {1, 3, 2, 4};
  return i < 4 ? first[i] : i + 1;
}
unsigned CurveLineWidth(unsigned i) { return i < 4 ? 9 - i : 5; }

// The quantity's name without its units, as the request splits them off ("q1 rad" is q1).
std::string WithoutUnits(const std::string& quantity) {
  std::vector<char> text(quantity.begin(), quantity.end());
  text.push_back('\0');
  {
    // The request was checked when it was given: a trailing part that is no unit belongs
    // to the quantity, and is no news now.
    QuietMessagesScope quiet;
    bool notAUnit = false;
    SplitTrailingUnits(text.data(), &notAUnit, false);
  }
  std::string name = text.data();
  // Units written in parentheses after the name.
  if (name.size() == quantity.size()) {
    const size_t paren = name.find(" (");
    if (paren != std::string::npos && name.back() == ')') name.resize(paren);
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

std::string QuoteForGnuplot(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
    // gnuplot hands the text between backticks to the shell, inside double quotes too.
    if (c == '\\' || c == '"' || c == '`') out += '\\';
    out += c;
  }
  return out;
}

std::string GnuplotScriptFileName(const RunOutputFile& file) {
  const size_t separator = FindLastPathSeparator(file.baseName);
  const std::string name = separator == std::string::npos ? file.baseName : file.baseName.substr(separator + 1);
  char number[16];
  std::snprintf(number, sizeof number, "%02u", file.number);
  return name + "Gnuplot" + number + ".txt";
}

// A backslash is part of a file name here: turning it into a slash would point gnuplot at
// another file (or none); it is escaped where the path is quoted.
std::string OutputFilePath(const RunOutputFile& file) {
  return MakeAbsolutePath(file.Name());
}

std::string GnuplotScriptText(const RunOutputFile& file, const std::string& commandFileName,
                              const std::string& dataPath, const std::string& windowTerminal) {
  const size_t n = file.quantities.size();
  std::string t;
  auto line = [&](const std::string& text) {
    if (!t.empty()) t += '\n';
    t += text;
  };
  line("# File: " + commandFileName);
  line(std::string("# Created by ") + kProductName + " for the Gnuplot plotting program.");
  line("#---------------------------------------------------------------------");
  // Titles and labels are Kinetra's names, shown as written: enhanced text would make v_Q_N
  // a subscripted v and x^2 a power.
  line("set terminal " + windowTerminal + " noenhanced");
  for (const char* fixed : {"set datafile commentschars \"#%\"", "set offsets 0, 0, 0, 0", "unset timestamp",
                            "set size 1.0, 1.0", "set border", "set grid", "set samples 201", "unset polar",
                            "set dummy x", "set zero 1.0E-300"})
    line(fixed);
  std::string xLabel, yLabel;
  if (n == 1) {
    xLabel = "Row index";
    yLabel = file.quantities[0];
  } else if (n >= 2) {
    xLabel = file.quantities[0];
    if (n == 2) yLabel = file.quantities[1];
  }
  if (!xLabel.empty()) line("set xlabel \"" + QuoteForGnuplot(xLabel) + "\"  offset 0.0,  0.4 ");
  if (!yLabel.empty()) line("set ylabel \"" + QuoteForGnuplot(yLabel) + "\"  offset 0.4,  0.0 ");
  for (const char* fixed :
       {"set format x \"%g\" ", "set format y \"%g\" ", "set xzeroaxis  linetype 0 linewidth 2.2",
        "set yzeroaxis  linetype 0 linewidth 2.2", "set autoscale x", "set autoscale y", "set tics in",
        "set xtics   border mirror norotate     # font \"Times-Bold, 24\"",
        "set ytics   border mirror norotate     # font \"Times-Bold, 24\"", "unset logscale x",
        "unset logscale y", "set boxwidth 1.0 relative"})
    line(fixed);
  line(n > 2 ? "set key  Right nobox" : "unset key");
  // Half a line above the graph, measured in characters: an X server with few fonts draws the
  // label in its full-size default font, which a place 3 % of the graph above put partly off
  // the window's top edge. One with the font draws it at its size in pixels: 10 is still read.
  line(std::string("set label  \"Created by ") + kProductName +
       " \"  at graph 1.0, 1.0  right norotate back  font  \"Times-Roman, 10\"  offset 0, 0.5");

  // One curve per quantity after the first against the first, or the one quantity against
  // the row index.
  const std::string quotedData = QuoteForGnuplot(dataPath);
  std::string plot = "plot ";
  const unsigned curves = n >= 2 ? static_cast<unsigned>(n - 1) : (n == 1 ? 1 : 0);
  for (unsigned i = 0; i < curves; ++i) {
    const unsigned x = n >= 2 ? 1 : 0;
    const unsigned y = n >= 2 ? i + 2 : 1;
    const std::string& title = file.quantities[n >= 2 ? i + 1 : 0];
    if (i > 0) plot += ",\\\n    ";
    char item[160];
    std::snprintf(item, sizeof item, " using %u:%u title \"", x, y);
    plot += "\"" + quotedData + "\"" + item + QuoteForGnuplot(WithoutUnits(title)) + "\"";
    std::snprintf(item, sizeof item, "   with linespoints  linetype %u  linewidth %u.0  pointtype 0  pointsize 1.0",
                  CurveLineType(i), CurveLineWidth(i));
    plot += item;
  }
  if (curves > 0) line(plot);
  // The window stays until the user closes it; gnuplot reads nothing from Kinetra's console.
  line("set mouse");
  line("pause mouse close \"Close the graph window to go back to Kinetra.\\n\" ");
  return t;
}

bool WriteGnuplotScript(const RunOutputFile& file) {
  // The script only draws in a window: without a display gnuplot could show nothing, yet
  // would still ask for the window to be closed. The file is named as the run wrote it.
  if (ReportIfNoDisplay(file.Name(), "gnuplot")) return false;
  const std::string commandFile = MakeAbsolutePath(GnuplotScriptFileName(file));
  const std::string text =
      GnuplotScriptText(file, GnuplotScriptFileName(file), OutputFilePath(file), GetGnuplotWindowTerminal());
  // A link is written through and a device where it is; a folder, or a link that leads
  // nowhere, is not written.
  const WriteTarget target = FindWriteTarget(commandFile);
  const int fd = OpenWriteTargetInPlace(target);
  if (fd < 0) {
    ReportUnwritableFile(commandFile.c_str(), errno, false);
    return false;
  }
  // Removed after gnuplot has run, and on every other way out too (a signal while its window
  // is open): it is of no use once the plot is gone. Only a file of this name is removed:
  // a link, a device or a pipe of the name is the user's, and stays.
  const bool own = target.kind == WriteTargetKind::kAbsent ||
                   (target.kind == WriteTargetKind::kRegular && !target.throughLink);
  if (own) RegisterPartialFile(commandFile.c_str());
  const bool written = WriteAllToDescriptor(fd, text.data(), text.size());
  if (!written) PrintMessage("930", {commandFile.c_str(), DescribeWriteError(errno).c_str()});
  CloseDescriptor(fd);
  const bool ok = written && RunGnuplot(commandFile, "", false, kOde);
  if (own) {
    ForgetPartialFile(commandFile.c_str());
    RemoveFile(commandFile.c_str());
  }
  return ok;
}
