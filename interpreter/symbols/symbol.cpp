/*
 * Creates, resets and reads Symbol records. Every creation path passes through ResetSymbol, which
 * zeroes the whole record and sets numericValue to kNoValueMarker, so a new Symbol never reads as
 * holding a number. Symbols come either from the segmented symbol pool or from temporary bytes.
 */
#include "interpreter/symbols/symbol.h"

#include <cstring>

#include "interpreter/memory/memory_pools.h"

void ResetSymbol(Symbol& symbol) {
  std::memset(static_cast<void*>(&symbol), 0, sizeof(Symbol));
  symbol.numericValue = kNoValueMarker;
}

Symbol* AllocateSymbol() {
  auto* symbol = static_cast<Symbol*>(AppendSegmentedArrayElement(GetMemoryPools().symbolPool));
  ResetSymbol(*symbol);
  return symbol;
}

Symbol* NewSymbol(char kind, const char* name) {
  Symbol* symbol = AllocateSymbol();
  symbol->kind = kind;
  symbol->name = name;
  return symbol;
}

Symbol* NewSymbolRecord() {
  auto* symbol = static_cast<Symbol*>(AllocateTemporaryBytes(sizeof(Symbol)));
  ResetSymbol(*symbol);
  return symbol;
}

void ConstructSymbol(Symbol& symbol, char kind) {
  ResetSymbol(symbol);
  symbol.kind = kind;
}

// Destroying only resets the fields; nothing the Symbol pointed to is freed here.
void DestroySymbol(Symbol& symbol) { ResetSymbol(symbol); }

ExprNode* GetSymbolValue(const Symbol& symbol) {
  // Only kinds from '/' to ']' hold an expression in value; for any other kind null is returned.
  return symbol.kind >= '/' && symbol.kind <= ']' ? symbol.value.expr : nullptr;
}

void SetSymbolUnitsText(Symbol& symbol, const char* text) { symbol.unitsText = SaveString(text); }

void SetSymbolInputValueText(Symbol& symbol, const char* text) { symbol.inputValueText = SaveString(text); }
