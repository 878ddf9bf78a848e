// What the plot window remembers for the whole run, whatever window asks: the last data file
// opened and whether any view or save has succeeded yet.
#pragma once

#include <QString>

struct QxPlotFrameRunState {
  QString myLastDataCurveDirFileName;
  bool myHadAtLeastOnePlotAttemptedThatSeemedToSucceed = false;

  static QxPlotFrameRunState& Get();
};
