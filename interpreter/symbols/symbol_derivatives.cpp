/*
 * Links a Symbol to its time derivatives by display name alone: the derivative of x is the Symbol
 * found under x with one apostrophe appended, and its integral is the one found with the last
 * apostrophe removed. DefineDerivativeFromPrimitive walks that name chain down to a Symbol with a
 * value, then differentiates and assigns back up it. MakeDerivativeSymbolMatrix applies the same
 * lookup to each cell of a list.
 */
#include "interpreter/symbols/symbol_derivatives.h"

#include <string>

#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/expr_nodes.h"

Symbol* GetDerivativeSymbol(const Symbol& symbol) {
  if (!IsTimeVaryingRole(symbol)) return nullptr;
  const std::string name = GetSymbolName(symbol) + '\'';
  return FindSymbol(name.c_str(), false, false);
}

// Example: x'' gives the Symbol named x', while x gives null; an empty name also gives null
// without popping.
Symbol* GetIntegralSymbol(const Symbol& symbol) {
  std::string name = GetSymbolName(symbol);
  if (name.empty() || name.back() != '\'') return nullptr;
  name.pop_back();
  return FindSymbol(name.c_str(), false, false);
}

Symbol* GetDerivativeSymbolIfUndefined(const Symbol& symbol) {
  return SymbolHasValue(symbol) ? nullptr : GetDerivativeSymbol(symbol);
}

// Example: for x'' where only x has a value, the walk goes from x'' to x' to x and returns x. An
// integral equal to s would loop forever, so the walk stops there.
Symbol* FindDerivativeChainPrimitive(Symbol& symbol) {
  Symbol* s = &symbol;
  while (IsSpecifiedOrVariableKind(s->kind) && !SymbolHasValue(*s)) {
    Symbol* integral = GetIntegralSymbol(*s);
    if (!integral || integral == s) break;
    s = integral;
  }
  return s;
}

ExprNode* GetTimeDerivativeNode(Symbol& symbol) {
  const char k = symbol.kind;
  if (k == kKindEmptyMatrix) return MakeSymbolReferenceNode(GetEmptyMatrixPlaceholder());
  if (k == kKindIndependent) return MakeNumberNode(1.0);
  if (IsSpecifiedOrVariableKind(k)) {
    Symbol* derivative = GetDerivativeSymbol(symbol);
    return derivative ? MakeSymbolReferenceNode(*derivative) : nullptr;
  }
  if (IsNumberLikeKind(k)) return GetZeroNode();
  return nullptr;
}

bool DefineDerivativeFromPrimitive(Symbol& symbol, bool force) {
  // The chain x, x', x'' is walked from the top down to the first Symbol with a value, then
  // defined upwards, so that no recursion depends on the number of primes.
  if (!IsSpecifiedOrVariableKind(symbol.kind) || (SymbolHasValue(symbol) && !force)) return false;
  // chain ends with the first integral that has a value. A missing integral, or a valueless one
  // that is not a specified or variable kind, fails with nothing stored.
  std::vector<Symbol*> chain{&symbol};
  for (;;) {
    Symbol* integral = GetIntegralSymbol(*chain.back());
    if (!integral || integral == chain.back()) return false;
    if (SymbolHasValue(*integral)) {
      chain.push_back(integral);
      break;
    }
    if (!IsSpecifiedOrVariableKind(integral->kind)) return false;
    chain.push_back(integral);
  }
  // Counts down, so each primitive chain[i + 1] already holds its value when it is differentiated:
  // chain {x'', x', x} defines x' from x first, then x'' from x'.
  for (size_t i = chain.size() - 1; i-- > 0;) {
    Symbol& target = *chain[i];
    const NodeArenaMarkGuard mark;
    ExprNode* derivative = DifferentiateWithRespectToTime(GetSymbolValue(*chain[i + 1]));
    if (derivative && GetSingleReferencedSymbol(derivative) == &target) {
      // w = w + c: the derivative says only w' = w', which defines nothing, and storing it
      // would ask for the same derivative again without end.
      const std::string name = GetSymbolName(target);
      const std::string primitive = GetSymbolName(*chain[i + 1]);
      PrintMessage("676", {name.c_str(), primitive.c_str()});
      return false;
    }
    // A failure here ends the walk, but Symbols already defined lower in the chain keep their new
    // values.
    if (!derivative || !ConfirmAndAssignSymbol(target, derivative, 0)) {
      const std::string name = GetSymbolName(target);
      PrintMessage("053", {name.c_str()});
      return false;
    }
  }
  return true;
}

// Example: source [x, 3, y] where x' and y' are found gives target [x', y'] with rows 2, and the
// result is false because 2 is not 3.
bool MakeDerivativeSymbolMatrix(Symbol& target, const Symbol& source) {
  const uint64_t n = CountMatrixCells(source);
  uint32_t found = 0;
  for (uint64_t i = 0; i < n; ++i) {
    const Symbol* s = GetMatrixCellSymbol(source, i);
    Symbol* derivative = s ? GetDerivativeSymbol(*s) : nullptr;
    if (derivative) target.value.cells[found++] = MakeSymbolReferenceNode(*derivative);
  }
  target.kind = kKindMatrix;
  target.rows = found;
  target.cols = 1;
  return found == n;
}
