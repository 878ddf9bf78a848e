// Whether the viewer has a display to open its window on. Without one the toolkit would end
// the program with an abort and a page of its own; the viewer says so in one line instead.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace QxDisplayCheck {
// For the X11 platform (the toolkit's default here, or named by -platform or QT_QPA_PLATFORM):
// why no window can be opened (no display named, or none that answers), or nothing. Other
// platforms (offscreen and the like) are left to the toolkit.
std::optional<QString> GetReasonNoWindowCanOpen(const QStringList& arguments);
// The line printed for it.
QString GetNoDisplayText(const QString& reason);
}  // namespace QxDisplayCheck
