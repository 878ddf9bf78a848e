// Ends the viewer on a signal that asks it to end (TERM, INT, HUP) as it ends otherwise: what
// it must not leave behind (the hand-back file Kinetra waits on, its scratch folders) goes
// first, then the process ends by that signal.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

class QxEndOnSignals : public QObject {
  Q_OBJECT
 public:
  // Catches the signals from now on, before the application object exists; one that comes
  // before an object listens waits for it. From here on the signals no longer end the process
  // by themselves: one that comes after the event loop has ended leaves the normal end to run.
  static void CatchSignals();
  // Gives the caught signals to the event loop (the application object must exist), which
  // runs the clean-up and ends the process by the signal.
  explicit QxEndOnSignals(std::function<void()> cleanUp);
  QxEndOnSignals(const QxEndOnSignals&) = delete;
  QxEndOnSignals& operator=(const QxEndOnSignals&) = delete;

 private:
  void EndOnSignal();
  std::function<void()> myCleanUp;
  QSocketNotifier* myNotifier = nullptr;
};
