/*
 * Keeps one process-wide record of the independent-variable names that function curves use. Each
 * getter reads it and each setter overwrites it, so a change is seen by every later caller;
 * resetting restores "x", "theta" and "y".
 */
#include "viewer/core/plot_items.h"

namespace {

struct IndependentVariableNames {
  QString x = QStringLiteral("x");
  QString theta = QStringLiteral("theta");
  QString y = QStringLiteral("y");
};

// A function-local static, built with its defaults on the first call and shared by all the
// accessors below.
IndependentVariableNames& Names() {
  static IndependentVariableNames names;
  return names;
}

}  // namespace

QString QxPlotFunction::GetIndependentVariableNameX() { return Names().x; }
QString QxPlotFunction::GetIndependentVariableNameTheta() { return Names().theta; }
QString QxPlotFunction::GetIndependentVariableNameY() { return Names().y; }
QString QxPlotFunction::GetIndependentVariableNameXTheta(bool polar) {
  return polar ? Names().theta : Names().x;
}
void QxPlotFunction::SetIndependentVariableNameX(const QString& name) { Names().x = name; }
void QxPlotFunction::SetIndependentVariableNameTheta(const QString& name) { Names().theta = name; }
void QxPlotFunction::SetIndependentVariableNameY(const QString& name) { Names().y = name; }
void QxPlotFunction::ResetIndependentVariableNames() { Names() = IndependentVariableNames(); }
