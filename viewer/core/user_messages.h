// Where the viewer's messages go. The pure library only hands the lines on; the widget library
// installs a handler that shows them in the modal "User Message" dialog. Without a handler they
// are printed on standard output.
#pragma once

#include <QStringList>

#include <functional>

using QxUserMessageHandler = std::function<void(const QStringList& lines)>;

// Returns the handler that was installed before.
QxUserMessageHandler SetUserMessageHandler(QxUserMessageHandler handler);
void IssueUserMessage(const QStringList& lines);

// Installs a handler for the lifetime of the guard (tests collect messages this way).
class QxUserMessageHandlerGuard {
 public:
  explicit QxUserMessageHandlerGuard(QxUserMessageHandler handler)
      : myPrevious(SetUserMessageHandler(std::move(handler))) {}
  ~QxUserMessageHandlerGuard() { SetUserMessageHandler(std::move(myPrevious)); }
  QxUserMessageHandlerGuard(const QxUserMessageHandlerGuard&) = delete;
  QxUserMessageHandlerGuard& operator=(const QxUserMessageHandlerGuard&) = delete;

 private:
  QxUserMessageHandler myPrevious;
};
