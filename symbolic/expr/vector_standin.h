#pragma once
// Stand-in until vectors in frames land: collecting and ordering the unit-vector terms of a
// vector, dyadic or triadic list.
#include "symbolic/expr_node.h"

// Terms with the same unit-vector tail are collected (their scalar parts added and
// simplified); zero terms go; the empty result is the zero vector. Consumes the list.
ExprNode* CollectByUnitVectors(ExprNode* list);
// The stand-in orders by collecting.
ExprNode* OrderUnitVectorTerms(ExprNode* list);
