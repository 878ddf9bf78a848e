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
