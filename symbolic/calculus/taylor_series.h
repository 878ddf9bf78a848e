#pragma once
// Taylor series of scalars, vectors and matrices in one or more variables about given
// values, keeping the terms whose total order lies between a lowest and a highest order.
// The series in x about a is written in powers of (x - a). Operands are read; results come
// from the node arena; null after a message.
#include <string>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

struct TaylorSeriesArguments {
  std::vector<Symbol*> variables;
  std::vector<ExprNode*> values;         // the expansion value of each (the zero node for none)
  std::vector<Symbol*> resultSymbols;    // the Symbol each series is written in (normally the variable)
  long lowest = 0;
  long highest = 0;
};

// Reads the order text (n or n:m; message 180 with the text and name otherwise) and count
// NUL-separated items "variable", "variable = value" or "variable = value : y" (y: the
// Symbol the series is written in). list is the expression to expand, or null for the
// SetAutoTaylorSeries statement (message 474 once per session while both SetAutoEpsilon
// values are 0). Warns 750 for a variable whose derivative Symbol has no value, is not
// listed and occurs in the expression. False after a message.
bool ParseTaylorSeriesArguments(const char* name, const char* orderText, char* itemsText, unsigned count,
                                const ExprNode* list, TaylorSeriesArguments& out);

ExprNode* TaylorSeries(const ExprNode* list, const std::vector<Symbol*>& variables,
                       const std::vector<ExprNode*>& values, const std::vector<Symbol*>& resultSymbols,
                       long lowest, long highest);
inline ExprNode* TaylorSeries(const ExprNode* list, const TaylorSeriesArguments& a) {
  return TaylorSeries(list, a.variables, a.values, a.resultSymbols, a.lowest, a.highest);
}
// The expansion about zero in the result Symbols: a scalar by the recursive expansion, a
// vector coefficient by coefficient, a matrix cell by cell.
ExprNode* TaylorSeriesByType(const ExprNode* list, const std::vector<Symbol*>& resultSymbols, long lowest,
                             long highest);
ExprNode* TaylorSeriesOfScalar(const ExprNode* list, const std::vector<Symbol*>& resultSymbols, size_t depth,
                               long orderSoFar, long lowest, long highest);
// A vector coefficient expanded in the result Symbols of the running expansion.
ExprNode* TaylorSeriesOfCoefficient(const ExprNode* coefficient, long lowest, long highest);

// The SetAutoTaylorSeries statement with an order and variables: the arguments are stored
// and the setting is turned ON. False after a message.
bool SetAutoTaylorSeriesArguments(const TaylorSeriesArguments& arguments);
bool HaveAutoTaylorSeriesArguments();
