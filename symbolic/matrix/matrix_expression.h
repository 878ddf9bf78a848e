#pragma once
// Matrix-valued expressions (2*A*B + C) collapsed into one matrix before they are stored or
// shown, and the small printing helpers that show expressions around numbered messages.
#include "symbolic/expr_node.h"

// CONSUMES the list. Every term is taken on its own: its matrices multiplied in written
// order, the product scaled by the term's scalar factors, and the terms added. A reference
// to one new matrix (a lone matrix reference comes back as it is), or null after a message:
// 198 (a matrix that is no plain factor of its term), 907/908 (a scalar/vector part added
// to a matrix larger than 1 x 1), or the size reports of the products and sums.
ExprNode* CollapseMatrixExpression(ExprNode* list);
// The collapse; a 1 x 1 result gives its cell and *cellOut is set.
ExprNode* CollapseMatrixExpressionToCell(ExprNode* list, bool* cellOut);
// The last step of evaluation: kind '^' collapsed (with retype a 1 x 1 matrix becomes its
// cell and *kind that cell's type), vector kinds collected by unit vectors, the rest as is.
ExprNode* NormalizeResultByKind(ExprNode* list, char* kind, bool retype);
ExprNode* NormalizeResultByKindWithFactor(ExprNode* list, char* kind, bool retype, bool factorOff);

// The assignment of the expression to the name through the console display writer, into
// the response transcript; AsResponse begins a response line first.
void DisplayAssignment(ExprNode* list, const char* name);
void DisplayAssignmentAsResponse(ExprNode* list, const char* name);
// Unless quiet: prefix, the expression, suffix.
void PrintExpressionWithText(const ExprNode* list, const char* prefix, const char* suffix);
// Unless quiet: the numbered message with its two arguments before (messageFirst) or after
// the expression framed by prefix and suffix.
void PrintMessageWithExpression(const ExprNode* list, const char* number, const char* argument1,
                                const char* argument2, const char* prefix, const char* suffix, bool messageFirst);
