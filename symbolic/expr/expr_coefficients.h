#pragma once
// The parts of an expression that involve one Symbol: coefficients, and the terms that
// hold it. These read their list operand unless they say they consume it.
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

// The sum over all terms of the coefficient of symbol (the list is read, not consumed). A
// symbol raised to a power, or not joined by times: the expression and message 121, null.
// No occurrence: the zero node. A coefficient that still holds a scalar symbol: message 002.
ExprNode* GetCoefficientOfSymbol(const ExprNode* list, const Symbol* symbol);
// The coefficient, and through rest the list without the terms holding the symbol (the
// zero node when none remain); null when there is no coefficient.
ExprNode* SplitCoefficientOfSymbol(const ExprNode* list, const Symbol* symbol, ExprNode** rest);
// What splitting off the symbols one after another with SplitCoefficientOfSymbol gives (the
// coefficient of each from what the earlier ones left, and the list without them), in one
// pass over the terms. Prints nothing; false where a split would fail, so that the caller
// can split one at a time for the messages. The symbols are distinct non-matrix scalars.
bool SplitCoefficientsOfSymbols(const ExprNode* list, const std::vector<Symbol*>& symbols,
                                std::vector<ExprNode*>& coefficients, ExprNode** rest);
// Message 002 when a coefficient of symbol (a scalar symbol) still holds it.
void WarnIfCoefficientHoldsSymbol(const ExprNode* coefficient, const Symbol* symbol);
// Drops every term that holds symbol (groups treated recursively; with followValues also
// through defined values, recording the dependency marks). Consumes the list. Null when
// every term went; *failed is set after a printed recursive definition.
ExprNode* RemoveTermsContainingSymbol(ExprNode* list, bool followValues, bool onlyVariables,
                                      const Symbol* symbol, bool* changed, bool* failed);
// The Exclude operation: the above through defined values, the marks cleared afterwards; the
// zero of the list's order when nothing remains. Consumes the list; null on failure.
ExprNode* ExcludeTermsWithSymbol(ExprNode* list, bool onlyVariables, const Symbol* symbol);
// The terms that involve symbol, after simplifying with symbol kept (or only stripping
// outer parentheses); a lone reference to a defined Symbol continues with its value.
// Consumes the list; the zero node when nothing involves the symbol.
ExprNode* ExtractFactorsWithSymbol(ExprNode* list, const Symbol* symbol, bool simplifyFirst);
