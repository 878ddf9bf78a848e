#pragma once
// An expression rewritten through its text: written by the console display writer (with a
// given number of digits, or with texts replaced), checked for syntax and scanned again; a
// matrix cell by cell. This is how numbers are rounded to fewer digits and how texts are
// replaced inside expressions.
#include <vector>

#include "symbolic/expr_node.h"

struct RoundThroughTextOptions {
  unsigned digits = 0;  // 0: the display's digits
  bool ask = false;     // each replacement is confirmed (the query forms)
  std::vector<const char*> oldTexts;
  std::vector<const char*> newTexts;
};

// The list (read, not consumed) rewritten; a matrix reference gives a new matrix. Null when
// a text fails the syntax check; for a matrix cell message 505 (name, index) or 506 (name,
// row, column) names it.
ExprNode* RoundThroughText(ExprNode* list, const char* name, const RoundThroughTextOptions& options);
