#pragma once
// Stand-in for PlotTest until the plotting hand-off lands: reports (965) and fails (0).
#include <cstdint>

uint8_t RunPlotTest();
