#pragma once
// The expression operations behind the built-in functions: expansion, factoring, selection
// of terms. Each CONSUMES its list operand (other operands are read) and returns the
// result from the node arena, or null after a message. symbols: a matrix of Symbol
// references, or null for none.
#include <cstddef>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr/expr_nodes.h"

// Products of sums and whole powers of sums multiplied out, for powers from low to high
// (a product of groups counts as power 1), only sums involving the symbols when given;
// deep: the values that involve the symbols are substituted first. Simplified between
// passes with SetAutoFactor OFF; at most five passes.
ExprNode* ExpandExpression(ExprNode* list, long low, long high, const Symbol* symbols, bool deep);
// One pass over every group; *changedOut tells whether anything was multiplied out.
ExprNode* ExpandPass(ExprNode* list, long low, long high, const Symbol* symbols, bool* changedOut);
// The multinomial part of (t1 + t2 + ...) ^ n from term depth on, the orders so far given:
// the sum of the products t_i ^ k_i / k_i! (the caller multiplies by n!).
ExprNode* ExpandPowerOfSum(const std::vector<ExprRange>& terms, size_t depth, long orderSoFar, long n);

// coefficient * s for each listed s in order, then the rest. deep: values involving the
// symbols substituted first (075 when that fails). 294 (and 025) when a Symbol has no linear
// coefficient or its coefficient holds another listed Symbol.
ExprNode* FactorLinearInSymbols(ExprNode* list, const Symbol* symbols, bool deep);
// The quadratic form in the symbols: c * s_i ^ 2 and c * s_i * s_j terms, then the linear
// ones, then the rest. 292 for a Symbol raised to another power; 293 when the expansion
// before it fails.
ExprNode* FactorQuadraticInSymbols(ExprNode* list, const Symbol* symbols, bool deep);
// The coefficient of symbol ^ 2 in the list (read); *restOut the terms without it. Null
// after 292 when the symbol appears raised to anything else than 2 or inside a function.
ExprNode* GetSquareCoefficient(const ExprNode* list, const Symbol& symbol, ExprNode** restOut);

// Factor by a given factor: the terms that hold it collected into factor * (cofactors).
// A vector has each unit vector's coefficient factored.
ExprNode* FactorByExpression(ExprNode* list, const ExprNode* factor);
ExprNode* FactorVectorCoefficients(ExprNode* list, const ExprNode* factor);
// The terms holding the factor first..last (compared in the canonical order, with its power
// when withPower) replaced, at the place of the first of them, by factor * (sum of their
// cofactors). The list stays intact when nothing is collected: null then (fewer than two
// terms hold the factor).
ExprNode* CollectTermsWithFactor(ExprNode* list, const ExprNode* factorFirst, const ExprNode* factorLast,
                                 bool withPower);
// For the base (or, with none, every reference factor of the first term) present in every
// term: base ^ a taken out, a the smallest non-zero numeric exponent; null when no base is
// common to all terms.
ExprNode* FactorCommonFactors(ExprNode* list, const ExprNode* baseFirst, const ExprNode* baseLast);

// The terms that contain one of the symbols (inside groups too); 511 for a term holding two
// of them. The zero of the list's order when none does.
ExprNode* GetTermsWithSymbols(ExprNode* list, const Symbol* symbols);
// The sum of the terms of list that hold a listed Symbol; *stop is set for a term holding
// two of them (the first such term's second Symbol is reported by the caller).
ExprNode* KeepTermsWithSymbols(ExprNode* list, const Symbol* symbols, const Symbol** stop);
