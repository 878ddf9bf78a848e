/*
 * Finds a circle of definitions by a depth-first search from a Symbol through the symbol nodes of
 * each value. The path records the current branch and becomes the answer. The seen list makes each
 * quantity be entered at most once.
 */
#include "interpreter/symbols/definition_cycles.h"

#include <algorithm>

#include "symbolic/expr_node.h"

namespace {

// Depth-first through the values: path holds the quantities from the start to here.
bool LeadsBackTo(const Symbol& start, const Symbol& here, std::vector<const Symbol*>& path,
                 std::vector<const Symbol*>& seen) {
  for (const ExprNode* p = GetSymbolValue(here); p; p = p->next) {
    // Object nodes and nodes that are not symbol nodes are skipped.
    if (!IsSymbolNodeKind(p->kind) || IsObjectNodeKind(p->kind)) continue;
    const Symbol* next = p->GetSymbol();
    if (!next) continue;
    if (next == &start) return true;
    // A quantity with no value cannot lead further. A seen quantity is never re-entered, which
    // also ends any loop that does not pass through the start.
    if (!SymbolHasValue(*next) || std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
    seen.push_back(next);
    path.push_back(next);
    if (LeadsBackTo(start, *next, path, seen)) return true;
    // Popping on failure keeps path equal to the branch currently being searched.
    path.pop_back();
  }
  return false;
}

}  // namespace

std::vector<const Symbol*> FindDefinitionCycle(const Symbol& symbol) {
  std::vector<const Symbol*> path{&symbol};
  std::vector<const Symbol*> seen{&symbol};
  if (!SymbolHasValue(symbol) || !LeadsBackTo(symbol, symbol, path, seen)) return {};
  return path;
}
