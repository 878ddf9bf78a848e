/*
 * Builds the plot viewer's help texts from fixed literals, and the operating-system report from
 * queries made when it is called. Two private sections are shared: the no-plot checklist and the
 * enhanced-text notes. The general help always holds both. The save-graph help always holds the
 * checklist and adds the enhanced-text notes only on request. The symbol table is generated from
 * character codes and ends with a manual path chosen by platform, while the report reads user,
 * system, Qt, start-up and last-command state at the moment the dialog asks for it.
 */
#include "viewer/core/help_texts.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include "viewer/core/start_up.h"
#include "viewer/core/system_commands.h"

namespace QxPlotHelpTexts {

namespace {

// Each doubled backslash in the literal shows as a single one, so the reader sees \260; any new
// code must be written the same way.
QString SpecialSymbolsAndEnhancedText() {
  return QStringLiteral(
      "SPECIAL SYMBOLS AND ENHANCED TEXT\n"
      "With enhanced fonts, titles, legends and text labels may hold special characters\n"
      "written as a backslash and an octal code, e.g., \\260 for the degree sign (see the\n"
      "Special symbols button of the help window for the table of codes).  View graph shows\n"
      "the texts as typed (v_Q_N stays v_Q_N); to view them enhanced, choose Terminal window\n"
      "in Save graph and tick Enhanced fonts.  A saved file follows its own Enhanced box.\n"
      "  Subscripts:    x_1  or  x_{12}          Superscripts:  x^2  or  e^{-t}\n"
      "  Overstrike:    ~a{.8-}                  Font change:   {/Symbol a}  or  {/Times-Italic m}\n"
      "  Greek letters: {/Symbol a b g d q w W}  for alpha, beta, gamma, delta, theta, omega, Omega\n");
}

// Appended to both the general and the save-graph help, so a change here shows in both. It starts
// without a blank line, and each caller supplies the newlines around it.
QString NoPlotAppears() {
  return QStringLiteral(
      "IF NO PLOT APPEARS\n"
      "Suspect, in this order: gnuplot is not installed or not on the search path (see the\n"
      "OS help button); a function that gnuplot cannot evaluate (e.g., log of a negative\n"
      "number over the whole range); an axis range in which no point lies (e.g., a log\n"
      "axis with data that are zero or negative); a data file that was moved or deleted;\n"
      "a text with an unbalanced brace in enhanced mode.  When gnuplot cannot draw the\n"
      "graph, a dialog shows what it said: its message first, then the line of the command\n"
      "file it stopped at.  Its other words (a fit's progress, warnings) appear in the\n"
      "terminal from which Chartix was started.  When Kinetra started Chartix with\n"
      "SetPlotInterface gnuplot, Kinetra runs gnuplot and shows its messages itself.\n");
}

}  // namespace

// The sections come in a fixed order: start-up and viewing, the shared checklist, more options,
// then scaling, skipping and fits, the shared enhanced-text notes, and finally tic formats and
// titles.
QString GetHelpPlotGeneralString(const QString& moreLessLabel) {
  QString text = QStringLiteral(
      "STARTING CHARTIX\n"
      "From the operating-system prompt, name one or more data files:\n"
      "     chartix run.1\n"
      "     chartix run.1 run.2\n"
      "A column list after a file name picks the columns (x first, then the y columns;\n"
      "0 stands for the row index):\n"
      "     chartix run.1 [1,2,3,4]\n"
      "Function curves are given with the keyword function, \"=\" and an expression, or with\n"
      "the independent variable's name in parentheses:\n"
      "     chartix \"function=sin(x)\"\n"
      "     chartix \"function(t)=t^2*exp(-t)\"\n\n"
      "VIEWING, COPYING AND PRINTING\n"
      "View graph draws the plot in a gnuplot window.  To copy, print or restyle a graph,\n"
      "save it (Save graph) in one of the formats offered: pdf, png, gif, jpg, svg, ps or\n"
      "eps, or as a terminal window; the gnuplot command file can be saved too, for direct\n"
      "use with gnuplot.\n\n");
  text += NoPlotAppears();
  // The label appears twice, once quoted as the button's name and once as the word before options.
  // With the label More this reads: Click the  "More"  button for More options.
  text += QStringLiteral("\nMORE OPTIONS\nClick the  \"") + moreLessLabel + QStringLiteral("\"  button for ") +
          moreLessLabel + QStringLiteral(" options\n(tics, logarithmic axes, polar plots, margins, the legend and more).\n\n");
  text += QStringLiteral(
      "SCALING FUNCTIONS\n"
      "A scaling function in x is applied to each data point's y value, e.g.,\n"
      "     2*x        x+3.5        x*180/pi        abs(x)\n\n"
      "SKIPPING POINTS\n"
      "A skip count n plots every (n+1)-th point of a data curve.\n\n"
      "BEST FITS\n"
      "A data curve may get a fitted curve: a cubic spline, a least-squares polynomial\n"
      "(average, linear, quadratic, cubic, quartic, quintic) or a nonlinear fit (cosine,\n"
      "exponential, damped cosine) for which you are asked for guesses.  Cubic splines\n"
      "use the skip count of the data and the \"# of samples\" of the plot.\n\n");
  // Unlike the save-graph help, the general help always includes these notes.
  text += SpecialSymbolsAndEnhancedText();
  text += QStringLiteral(
      "\nTIC FORMATS\n"
      "Tic labels take C-style formats:  %E  %.5E  %e  %f  %.4f  %g  %.3g  %G,\n"
      "%.2P for multiples of pi, %x, %o, %t and %T (mantissa and exponent).\n"
      "A blank or \\n as the format shows no numbers.\n\n"
      "TITLES\n"
      "A \\n in a title starts a new line.\n");
  return text;
}

// Sizes, the shared checklist and fonts are always present. The enhanced-text notes are added last
// and only when the flag is true, so with false the text ends at the font paragraph.
QString GetHelpPlotSaveGraphString(bool includeSpecialSymbols) {
  QString text = QStringLiteral(
      "SAVING A GRAPH\n"
      "Choose a format; its options follow.  Sizes are in inches or centimeters for pdf,\n"
      "ps and eps, in pixels for png, gif, jpg and svg.  Save asks for the file name.\n\n");
  text += NoPlotAppears();
  text += QStringLiteral(
      "\nFONTS\n"
      "The Font button chooses the family, style and size of the texts of the graph.\n\n");
  if (includeSpecialSymbols) text += SpecialSymbolsAndEnhancedText();
  return text;
}

// The variable's name is placed twice in the first sentence; with t it reads: Enter a function of
// t  (use t for the independent variable). Everything after that is the same for every variable.
QString GetHelpFunctionMuchInfo(const QString& variable) {
  return QStringLiteral("Enter a function of  ") + variable + QStringLiteral("  (use ") + variable +
         QStringLiteral(
             " for the independent variable).\n"
             "In a polar plot the independent variable is the angle theta.\n\n"
             "OPERATORS (highest precedence first)\n"
             "  **  or  ^   exponent        *  /  %   multiply, divide, modulo\n"
             "  +  -        add, subtract\n"
             "Use 2.0/3.0 to divide floating point numbers (2/3 is integer division and gives 0).\n"
             "The symbol  pi  is built-in with  pi = 3.14159265358979 ...\n"
             "?  is the C ternary operator, e.g.,  x < 5*pi/4 ? sin(x) : cos(x)\n\n"
             "RELATIONAL AND LOGICAL OPERATORS\n"
             "  ==  !=  <  <=  >  >=      &&  ||  !\n\n"
             "COMPLEX NUMBERS\n"
             "are written {re,im}, e.g.,  abs({3,4}) = 5,  real({1,2}) = 1,  imag({1,2}) = 2.\n\n"
             "AVAILABLE FUNCTIONS\n"
             "abs     acos     acosh    asin    asinh    atan     atan2    atanh\n"
             "ceil    cos      cosh     exp     floor    int      log      log10\n"
             "sgn     sin      sinh     sqrt    tan      tanh     real     imag\n"
             "arg     besj0    besj1    besy0   besy1    erf      erfc     gamma\n"
             "ibeta   inverf   igamma   rand    invnorm  lgamma   norm\n");
}

QString GetSpecialSymbolsText() {
  QString text;
  // Walks codes 160 through 255, which gives 96 entries. Each entry is a backslash, the code in
  // octal, " = " and the character with that code; code 160, for instance, appears as \240. The
  // counter n starts at 1, so every sixth entry is followed by a line feed and the others by five
  // blanks, giving 16 lines. Because 96 is a multiple of 6, the table ends with a line feed before
  // the pointer to more help.
  for (int code = 160, n = 1; code <= 255; ++code, ++n) {
    text += u'\\' + QString::number(code, 8) + QStringLiteral(" = ") + QChar(code);
    text += n % 6 == 0 ? QStringLiteral("\n") : QStringLiteral("     ");
  }
  text += QStringLiteral("\nFor more help, see the file Chartix/");
  // The manual file depends only on the Windows test, so every other system is pointed at the
  // MacOSX file.
  text += QxSystem::IsOperatingSystemPCWindows() ? QStringLiteral("PCWindows/GnuplotUserManual_4.2.pdf")
                                                  : QStringLiteral("MacOSX/GnuplotUserManual_5.2.pdf");
  text += QStringLiteral("\nFor help on PS/EPS, see the file Chartix/GnuplotEnhancedPostscriptGuide.pdf");
  return text;
}

// Fixed text that depends on neither platform nor state.
QString GetGnuplotInstallationAdvice() {
  return QStringLiteral(
      "INSTALLING GNUPLOT\n"
      "Chartix draws through gnuplot, which must be on the search path.\n\n"
      "Install your distribution's gnuplot package from a terminal, e.g.,\n"
      "     sudo apt-get install gnuplot-x11      (Debian, Ubuntu)\n"
      "     sudo dnf install gnuplot              (Fedora)\n\n"
      "Or build gnuplot from its source:\n"
      "     ./configure\n"
      "     make\n"
      "     sudo make install\n");
}

}  // namespace QxPlotHelpTexts

namespace QxSystem {

namespace {
// Any empty value becomes NONE, so each line of the report shows some value.
QString OrNone(const QString& text) { return text.isEmpty() ? QStringLiteral("NONE") : text; }
}  // namespace

// Each line is a label followed by a value fetched now. The Qt version comes from the runtime
// library, not from the headers the program was built with.
QString GetTextForHelpAboutOperatingSystemAndRuntime() {
  namespace C = QxSystemCommands;
  QString text = QStringLiteral("User account name:    ") + OrNone(C::GetUserName());
  text += QStringLiteral("\nUser home directory:  ") + OrNone(C::GetUserHomeFolder());
  text += QStringLiteral("\n\nOperating system: ") + OrNone(C::GetOperatingSystemName());
  text += QStringLiteral("\nOS Architecture:  ") + OrNone(C::GetOperatingSystemArchitecture());
  text += QStringLiteral("\nOS Version:       ") + OrNone(C::GetOperatingSystemVersion());
  text += QStringLiteral("\nOS Path:          ") + OrNone(qEnvironmentVariable("PATH"));
  text += QStringLiteral("\n\nQt runtime version:   ") + OrNone(QString::fromLatin1(qVersion()));
  text += QStringLiteral("\nQt plugin path:       ") + OrNone(QLibraryInfo::path(QLibraryInfo::PluginsPath));
  text += QStringLiteral("\n\nAbsolute path to Chartix program folder:\n") +
          OrNone(GetStartUpState().myFullPathToClassContainingTheProgramsMainMethod);
  // An empty working folder is written as "  NONE", with two leading blanks, rather than through
  // OrNone, so it is indented unlike the other values.
  const QString cwd = C::GetCurrentWorkingFolder();
  text += QStringLiteral("\n\nAbsolute path to Current Working Directory:\n") +
          (cwd.isEmpty() ? QStringLiteral("  NONE") : cwd);
  text += QStringLiteral("\n\nChartix folder from command line (ChartixDir=):\n") +
          OrNone(GetStartUpState().myAbsolutePathToFolderContainingChartixSetFromChartixCommandLineArg);
  // The location guess is asked for with an empty string and false. An absent result is shown as
  // NONE, just like an empty one.
  text += QStringLiteral("\n\nBest guess for location of Chartix folder:\n") +
          OrNone(GetAbsolutePathToChartixFolderSomehow(QString(), false).value_or(QString()));
  // This paragraph is left out entirely when the path is empty; the getter is called once for the
  // test and again for the text.
  if (!GetAbsolutePathToTmpGnuplotScriptFilenameForHostExecution().isEmpty())
    text += QStringLiteral("\n\nFile through which Kinetra runs gnuplot:\n") +
            GetAbsolutePathToTmpGnuplotScriptFilenameForHostExecution();
  text += QStringLiteral("\n\nCommand line arguments to program Chartix main:  ");
  const QStringList& arguments = GetCommandLineArgumentsToProgramMainMethod();
  // NONE appears only when the list is empty; otherwise each argument follows on its own line,
  // indented by one blank.
  if (arguments.isEmpty()) text += QStringLiteral("NONE");
  for (const QString& a : arguments) text += QStringLiteral("\n ") + a;
  text += QStringLiteral("\n\nLast attempted operating system command:  ");
  const QString single = C::GetLastAttemptedSystemCommandAsSingleString();
  const QStringList list = C::GetLastAttemptedSystemCommandAsArrayOfStrings();
  // The outcome is printed only when some record of the last command exists. SUCCESS or FAIL comes
  // first, then the single-string form if present, then each element of the array form, each on
  // its own indented line.
  if (single.isEmpty() && list.isEmpty()) {
    text += QStringLiteral("NONE");
  } else {
    text += C::GetLastAttemptedSystemCommandWasSuccessful() ? QStringLiteral("SUCCESS") : QStringLiteral("FAIL");
    if (!single.isEmpty()) text += QStringLiteral("\n ") + single;
    for (const QString& a : list) text += QStringLiteral("\n ") + a;
  }
  return text;
}

}  // namespace QxSystem
