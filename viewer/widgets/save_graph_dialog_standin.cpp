/*
 * Asks for one save's choice with a plain save-file dialog: the suffix of the chosen name picks
 * the format, and the size is that format's default width and height times the window's factors,
 * while every other field keeps its QxSaveGraphChoice default.
 */
#include "viewer/widgets/save_graph_dialog_standin.h"

#include <QFileInfo>

#include "viewer/widgets/message_dialog.h"

QString GetGraphicsFormatFromFileName(const QString& name) {
  const QString suffix = QFileInfo(name).suffix().toLower();
  // The suffix is lowercased first, so "Plot.PDF" gives "pdf"; a name with no suffix or an
  // unlisted one such as "plot.bmp" gives png.
  for (const char* known : {"png", "gif", "jpg", "svg", "pdf", "eps", "ps", "ai"})
    if (suffix == QLatin1String(known)) return suffix;
  return QStringLiteral("png");
}

double GetDefaultGraphicsWidth(const QString& format) {
  if (format == QLatin1String("pdf")) return 5.0;
  if (format == QLatin1String("eps")) return 5.0;
  if (format == QLatin1String("ps")) return 10.0;
  if (format == QLatin1String("ai")) return 1.0;
  return 840;
}

double GetDefaultGraphicsHeight(const QString& format) {
  if (format == QLatin1String("pdf")) return 3.0;
  if (format == QLatin1String("eps")) return 3.5;
  if (format == QLatin1String("ps")) return 7.0;
  if (format == QLatin1String("ai")) return 1.0;
  return 480;
}

std::optional<QxSaveGraphChoice> RunSaveGraphDialog(QWidget* owner, double widthFactor,
                                                    double heightFactor, bool) {
  const auto chosen = QxFileDialog::ChooseFile(owner, QStringLiteral("Save graph"), QxFileDialog::kSave,
                                               QStringLiteral("ChartixGraph.png"));
  if (!chosen) return std::nullopt;
  const QString name = *chosen;
  QxSaveGraphChoice choice;
  choice.myGraphicsFile = QxDirFileName(name);
  choice.myFormat = GetGraphicsFormatFromFileName(name);
  // Only ps is saved in landscape.
  choice.myLandscape = choice.myFormat == QLatin1String("ps");
  // For example, "a.eps" with factors 2 and 1 gives 10.0 by 3.5.
  choice.myWidth = GetDefaultGraphicsWidth(choice.myFormat) * widthFactor;
  choice.myHeight = GetDefaultGraphicsHeight(choice.myFormat) * heightFactor;
  return choice;
}
