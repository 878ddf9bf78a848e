#pragma once
// An independent numeric evaluator of token lists for property tests: a recursive-descent
// reading of the infix tokens in complex arithmetic (principal branches), with Symbol values
// taken from a map by name (unit vectors and z variables by their display names, such as Nx>
// and z12).
#include <complex>
#include <map>
#include <string>

#include "symbolic/expr_node.h"

using Complex = std::complex<double>;

// NaN parts when a token cannot be read or a Symbol has no value.
Complex EvaluateTokens(const ExprNode* list, const std::map<std::string, double>& values);
// The same, a Symbol missing from values taking the value of its stored expression, found
// the same way (and added to values): names, z variables and their chains. A Symbol met
// again inside its own value has none.
Complex EvaluateTokensThroughValues(const ExprNode* list, std::map<std::string, double>& values);
