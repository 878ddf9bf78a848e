/*
 * Decides from the command-line arguments whether to run, print the usage or refuse an option, and
 * supplies the texts printed for the last two. ReadOptions walks the arguments once and strips
 * each option's dashes and value with OptionName. It then matches the name against a fixed table
 * of toolkit options, skipping the following argument when such an option needs a value that was
 * not written after "=".
 */
#include "viewer/core/program_options.h"

#include <QFileInfo>

namespace QxProgramOptions {

namespace {

// The toolkit's options and whether each takes a value.
struct ToolkitOption {
  const char* name;
  bool takesValue;
};

// Names are stored as OptionName returns them, without dashes. An entry with takesValue consumes
// the next argument when no "=value" was given, so "-geometry 800x600" is read as one option.
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true},
    {"reverse", false},   {"session", true},  {"style", true},   {"stylesheet", true}, {"widgetcount", false},
    {"display", true},    {"geometry", true}, {"title", true},   {"name", true},       {"visual", true},
    {"ncols", true},      {"cmap", false},    {"nograb", false}, {"dograb", false},    {"sync", false},
};

// The option's name without its dashes and without a "=value" part.
QString OptionName(const QString& argument, bool* hasValue) {
  // Strips two dashes when there are two, else one: "--geometry=100x100" gives "geometry" with
  // hasValue set, and "-style" gives "style" without.
  QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
  const qsizetype equals = name.indexOf(u'=');
  *hasValue = equals >= 0;
  return equals >= 0 ? name.left(equals) : name;
}

}  // namespace

Decision ReadOptions(const QStringList& arguments) {
  Decision decision;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    // Plain arguments, and dash-led names of files that exist, are data for the caller and are
    // skipped here.
    if (!argument.startsWith(u'-') || QFileInfo(argument).isFile()) continue;
    bool hasValue = false;
    const QString name = OptionName(argument, &hasValue);
    // A help request wins at once, even after an unknown option was already recorded.
    if (name == QLatin1String("h") || name == QLatin1String("help")) return {Action::ShowUsage, argument};
    bool known = false;
    for (const ToolkitOption& option : kToolkitOptions) {
      if (name != QLatin1String(option.name)) continue;
      known = true;
      // Skipping the value keeps it from being read as an option here; a value-taking option that
      // is the last argument simply ends the loop.
      if (option.takesValue && !hasValue) ++i;
      break;
    }
    // Only the first unknown option is kept, but the loop goes on so that a later help request can
    // still win. A lone "-" has an empty name and is refused.
    if (!known && decision.myAction == Action::Run) decision = {Action::RefuseUnknownOption, argument};
  }
  return decision;
}

QString GetUsageText() {
  return QStringLiteral(
      "Usage: chartix [FILE [COLUMNS]]... [function=EXPRESSION]...\n"
      "       chartix --help\n"
      "\n"
      "Chartix plots numerical text files (Kinetra's output files, or tables of numbers) and\n"
      "functions through gnuplot, and saves the plots as graphics files.\n"
      "\n"
      "  FILE                  a data file; a bare name such as run is read as run.1 when no\n"
      "                        file of that name exists and no curve has been added yet\n"
      "  [x,y1,y2,...]         the columns to plot, after the file or written onto its name\n"
      "                        (run.1[1,3]): the first is x, each further one a curve, and 0\n"
      "                        is the row index; without them the file's columns decide\n"
      "  function=EXPRESSION   a function curve in gnuplot's syntax, of x (of theta in a\n"
      "  function(t)=EXPRESSION  polar plot); a name in parentheses is the variable\n"
      "  ChartixDir=FOLDER     the viewer's folder (given by Kinetra)\n"
      "  FOLDER/_ktTmp.NN      Kinetra's hand-back file: the viewer writes its gnuplot commands\n"
      "                        there for Kinetra to run, instead of running gnuplot itself\n"
      "  -h, --help            this text\n"
      "\n"
      "The toolkit's own options (-display, -geometry, -style and the like) are accepted too.\n"
      "\n"
      "Saving a graph: there is no option for it.  Click the window's Save graph button, which\n"
      "asks for the format (pdf, png, gif, jpg, svg, ps or eps), its size and fonts, and the\n"
      "file name; its Save Gnuplot file box keeps the gnuplot commands as well.\n"
      "\n"
      "Exit status: 0 when the window is closed; 254 (-2) when the first view or save failed,\n"
      "whatever followed, or when there is no display to open the window on; 2 for an unknown\n"
      "option.\n"
      "The Help button of the window says more.\n");
}

QString GetUnknownOptionText(const QString& option) {
  return QStringLiteral("chartix: unknown option  ") + option +
         QStringLiteral("\nType  chartix --help  for the command-line forms.\n");
}

}  // namespace QxProgramOptions
