/*
 * Decides, before any window is made, whether an X11 window can be opened. It takes the platform
 * and the display from command-line options, falling back to the environment, and then tries a
 * real xcb connection. It returns a reason string when no window can open and nothing otherwise;
 * GetNoDisplayText wraps the reason in the one-line message.
 */
#include "viewer/widgets/display_check.h"

#include <QFile>

#include <xcb/xcb.h>

namespace QxDisplayCheck {

namespace {

// The value of a toolkit option given as "-name value", "-name=value" or with two dashes.
std::optional<QString> OptionValue(const QStringList& arguments, const QString& name) {
  // The first matching argument wins. For example, "--display=:1" yields ":1", and "-display :1"
  // yields the next argument. A "-name" given as the last argument has no value and does not
  // match.
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    for (const QString& dashes : {QStringLiteral("-"), QStringLiteral("--")}) {
      const QString option = dashes + name;
      if (argument == option && i + 1 < arguments.size()) return arguments[i + 1];
      if (argument.startsWith(option + u'=')) return argument.mid(option.size() + 1);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> GetReasonNoWindowCanOpen(const QStringList& arguments) {
  // A command-line option takes precedence over QT_QPA_PLATFORM.
  QString platform = OptionValue(arguments, QStringLiteral("platform")).value_or(qEnvironmentVariable("QT_QPA_PLATFORM"));
  // Keeps only the first platform name, without its options. For example, "wayland;xcb" becomes
  // "wayland", so the check returns nothing, and "xcb:opt" becomes "xcb".
  platform = platform.section(u';', 0, 0).section(u':', 0, 0).trimmed();
  // An empty platform counts as xcb, the default here.
  if (!platform.isEmpty() && platform != QLatin1String("xcb")) return std::nullopt;
  const QString display = OptionValue(arguments, QStringLiteral("display")).value_or(qEnvironmentVariable("DISPLAY"));
  if (display.isEmpty()) return QStringLiteral("DISPLAY is not set");
  // xcb_connect returns a connection object even when it fails, so the error is read from it and
  // it is disconnected in either case.
  xcb_connection_t* connection = xcb_connect(QFile::encodeName(display).constData(), nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (!answers) return QStringLiteral("the display ") + display + QStringLiteral(" does not answer");
  return std::nullopt;
}

QString GetNoDisplayText(const QString& reason) {
  return QStringLiteral("chartix: there is no display to open a window on (") + reason + QStringLiteral(").\n");
}

}  // namespace QxDisplayCheck
