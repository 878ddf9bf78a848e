/*
 * Sends messages to a single handler kept in a function-local static; with no handler installed,
 * each line is printed on standard output, then flushed.
 */
#include "viewer/core/user_messages.h"

#include <cstdio>

namespace {
QxUserMessageHandler& Handler() {
  static QxUserMessageHandler handler;
  return handler;
}
}  // namespace

QxUserMessageHandler SetUserMessageHandler(QxUserMessageHandler handler) {
  QxUserMessageHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

void IssueUserMessage(const QStringList& lines) {
  if (Handler()) {
    Handler()(lines);
    return;
  }
  for (const QString& line : lines) std::printf("%s\n", line.toLocal8Bit().constData());
  std::fflush(stdout);
}
