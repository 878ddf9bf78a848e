// What Chartix does with its command line before it opens a window: print its usage, refuse an
// option it does not know, or run with the arguments as data files, functions and the hand-off
// arguments from Kinetra.
#pragma once

#include <QString>
#include <QStringList>

namespace QxProgramOptions {

enum class Action { Run, ShowUsage, RefuseUnknownOption };

struct Decision {
  Action myAction = Action::Run;
  QString myOption;  // the option refused
};

// The arguments as given, without the program's name. An argument that begins with '-' is an
// option unless a file of that name exists; "-h", "-help" and "--help" ask for the usage, the
// toolkit's own options (-display, -geometry, -style and the like, with their values) are left
// for the toolkit, and any other option is refused.
Decision ReadOptions(const QStringList& arguments);

// The command-line forms, the exit statuses and where to read more.
QString GetUsageText();
// The two lines printed for a refused option.
QString GetUnknownOptionText(const QString& option);

}  // namespace QxProgramOptions
