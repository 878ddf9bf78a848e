/*
 * Recognises a Code family statement by its leading word.
 */
#include "interpreter/dispatch/code_family.h"

#include <string>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/text/text_utils.h"

bool IsCodeFamilyCall(const char* text) {
  if (!text) return false;
  std::string name;
  const char* p = text;
  while (IsAsciiLetter(static_cast<unsigned char>(*p))) name += *p++;
  // Only ASCII letters are read, so "ODE(" matches while "ODE (" and "ODE2(" do not.
  if (*p != '(' || name.empty()) return false;
  return RecogniseOde(name.c_str()) || RecogniseAlgebraic(name.c_str()) || RecogniseNonlinear(name.c_str());
}
