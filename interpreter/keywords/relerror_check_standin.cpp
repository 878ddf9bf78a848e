// Stand-in until the Input values land: plain decimal numbers only (no expressions, no units).
#include "interpreter/keywords/relerror_check_standin.h"

#include <cmath>

#include "interpreter/keywords/keyword_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/expr_node.h"

bool CheckRelErrorValueText(const char* name, const char* text, double* value) {
  const double number = TextToDouble(text);
  if (number == kNotANumberMarker || std::isnan(number) || number < 0.0) {
    PrintMessage("268", {name, kRelError});
    return false;
  }
  if (number > 0.1) PrintMessage("271", {name});
  *value = number;
  return true;
}
