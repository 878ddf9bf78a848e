/*
 * Walks the name trees to print or reset quantity Symbols and to gather lists of Symbol references
 * for list words such as Constant or GetState. GetListRole maps the word to a role, and
 * GetSymbolListByRole fills a column matrix from the constant, variable or specified tree,
 * following each primitive's chain of derivative Symbols through GetDerivativeSymbol.
 */
#include "interpreter/symbols/symbol_walks.h"

#include <string>

#include "interpreter/console/console_output.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/expr/expr_nodes.h"

void ForEachQuantitySymbol(const std::function<void(Symbol&)>& visit) {
  // The independent variable is a built-in outside every tree, so it is visited on its own, and
  // skipped while its pointer is null.
  if (Symbol* independent = GetBuiltinSymbols().independent) visit(*independent);
  // The matrix, vector, dyadic and triadic trees are left out of this walk.
  for (SymbolTreeIndex tree : {kConstantTree, kVariableTree, kVariableDtTree, kVariableDt2Tree, kSpecifiedTree,
                               kSpecifiedDtTree, kSpecifiedDt2Tree, kDefaultTree}) {
    ForEachSymbolInTree(GetTreeRoot(tree), visit);
  }
}

void PrintQuantityNames() {
  ForEachQuantitySymbol([](Symbol& s) {
    PutConsoleText(GetSymbolName(s));
    PutConsoleText("  ");
  });
}

void ClearCachedValueClasses() {
  ForEachQuantitySymbol([](Symbol& s) { s.valueClass = 0; });
}

namespace {

enum class ListRole { kNone, kConstant, kConstantEncode, kSpecified, kSpecifiedEncode, kVariable, kState, kStateDt };

ListRole GetListRole(const char* word) {
  // Checked in this order and the first match wins, so a word accepted by two checks takes the
  // earlier role.
  if (MatchNameOrGetFormOrPlural(word, kConstant)) return ListRole::kConstant;
  if (MatchNameOrGetFormOrPlural(word, kConstantEncode)) return ListRole::kConstantEncode;
  if (MatchNameOrGetFormOrPlural(word, kSpecified)) return ListRole::kSpecified;
  if (MatchNameOrGetFormOrPlural(word, kSpecifiedEncode)) return ListRole::kSpecifiedEncode;
  if (MatchNameOrGetFormOrPlural(word, kVariable)) return ListRole::kVariable;
  if (MatchGetName(word, kGetState)) return ListRole::kState;
  if (MatchGetName(word, kGetStateDt) || MatchGetName(word, kGetDtState)) return ListRole::kStateDt;
  return ListRole::kNone;
}

}  // namespace

bool IsSymbolListWord(const char* word) { return GetListRole(word) != ListRole::kNone; }

Symbol* GetSymbolListByRole(const char* word) {
  const ListRole role = GetListRole(word);
  if (role == ListRole::kNone) return nullptr;
  // The matrix is sized to the pool's Symbol count and take drops any reference past it; rows is
  // cut to the number actually taken at the end.
  const uint64_t room = GetMemoryPools().symbolPool.count;
  Symbol* list = NewMatrix(static_cast<uint32_t>(room), 1);
  uint32_t taken = 0;
  auto take = [&](Symbol& s) {
    if (taken < room) list->value.cells[taken++] = MakeSymbolReferenceNode(s);
  };
  auto takeChains = [&](SymbolTreeIndex tree, bool encodedOnly) {
    ForEachSymbolInTree(GetTreeRoot(tree), [&](Symbol& primitive) {
      if (encodedOnly && !primitive.encode) return;
      // Each primitive is followed by its derivative, that one's derivative and so on until
      // GetDerivativeSymbol gives null.
      for (Symbol* s = &primitive; s; s = GetDerivativeSymbol(*s)) take(*s);
    });
  };
  auto takeStates = [&](SymbolTreeIndex tree, bool derivatives) {
    ForEachSymbolInTree(GetTreeRoot(tree), [&](Symbol& primitive) {
      for (Symbol* s = &primitive; s;) {
        Symbol* derivative = GetDerivativeSymbol(*s);
        // A link qualifies when it has a derivative Symbol but no value, so the last link of a
        // chain is never taken; for GetStateDt its derivative is taken in its place.
        if (derivative && !SymbolHasValue(*s)) take(derivatives ? *derivative : *s);
        s = derivative;
      }
    });
  };
  switch (role) {
    case ListRole::kConstant: takeChains(kConstantTree, false); break;
    case ListRole::kConstantEncode: takeChains(kConstantTree, true); break;
    case ListRole::kSpecified: takeChains(kSpecifiedTree, false); break;
    case ListRole::kSpecifiedEncode: takeChains(kSpecifiedTree, true); break;
    case ListRole::kVariable: takeChains(kVariableTree, false); break;
    case ListRole::kState:
    case ListRole::kStateDt: {
      const bool derivatives = role == ListRole::kStateDt;
      takeStates(kVariableTree, derivatives);
      takeStates(kSpecifiedTree, derivatives);
      break;
    }
    case ListRole::kNone: break;
  }
  list->rows = taken;
  return list;
}

bool TreeHoldsNonZeroVectorValue(Symbol* root) {
  bool found = false;
  ForEachSymbolInTree(root, [&](Symbol& s) {
    const ExprNode* v = GetSymbolValue(s);
    // A value counts unless it is a lone reference to the zero-vector Symbol or the shared zero
    // node itself; the whole tree is walked even after a hit.
    if (v && !(v->next == nullptr && GetSingleReferencedSymbol(v) == &GetZeroVectorSymbol()) && v != GetZeroNode()) {
      found = true;
    }
  });
  return found;
}
