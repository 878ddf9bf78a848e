/*
 * Keeps the process-wide symbol table: per-kind name trees searched and linked by case-folded
 * name, built-in and static Symbols, the numbered z variables and two scoped settings. A lookup
 * picks a tree with GetTreeIndexForKind and walks it with FindSymbolInTree; failing that,
 * FindOrCreateSymbol allocates in the pool and links with InsertSymbolInTree. Every link, unlink
 * and reset bumps a generation counter that callers can keep beside a cached lookup.
 * ResetSymbolTable must run before the built-ins are read through GetBuiltinSymbols, since it
 * creates them.
 */
#include "interpreter/symbols/symbol_table.h"

#include <cstring>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"

const char kZeeVariableName[] = "z";

namespace {

SymbolTable gSymbolTable;
// Outside the table, so that resetting the table never brings an earlier number back.
uint64_t gSymbolNamesGeneration = 1;

bool ExactNames() { return GetSettings().nameCaseSensitive == kOn; }

int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

Symbol* NewBuiltin(char kind, const char* name) { return NewSymbol(kind, SaveString(name)); }

void ResetStaticUnitSymbol(Symbol& symbol) {
  ConstructSymbol(symbol, kKindUnitVector);
  symbol.rows = 3;  // an axis index of 3 or more: not a frame's basis vector
}

}  // namespace

SymbolTable& GetSymbolTable() { return gSymbolTable; }

void ResetSymbolTable() {
  SymbolTable& t = gSymbolTable;
  // Bumped before the trees are emptied, so any lookup cached against the old generation stops
  // matching.
  NoteSymbolNamesChanged();
  t.trees = SymbolTreeRoots{};
  t.zeeVariables.clear();
  t.emptyMatrixPlaceholder = nullptr;
  t.keepList = nullptr;
  t.keepSingle = nullptr;
  t.alphaPrefixWarningCommand = UINT32_MAX;
  t.alphaPrefixWarningName.clear();
  t.inputValueNote827Command = UINT32_MAX;
  t.inputValueNote828Command = UINT32_MAX;
  t.inputValueNotePauseMs = 2048;
  // The built-ins are made with NewSymbol and never linked into a tree, so FindOrCreateSymbol
  // cannot find them by name; they are reached only through GetBuiltinSymbols.
  BuiltinSymbols& b = t.builtins;
  b.trueSymbol = NewBuiltin(kKindBoolean, "true");
  b.falseSymbol = NewBuiltin(kKindBoolean, "false");
  b.imaginary = NewBuiltin(kKindImaginary, "imaginary");
  b.independent = NewBuiltin(kKindIndependent, "t");
  b.tInitial = NewBuiltin(kKindConstant, "tInitial");
  b.tFinal = NewBuiltin(kKindConstant, "tFinal");
  b.tStep = NewBuiltin(kKindConstant, "tStep");
  b.absError = NewBuiltin(kKindConstant, "absError");
  b.relError = NewBuiltin(kKindConstant, "relError");
  ResetStaticUnitSymbol(t.zeroVector);
  ResetStaticUnitSymbol(t.unitDyadic);
  ResetStaticUnitSymbol(t.splitUnitDyad);
}

int CompareNames(const char* a, const char* b) {
  if (ExactNames()) return Sign(std::strcmp(a, b));
  return CompareNoCase(a, b);
}

int CompareNameChars(char a, char b) {
  // Each char becomes a one-character string, so a zero char compares as the empty string under
  // the same case setting as CompareNames.
  const char both[2][2] = {{a, 0}, {b, 0}};
  return CompareNames(both[0], both[1]);
}

ExactNameCaseScope::ExactNameCaseScope(bool exact) : saved_(GetSettings().nameCaseSensitive) {
  if (exact) GetSettings().nameCaseSensitive = kOn;
}

ExactNameCaseScope::~ExactNameCaseScope() { GetSettings().nameCaseSensitive = saved_; }

SymbolTreeIndex GetTreeIndexForKind(char kind) {
  switch (kind) {
    case '^': return kMatrixTree;
    case '3': case '4': return kConstantTree;
    case 'X': return kVectorTree;
    case 'Z': return kDyadicTree;
    case '[': return kTriadicTree;
    case '@': return kVariableTree;
    case 'F': return kVariableDtTree;
    case 'K': return kVariableDt2Tree;
    case ':': return kSpecifiedTree;
    case '<': return kSpecifiedDtTree;
    case '>': return kSpecifiedDt2Tree;
    default: return kDefaultTree;
  }
}

Symbol*& GetTreeRoot(SymbolTreeIndex tree) { return gSymbolTable.trees.root[tree]; }

Symbol* FindSymbolInTree(Symbol* root, const char* name) {
  if (!name) return nullptr;
  const bool exact = ExactNames();
  for (Symbol* node = root; node;) {
    // The walk always steers by the folded comparison, the order the tree was built in. With exact
    // names on, a node equal only after folding sends the search right, where InsertSymbolInTree
    // placed later names that fold alike: with "Ab" inserted before "aB", an exact search for "aB"
    // passes "Ab" and finds it.
    const int c = CompareNoCase(name, node->name ? node->name : "");
    if (c == 0 && (!exact || std::strcmp(name, node->name) == 0)) return node;
    node = c < 0 ? node->left : node->right;
  }
  return nullptr;
}

Symbol* FindMatrixByName(const char* name) { return FindSymbolInTree(GetTreeRoot(kMatrixTree), name); }

uint64_t GetSymbolNamesGeneration() { return gSymbolNamesGeneration; }
void NoteSymbolNamesChanged() { ++gSymbolNamesGeneration; }

void InsertSymbolInTree(Symbol& symbol, Symbol*& rootSlot) {
  NoteSymbolNamesChanged();
  const char* name = symbol.name ? symbol.name : "";
  Symbol** slot = &rootSlot;
  while (*slot) {
    // Equal names go right, so a duplicate name is kept after the earlier one rather than
    // rejected.
    slot = CompareNoCase(name, (*slot)->name ? (*slot)->name : "") < 0 ? &(*slot)->left : &(*slot)->right;
  }
  *slot = &symbol;
}

bool RemoveSymbolFromTree(Symbol& symbol, Symbol*& rootSlot) {
  NoteSymbolNamesChanged();
  const char* name = symbol.name ? symbol.name : "";
  Symbol** slot = &rootSlot;
  // Stops at the very object, not at the name, following the insertion steering so it reaches this
  // Symbol among several that fold alike.
  while (*slot && *slot != &symbol) {
    slot = CompareNoCase(name, (*slot)->name ? (*slot)->name : "") < 0 ? &(*slot)->left : &(*slot)->right;
  }
  if (!*slot) return false;
  Symbol* left = symbol.left;
  Symbol* right = symbol.right;
  // The right child takes the removed slot and the whole left subtree is hung at the leaf its
  // root's name leads to inside it; every left name sorts below every right name, so the order is
  // kept.
  if (right) {
    *slot = right;
    if (left) InsertSymbolInTree(*left, *slot);
  } else {
    *slot = left;
  }
  symbol.left = nullptr;
  symbol.right = nullptr;
  return true;
}

// A name already in the kind's tree is returned even when created with another kind sharing that
// tree, for example a '4' Symbol found for kind '3'.
Symbol* FindOrCreateSymbol(char kind, const char* name) {
  Symbol*& root = GetTreeRoot(GetTreeIndexForKind(kind));
  if (Symbol* found = FindSymbolInTree(root, name)) return found;
  Symbol* symbol = NewSymbol(kind, SaveString(name));
  InsertSymbolInTree(*symbol, root);
  return symbol;
}

Symbol* CreateDeclaredSymbol(char kind, const char* name, int32_t signAttribute, bool encode) {
  Symbol* symbol = FindOrCreateSymbol(kind, name);
  // These are overwritten on an existing Symbol as well as on a new one.
  symbol->signAttribute = signAttribute;
  symbol->encode = encode ? 1 : 0;
  return symbol;
}

uint64_t CountSymbolTreeNodes(const Symbol* node) {
  // Iterative: trees of names declared in sorted order degenerate into lists.
  if (!node) return 0;
  uint64_t count = 0;
  // The given node itself is not counted, only the nodes below it; CountTree adds the one for the
  // root.
  std::vector<const Symbol*> pending{node->left, node->right};
  while (!pending.empty()) {
    const Symbol* s = pending.back();
    pending.pop_back();
    if (!s) continue;
    ++count;
    pending.push_back(s->left);
    pending.push_back(s->right);
  }
  return count;
}

namespace {
uint64_t CountTree(SymbolTreeIndex tree) {
  const Symbol* root = GetTreeRoot(tree);
  return root ? 1 + CountSymbolTreeNodes(root) : 0;
}
}  // namespace

uint64_t CountVariableSymbols() {
  return CountTree(kVariableTree) + CountTree(kVariableDtTree) + CountTree(kVariableDt2Tree);
}

uint64_t CountSpecifiedSymbols() {
  return CountTree(kSpecifiedTree) + CountTree(kSpecifiedDtTree) + CountTree(kSpecifiedDt2Tree);
}

Symbol* CreateZeeVariable(char kind) {
  // Every z variable points at the same shared name text and none is linked into a tree; rows
  // carries its number, found only through FindZeeVariable.
  Symbol* symbol = NewSymbol(kind, kZeeVariableName);
  gSymbolTable.zeeVariables.push_back(symbol);
  symbol->rows = static_cast<uint32_t>(gSymbolTable.zeeVariables.size());
  return symbol;
}

Symbol* CreateZeeVariableNumbered(char kind, uint32_t number) {
  // Only numbers above the current count are accepted; resizing fills the skipped entries with
  // null, so with three z variables, asking for 6 leaves entries 4 and 5 null and FindZeeVariable
  // returns null for them.
  if (number <= gSymbolTable.zeeVariables.size()) return nullptr;
  Symbol* symbol = NewSymbol(kind, kZeeVariableName);
  gSymbolTable.zeeVariables.resize(number, nullptr);
  gSymbolTable.zeeVariables[number - 1] = symbol;
  symbol->rows = number;
  return symbol;
}

Symbol* FindZeeVariable(uint64_t number) {
  if (number == 0 || number > gSymbolTable.zeeVariables.size()) return nullptr;
  return gSymbolTable.zeeVariables[number - 1];
}

uint64_t GetZeeVariableCount() { return gSymbolTable.zeeVariables.size(); }

const BuiltinSymbols& GetBuiltinSymbols() { return gSymbolTable.builtins; }
Symbol& GetZeroVectorSymbol() { return gSymbolTable.zeroVector; }
Symbol& GetUnitDyadicSymbol() { return gSymbolTable.unitDyadic; }
Symbol& GetSplitUnitDyadSymbol() { return gSymbolTable.splitUnitDyad; }

Symbol& GetEmptyMatrixPlaceholder() {
  // Created on first request and then shared; ResetSymbolTable clears the pointer so the next
  // request makes a new one.
  if (!gSymbolTable.emptyMatrixPlaceholder) {
    gSymbolTable.emptyMatrixPlaceholder = NewSymbol(kKindEmptyMatrix, SaveString("[]"));
  }
  return *gSymbolTable.emptyMatrixPlaceholder;
}

KeepUnsubstitutedScope::KeepUnsubstitutedScope(const Symbol* list, const Symbol* single)
    : savedList_(gSymbolTable.keepList), savedSingle_(gSymbolTable.keepSingle) {
  // The previous pair is saved, so nested scopes restore the outer list and Symbol when they end.
  gSymbolTable.keepList = list;
  gSymbolTable.keepSingle = single;
}

KeepUnsubstitutedScope::~KeepUnsubstitutedScope() {
  gSymbolTable.keepList = savedList_;
  gSymbolTable.keepSingle = savedSingle_;
}
