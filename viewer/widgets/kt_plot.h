// Chartix's start-up: the program folder, the arguments, the first pass for the hand-off
// arguments, and the plot window, which runs the second pass itself.
#pragma once

#include <QStringList>


class QxPlotFrame;

namespace KtPlot {
// Builds the window from the arguments (without the program name) and returns it; the event
// loop then keeps the process alive until the window closes, which also disposes of it.
QxPlotFrame* main(const QStringList& arguments);
}  // namespace KtPlot
