// Stand-in until the symbol table lands: the built-in Symbols made on first use.
#include "symbolic/expr/builtin_symbols_standin.h"

namespace {

// One slot per built-in Symbol, null until its accessor is first called.
struct BuiltInSymbols {
  Symbol* imaginaryUnit = nullptr;
  Symbol* trueSymbol = nullptr;
  Symbol* falseSymbol = nullptr;
  Symbol* zeroVector = nullptr;
  Symbol* emptyMatrix = nullptr;
  Symbol* independentVariable = nullptr;
  Symbol* unitDyadic = nullptr;
  Symbol* splitUnitDyad = nullptr;
};
// Shared by every accessor, so each slot is filled on first use and kept until a reset.
BuiltInSymbols gBuiltIns;

// Makes the Symbol only while the slot is empty; kind and name matter on that call alone, and
// later calls return the same pointer.
Symbol* Get(Symbol*& slot, char kind, const char* name) {
  if (!slot) slot = NewSymbol(kind, name);
  return slot;
}

}  // namespace

Symbol* GetImaginaryUnitSymbol() { return Get(gBuiltIns.imaginaryUnit, kKindImaginary, "i"); }
Symbol* GetTrueSymbol() { return Get(gBuiltIns.trueSymbol, kKindBoolean, "true"); }
Symbol* GetFalseSymbol() { return Get(gBuiltIns.falseSymbol, kKindBoolean, "false"); }
Symbol* GetZeroVectorSymbol() { return Get(gBuiltIns.zeroVector, kKindUnitVector, "0>"); }
Symbol* GetEmptyMatrixSymbol() { return Get(gBuiltIns.emptyMatrix, kKindEmptyMatrix, "[]"); }
Symbol* GetIndependentVariableSymbol() {
  return Get(gBuiltIns.independentVariable, kKindIndependent, "t");
}
Symbol* GetUnitDyadicSymbol() { return Get(gBuiltIns.unitDyadic, kKindDyadic, "1>>"); }
Symbol* GetSplitUnitDyadSymbol() {
  return Get(gBuiltIns.splitUnitDyad, kKindUnitVector, "SplitUnitDyad>");
}
// Assigning a fresh record nulls every slot, so the next accessor call makes a new Symbol; the old
// pointers are only forgotten.
void ResetBuiltInSymbols() { gBuiltIns = BuiltInSymbols{}; }
