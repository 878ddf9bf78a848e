/*
 * Routes every user message into a modal message box owned by the given window, or to standard
 * output once that window is gone.
 */
#include "viewer/widgets/message_dialog_standin.h"

#include <QMessageBox>
#include <QPointer>

#include "viewer/core/user_messages.h"

void InstallUserMessageDialogs(QWidget* owner) {
  SetUserMessageHandler([window = QPointer<QWidget>(owner)](const QStringList& lines) {
    if (!window) {
      for (const QString& line : lines) std::printf("%s\n", line.toLocal8Bit().constData());
      std::fflush(stdout);
      return;
    }
    QMessageBox box(window);
    box.setWindowTitle(QStringLiteral("User Message"));
    box.setText(lines.join(u'\n'));
    box.exec();
  });
}
