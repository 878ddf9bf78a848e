// Stand-in until the System and mass methods land: no word is theirs.
#include "mechanics/system_methods.h"

ExprNode* EvaluateSystemMethod(SystemObject*, const char*, char**, unsigned, bool* handled) {
  if (handled) *handled = false;
  return nullptr;
}

ExprNode* EvaluateMassMethod(SystemObject&, const char*, char**, unsigned, bool* handled) {
  if (handled) *handled = false;
  return nullptr;
}
