// Automatic axis titles and legends: the texts the window proposes from the curves' column
// headings, and the rule that a text the user typed himself is never changed again.
#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One entry of the curve list as the title rule sees it.
struct QxCurveTitleCandidate {
  enum class Kind { Data, Function, Other };  // Other: texts and arrows
  Kind kind = Kind::Other;
  QString xTitle;  // heading with units, or the variable name (with the polar unit)
  QString yTitle;  // heading with units, or the expression
};

namespace QxAutomaticTitles {

// The remembered "automatic text" of a field that the user typed himself.
inline const QString kUserHasChangedLabel = QStringLiteral(" ");

// Titles consistent across all data curves, then all function curves (each in list order):
// started by the element at position 0 of the list and emptied by any curve whose candidate
// differs (with case); while data curves exist, the x title is theirs alone (a function runs
// along their x axis). Both stay empty when position 0 holds a text or arrow, or a function
// curve while data curves exist.
std::pair<QString, QString> GetConsistentXYAxisLabelsMaybeWithUnits(
    const QList<QxCurveTitleCandidate>& curves);

// The new text for an axis-title field, or nothing to leave it alone. `previous` is the last
// automatic title and becomes the marker " " once the field is found holding a text of the
// user's own; after that nothing changes any more.
std::optional<QString> AdjustTextfieldWithAutomaticLabel(const QString& fieldText,
                                                        QString& previous,
                                                        const QString& automaticTitle);

// The same rule for a data row's legend, where an emptied legend also counts as the user's:
// the field follows the automatic text only while it is empty with no automatic text given
// yet, or still holds the last automatic text.
std::optional<QString> AdjustLegendWithAutomaticText(const QString& fieldText, QString& previous,
                                                    const QString& automaticText);

}  // namespace QxAutomaticTitles
