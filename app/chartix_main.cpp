// Chartix, the plot viewer: start-up on the main thread, everything else on the event loop.
#include <QApplication>
#include <QPointer>

#include "viewer/core/files.h"
#include "viewer/widgets/kt_plot.h"
#include "viewer/widgets/plot_frame.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  QPointer<QxPlotFrame> frame = KtPlot::main(arguments);
  // The window's close ends the loop with the exit status: 0, or -2 after a failed first view.
  const int status = app.exec();
  delete frame;  // when the loop ended otherwise than by the window's close
  QxFile::DeleteFilesMarkedForDeletionOnExit();
  return status;
}
