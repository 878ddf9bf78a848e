#pragma once
// Messages for an expression of the wrong kind.
#include "symbolic/expr_node.h"

// "Vector" for 'X', "Dyadic" for 'Z', "Triadic" for '[', "Matrix" for '^', "Scalar" for any
// other kind letter.
const char* GetTypeName(char kind);
// Reports that the list is not of the wanted kind: 380 (context) or 381 (other) when it is a
// 1x1 matrix whose cell has the wanted kind, else 520 (context, type, wanted type) or 521
// (other, type, wanted type; an expected kind that accepts several kinds is named by the
// list of them); nothing when neither text is given.
void ReportExpressionKindMismatch(const ExprNode* list, char wanted, const char* context, const char* other);
