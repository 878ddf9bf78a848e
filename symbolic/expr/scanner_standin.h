#pragma once
// Stand-in until the expression scanner lands: a text evaluated as a scalar expression.
#include <string_view>

#include "symbolic/expr_node.h"

// The simplified scalar value of the text, or null after a message. The stand-in reads
// nothing: it reports that the scanner is missing.
ExprNode* EvaluateScalarText(std::string_view text);
