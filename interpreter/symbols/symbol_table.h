#pragma once
// The symbol table: Symbols found and created by name in the twelve per-kind name trees,
// the built-in Symbols and the numbered z variables.
//
// The trees are unbalanced binary search trees. They are always navigated in the
// case-insensitive order they were built in; while the name-case setting is ON a match
// must also agree byte for byte, so an exact lookup still finds every name.
#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/symbols/symbol.h"

// The twelve trees, in their fixed order.
enum SymbolTreeIndex : uint8_t {
  kMatrixTree = 0,       // '^'
  kDefaultTree = 1,      // every kind not listed below ('M', assigned scalars, ...)
  kConstantTree = 2,     // '3', '4'
  kVectorTree = 3,       // 'X'
  kDyadicTree = 4,       // 'Z'
  kTriadicTree = 5,      // '['
  kVariableTree = 6,     // '@'
  kVariableDtTree = 7,   // 'F'
  kVariableDt2Tree = 8,  // 'K'
  kSpecifiedTree = 9,    // ':'
  kSpecifiedDtTree = 10, // '<'
  kSpecifiedDt2Tree = 11,// '>'
  kSymbolTreeCount = 12,
};

struct SymbolTreeRoots {
  Symbol* root[kSymbolTreeCount] = {};
};

// The Symbols created before the first command; they live in the pool but in no tree.
struct BuiltinSymbols {
  Symbol* trueSymbol = nullptr;   // '1'
  Symbol* falseSymbol = nullptr;  // '1'
  Symbol* imaginary = nullptr;    // '0', renamed by the Imaginary command
  Symbol* independent = nullptr;  // '7', "t" until IndependentVariable renames it
  Symbol* tInitial = nullptr;     // '4'
  Symbol* tFinal = nullptr;
  Symbol* tStep = nullptr;
  Symbol* absError = nullptr;
  Symbol* relError = nullptr;
};

struct SymbolTable {
  SymbolTreeRoots trees;
  BuiltinSymbols builtins;
  // Static unit Symbols outside the pool; the display writer spells them by identity.
  Symbol zeroVector;
  Symbol unitDyadic;
  Symbol splitUnitDyad;
  Symbol* emptyMatrixPlaceholder = nullptr;  // "[]", made in the pool on first use
  // Numbered z variables: entry n - 1 is z variable n. The count only grows.
  std::vector<Symbol*> zeeVariables;
  // Unsubstituted Symbols of the current operation (see KeepUnsubstitutedScope).
  const Symbol* keepList = nullptr;
  const Symbol* keepSingle = nullptr;
  // Once-per-session and once-per-command notes.
  // The command and the name of the last warning about the prefix alpha.
  uint32_t alphaPrefixWarningCommand = UINT32_MAX;
  std::string alphaPrefixWarningName;
  uint32_t inputValueNote827Command = UINT32_MAX;
  uint32_t inputValueNote828Command = UINT32_MAX;
  unsigned inputValueNotePauseMs = 2048;
};

SymbolTable& GetSymbolTable();

// Empties the twelve trees, forgets the z variables and the session notes, creates the
// built-in Symbols in the pool and marks the static unit Symbols as having no numeric value.
// Called once at start-up (and by tests after the pools were reset).
void ResetSymbolTable();

// -1, 0 or 1. Case-insensitive unless the name-case setting is ON (then exact bytes).
int CompareNames(const char* a, const char* b);
int CompareNameChars(char a, char b);

// Switches the name-case setting ON for one lookup, restoring it on every path.
class ExactNameCaseScope {
 public:
  explicit ExactNameCaseScope(bool exact = true);
  ~ExactNameCaseScope();
  ExactNameCaseScope(const ExactNameCaseScope&) = delete;
  ExactNameCaseScope& operator=(const ExactNameCaseScope&) = delete;

 private:
  const char* saved_;
};

SymbolTreeIndex GetTreeIndexForKind(char kind);
Symbol*& GetTreeRoot(SymbolTreeIndex tree);

Symbol* FindSymbolInTree(Symbol* root, const char* name);
Symbol* FindMatrixByName(const char* name);
// Counts the changes to the names the trees and the built-in Symbols answer to (a Symbol
// linked or unlinked, a built-in renamed, the table reset). It never returns to an earlier
// number, so a name lookup's answer kept with the number holds while the number stays.
uint64_t GetSymbolNamesGeneration();
void NoteSymbolNamesChanged();
// Links the Symbol at the leaf its name leads to (smaller left, equal or greater right).
void InsertSymbolInTree(Symbol& symbol, Symbol*& rootSlot);
// Unlinks that very Symbol; false when it is not in the tree.
bool RemoveSymbolFromTree(Symbol& symbol, Symbol*& rootSlot);
// The Symbol of that name in the kind's tree (whatever its kind), or a new one with a
// persistent copy of the name.
Symbol* FindOrCreateSymbol(char kind, const char* name);
Symbol* CreateDeclaredSymbol(char kind, const char* name, int32_t signAttribute, bool encode);

uint64_t CountSymbolTreeNodes(const Symbol* node);
// The three variable trees ('@', 'F', 'K') and the three specified trees (':', '<', '>').
uint64_t CountVariableSymbols();
uint64_t CountSpecifiedSymbols();

// Numbered z variables: the shared name text, creation (the next number) and lookup.
extern const char kZeeVariableName[];
Symbol* CreateZeeVariable(char kind);
// The z variable of a given number above the count (the numbers between stay unused, as
// when a user's Symbol already has that name).
Symbol* CreateZeeVariableNumbered(char kind, uint32_t number);
Symbol* FindZeeVariable(uint64_t number);
uint64_t GetZeeVariableCount();

const BuiltinSymbols& GetBuiltinSymbols();
Symbol& GetZeroVectorSymbol();
Symbol& GetUnitDyadicSymbol();
Symbol& GetSplitUnitDyadSymbol();
Symbol& GetEmptyMatrixPlaceholder();

// Installs a list (a matrix of Symbol references) or one Symbol that the substitution policy
// must leave unsubstituted for the duration of one operation.
class KeepUnsubstitutedScope {
 public:
  explicit KeepUnsubstitutedScope(const Symbol* list, const Symbol* single = nullptr);
  ~KeepUnsubstitutedScope();
  KeepUnsubstitutedScope(const KeepUnsubstitutedScope&) = delete;
  KeepUnsubstitutedScope& operator=(const KeepUnsubstitutedScope&) = delete;

 private:
  const Symbol* savedList_;
  const Symbol* savedSingle_;
};
