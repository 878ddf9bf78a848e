#include "interpreter/settings/settings_links_standin.h"

#include <cstdio>
#include <cstring>

#include "interpreter/settings/settings.h"

bool HaveTaylorSeriesVariables() { return false; }

std::string FormatDisplayNumber(double value) {
  if (value == 0.0) return "0";
  char text[64];
  const int digits = static_cast<int>(GetSettings().digits ? GetSettings().digits : 7);
  const int length = std::snprintf(text, sizeof text, "%.*G", digits, value);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof text) return "0";
  std::string out(text);
  const size_t mantissa = out[0] == '-' ? 1 : 0;
  // Built anew rather than inserted into: g++ 12 at -O2 warns (-Wrestrict) about the
  // library's own copy inside insert.
  if (out[mantissa] == '.') out = std::string(text, mantissa) + "0" + (text + mantissa);
  // A three-digit exponent that begins with 0 loses that 0.
  const size_t e = out.find('E');
  if (e != std::string::npos && out.size() - e == 5 && out[e + 2] == '0') out.erase(e + 2, 1);
  return out;
}
