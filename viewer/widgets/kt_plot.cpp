#include "viewer/widgets/kt_plot.h"

#include <QCoreApplication>

#include "viewer/core/gnuplot_session.h"
#include "viewer/core/start_up.h"
#include "viewer/core/user_messages.h"
#include "viewer/widgets/best_fit_components.h"
#include "viewer/widgets/message_dialog.h"
#include "viewer/widgets/plot_frame.h"

namespace KtPlot {

QxPlotFrame* main(const QStringList& arguments) {
  QxSystem::SystemClassStoreFullPathToClassContainingTheProgramsMainMethod(
      QCoreApplication::applicationDirPath());
  QxSystem::StoreCommandLineArgumentsToProgramMainMethod(arguments);
  QxSystem::ParseCommandLineArgumentsSetGnuplotDir(arguments);
  QxGnuplotSession::SetHandBackFile(QxSystem::GetAbsolutePathToTmpGnuplotScriptFilenameForHostExecution());
  QxGnuplotSession::SetViewerFolder(
      QxSystem::GetAbsolutePathToChartixFolderSomehow(QString(), false).value_or(QString()));
  // Messages go to standard output until the window exists to own their dialogs; the window
  // owns them only when nothing owns them yet.
  InstallChartixDialogHooks();
  auto* frame = new QxPlotFrame(true, QStringList());
  if (QxUserMessageHandler previous = SetUserMessageHandler({}))
    SetUserMessageHandler(std::move(previous));
  else
    QxMessageDialog::InstallAsUserMessageHandler();
  frame->show();
  frame->ParseCommandLineArgumentsDataFilesFunctionsGnuplotDirectory(arguments);
  return frame;
}

}  // namespace KtPlot
