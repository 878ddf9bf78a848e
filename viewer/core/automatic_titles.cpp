#include "viewer/core/automatic_titles.h"

namespace QxAutomaticTitles {

std::pair<QString, QString> GetConsistentXYAxisLabelsMaybeWithUnits(
    const QList<QxCurveTitleCandidate>& curves) {
  using Kind = QxCurveTitleCandidate::Kind;
  if (curves.isEmpty()) return {};
  bool anyData = false;
  for (const auto& c : curves) anyData = anyData || c.kind == Kind::Data;
  const QxCurveTitleCandidate& first = curves.front();
  if (first.kind == Kind::Other || (first.kind == Kind::Function && anyData)) return {};
  QString x = first.xTitle, y = first.yTitle;
  for (Kind pass : {Kind::Data, Kind::Function}) {
    for (qsizetype i = 1; i < curves.size(); ++i) {
      if (curves[i].kind != pass) continue;
      // A function drawn over data curves runs along their x axis, its variable standing for
      // their x column (named after its heading, without the units): it leaves the data's x
      // title as it is, and only a y title of another text is no longer common.
      if (curves[i].xTitle != x && !(pass == Kind::Function && anyData)) x.clear();
      if (curves[i].yTitle != y) y.clear();
    }
  }
  return {x, y};
}

std::optional<QString> AdjustTextfieldWithAutomaticLabel(const QString& fieldText,
                                                        QString& previous,
                                                        const QString& automaticTitle) {
  if (previous == kUserHasChangedLabel) return std::nullopt;
  if (fieldText.isEmpty() || fieldText == previous) {
    if (automaticTitle == previous) return std::nullopt;
    previous = automaticTitle;
    return automaticTitle;
  }
  previous = kUserHasChangedLabel;
  return std::nullopt;
}

std::optional<QString> AdjustLegendWithAutomaticText(const QString& fieldText, QString& previous,
                                                    const QString& automaticText) {
  if (previous == kUserHasChangedLabel) return std::nullopt;
  if ((previous.isEmpty() && fieldText.isEmpty()) || fieldText == previous) {
    if (automaticText == previous) return std::nullopt;
    previous = automaticText;
    return automaticText;
  }
  previous = kUserHasChangedLabel;
  return std::nullopt;
}

}  // namespace QxAutomaticTitles
