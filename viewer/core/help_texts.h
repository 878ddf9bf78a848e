// The viewer's help texts by topic and the operating-system report of the help dialogs.
#pragma once

#include <QString>

namespace QxPlotHelpTexts {
// General help; the label is the text the More/Less button shows.
QString GetHelpPlotGeneralString(const QString& moreLessLabel);
QString GetHelpPlotSaveGraphString(bool includeSpecialSymbols);
// Help on entering function curves of the variable.
QString GetHelpFunctionMuchInfo(const QString& variable);
// The characters 160 to 255 with their octal codes, and where to read more.
QString GetSpecialSymbolsText();
QString GetGnuplotInstallationAdvice();
}  // namespace QxPlotHelpTexts

namespace QxSystem {
// The report of the command dialog: user, system, runtime, folders, arguments and the last
// operating-system command with its outcome.
QString GetTextForHelpAboutOperatingSystemAndRuntime();
}  // namespace QxSystem
