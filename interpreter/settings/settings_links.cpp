/*
 * Forwards the settings' two questions to the Taylor-series code and the screen display writer.
 */
#include "interpreter/settings/settings_links.h"

#include "symbolic/calculus/taylor_series.h"
#include "symbolic/display/screen_syntax_writer.h"

bool HaveTaylorSeriesVariables() { return HaveAutoTaylorSeriesArguments(); }

std::string FormatDisplayNumber(double value) { return GetScreenSyntaxWriter().FormatNumber(value); }
