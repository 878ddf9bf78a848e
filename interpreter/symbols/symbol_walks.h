#pragma once
// Walks over the name trees, in name order. Every walk is iterative: names declared in
// sorted order turn an unbalanced tree into a list, so recursion per Symbol is not safe.
#include <functional>
#include <vector>

#include "interpreter/symbols/symbol.h"

// In-order walk. The visitor may change the Symbol but not relink the tree.
template <class Visitor>
void ForEachSymbolInTree(Symbol* root, Visitor&& visit) {
  std::vector<Symbol*> pending;
  Symbol* node = root;
  while (node || !pending.empty()) {
    while (node) {
      pending.push_back(node);
      node = node->left;
    }
    node = pending.back();
    pending.pop_back();
    Symbol* right = node->right;
    visit(*node);
    node = right;
  }
}

// The quantity Symbols in this order: the independent variable, the constant tree, the
// variable tree and its first- and higher-derivative trees, the specified tree and its two
// derivative trees, and last the default tree. The Input and UNITS listings print their rows
// through it.
void ForEachQuantitySymbol(const std::function<void(Symbol&)>& visit);
// Each quantity name followed by two blanks.
void PrintQuantityNames();
// Clears the cached value class of every quantity Symbol.
void ClearCachedValueClasses();

// A column matrix of references (per command), gathered in name order, for the words
// Constant, ConstantEncode, Specified, SpecifiedEncode, Variable (also plural and Get forms)
// with each Symbol's chain of derivatives after it; GetState (the Symbols along each chain
// of the variable and specified trees that have no value but a derivative Symbol) and
// GetStateDt or GetDtState (those derivatives). Null for any other word.
Symbol* GetSymbolListByRole(const char* word);
// Whether the word is one of those (without gathering the list).
bool IsSymbolListWord(const char* word);

// Some Symbol of the tree has a value that is not the zero vector.
bool TreeHoldsNonZeroVectorValue(Symbol* root);
