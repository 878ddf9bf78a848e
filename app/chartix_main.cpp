// Chartix, the plot viewer: start-up on the main thread, everything else on the event loop.
#include <QApplication>
#include <QPointer>

#include <cstdio>

#include "viewer/core/end_signals.h"
#include "viewer/core/files.h"
#include "viewer/core/gnuplot_session.h"
#include "viewer/core/program_options.h"
#include "viewer/core/runtime_folder.h"
#include "viewer/widgets/display_check.h"
#include "viewer/widgets/kt_plot.h"
#include "viewer/widgets/plot_frame.h"

namespace {
// The status of a run that showed and saved nothing (-2 as Kinetra reads it).
constexpr int kNothingShownStatus = 254;
}  // namespace

int main(int argc, char** argv) {
  // The usage and a refused option need no window, nor a display to put one on.
  QStringList given;
  for (int i = 1; i < argc; ++i) given << QString::fromLocal8Bit(argv[i]);
  const QxProgramOptions::Decision options = QxProgramOptions::ReadOptions(given);
  if (options.myAction == QxProgramOptions::Action::ShowUsage) {
    std::fputs(QxProgramOptions::GetUsageText().toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (options.myAction == QxProgramOptions::Action::RefuseUnknownOption) {
    std::fputs(QxProgramOptions::GetUnknownOptionText(options.myOption).toLocal8Bit().constData(), stderr);
    return 2;
  }
  if (const auto reason = QxDisplayCheck::GetReasonNoWindowCanOpen(given)) {
    std::fputs(QxDisplayCheck::GetNoDisplayText(*reason).toLocal8Bit().constData(), stderr);
    return kNothingShownStatus;
  }
  QxEndOnSignals::CatchSignals();
  QxPrivateRuntimeFolder runtimeFolder;
  QApplication app(argc, argv);
  // Ended by a signal, the viewer leaves no file of its own behind either.
  const QxEndOnSignals endOnSignals([&runtimeFolder] {
    QxFile::DeleteFilesMarkedForDeletionOnExit();
    QxGnuplotSession::Reset();  // a scratch folder made in the temporary folder instead
    runtimeFolder.Remove();
  });
  QxGnuplotSession::SetScratchFolder(runtimeFolder.GetScratchFolder());
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  QPointer<QxPlotFrame> frame = KtPlot::main(arguments);
  // The window's close ends the loop with the exit status: 0, or -2 after a failed first view.
  const int status = app.exec();
  delete frame;  // when the loop ended otherwise than by the window's close
  QxFile::DeleteFilesMarkedForDeletionOnExit();
  return status;
}
