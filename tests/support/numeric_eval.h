#pragma once
// An independent numeric evaluator of token lists for property tests: a recursive-descent
// reading of the infix tokens in complex arithmetic (principal branches), with Symbol values
// taken from a map by name.
#include <complex>
#include <map>
#include <string>

#include "symbolic/expr_node.h"

using Complex = std::complex<double>;

// NaN parts when a token cannot be read or a Symbol has no value.
Complex EvaluateTokens(const ExprNode* list, const std::map<std::string, double>& values);
