#pragma once
// PlotTest: checks the gnuplot set-up by drawing the viewer folder's test plot.
#include <cstdint>

// 1 when gnuplot drew the test graphics file and it was opened, 0 otherwise.
uint8_t RunPlotTest();
