#pragma once
// Arithmetic on expressions. These operations splice their operands together without
// simplifying them and CONSUME their list operands (callers pass copies of what they still
// need). A null operand is a failed operand: the operation fails too (null result, the
// operand's message was printed already); it is never read as 0 or 1. An empty sum is the
// zero node (GetZeroNode()); where an operand may be absent the parameter is optional.
#include <optional>
#include <string_view>

#include "symbolic/expr/expr_nodes.h"

// a + b (op '+') or a - b (op '-'). With checkTypes, operands of different expression types
// are printed with a note and the result is null.
ExprNode* AddExpressions(ExprNode* a, ExprNode* b, char op, bool checkTypes);
// sum + b as AddExpressions makes it, for a sum whose last node is known (sum.last, or null
// where it is not): a running sum grows without being walked each time. The sum's range
// comes back; an empty range when an operand is null.
ExprRange AddToSum(ExprRange sum, ExprNode* b);
// The product with an absent factor read as 1; null when neither is given.
ExprNode* ConcatenateExpressions(std::optional<ExprNode*> a, std::optional<ExprNode*> b);
ExprNode* MultiplyExpressions(ExprNode* a, ExprNode* b);
// The list (or each cell of a matrix reference) times x, in place.
ExprNode* MultiplyInfixExpressionByNumber(ExprNode* list, double x);
// One term (first node first, last node last) times x, in place; returns the term's range.
ExprRange MultiplyTermByNumber(ExprNode* first, ExprNode* last, double x);
// x + list, in place.
ExprNode* AddNumberToExpression(ExprNode* list, double x);
// a * b ^ -1; division by the number 0 fails with message 169.
ExprNode* DivideExpressions(ExprNode* a, ExprNode* b);
// numerator / denominator with absent parts read as 1.
ExprNode* MakeQuotient(std::optional<ExprNode*> numerator, std::optional<ExprNode*> denominator);
// MakeQuotient, then EvaluateAndSimplify and, with SetAutoZee ON, the intermediate-variable
// hook on a trailing factor raised to -1.
ExprNode* MakeSimplifiedQuotient(std::optional<ExprNode*> numerator,
                                 std::optional<ExprNode*> denominator);
ExprNode* RaiseToPower(ExprNode* base, ExprNode* exponent);
ExprNode* RaiseToPowerWithAutoZee(ExprNode* base, ExprNode* exponent, bool zee);
ExprNode* RaiseToNumericPower(ExprNode* base, double x, bool zee);
// The product of two sums multiplied out term by term (cell i+j collects a_i * b_j), the
// result compacted to the entry arena mark.
ExprNode* MultiplySumsExpanded(ExprNode* a, ExprNode* b);
// Scaling by a units factor; with perQuantity and factor 0 each scalar quantity is scaled by
// its own units factor.
ExprNode* ScaleByUnitsFactor(ExprNode* list, double factor, bool perQuantity);
// A text evaluated as a scalar and scaled by the factor of unitsText (empty: each quantity
// by its own units factor); the factor used goes to *factor (0 for per-quantity scaling).
ExprNode* EvaluateQuantityWithUnitsFactor(std::string_view text, std::string_view unitsText, double* factor);
// The zero of the list's order: the number 0, the zero vector or the zero dyadic.
ExprNode* NewZeroOfOrder(const ExprNode* list);
