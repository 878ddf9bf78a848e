#pragma once
// User functions defined in files: a name used as a function that is no built-in may be the
// file "name.r" in the program folders, whose first expression line (after argument
// substitution, Echo lines carried out and skipped) is the function's value.
#include "symbolic/expr_node.h"

// The value of the function file, or null. *found tells whether the file could be opened.
// arguments: count texts, each ended by a zero byte, one after another (null for none).
ExprNode* EvaluateSpline(const char* name, const char* arguments, unsigned count, bool* found);
// The same; a file that cannot be opened is reported ("Unable to open the file ...").
ExprNode* CallFunctionFileOrReport(const char* name, const char* arguments, unsigned count);
