// The modal dialog in which the user picks the x column and the y columns of a data file with
// more than two columns.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QList>
#include <QPointer>

#include "viewer/widgets/components.h"

class QxPlotFrame;

// Its boxes may be many (a file of hundreds of columns): like every dialog it is bounded by the
// screen and scrolls to what does not fit.
class QxPlotDataFileXYColumnNamesDialog : public QxDialog {
  Q_OBJECT

 public:
  // Shows the dialog and returns when the user has closed it. xColumn holds the preselected x
  // column and receives the chosen one; yChecked receives one flag per heading (all false after
  // Cancel); viewNow, when given, receives true for " View " and false for " OK ".
  QxPlotDataFileXYColumnNamesDialog(QxPlotFrame* frame, const QString& shortFileName,
                                    const QStringList& headings, int preselectedXColumn,
                                    int& xColumn, QList<bool>& yChecked, bool* viewNow);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Accept(bool view);
  void Cancel();

  QPointer<QComboBox> myXColumnChoice;
  QList<QCheckBox*> myYColumnCheckboxes;
  int& myXColumn;
  QList<bool>& myYChecked;
  bool* myViewNow;
};
