#pragma once
// Stand-in for the numeric evaluation of expressions until it lands.
#include "interpreter/symbols/symbol.h"

// The number an expression stands for, or kNotANumberMarker. The stand-in knows only
// expressions that are already one number (the simplifier folds numbers and operators).
double EvaluateExpressionNumerically(ExprNode* expression, const Symbol* solutionVariables, const double* values,
                                     const Symbol* special, double specialValue, const char* reportContext);
