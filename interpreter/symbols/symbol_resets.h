#pragma once
// Whole-table resets over the SymbolPool (scalar kinds '0' to 'M' unless said).
#include <cstdint>

enum class VariableValueReset : uint8_t {
  kCount = 0,                 // only count the scalar Symbols
  kClearRunState = 1,         // cols, code-generation class, numeric and dependence state := 0
  kClearNumericValues = 2,    // numeric value := no value
  kClearUnfixedValues = 3,    // the same, except where the numeric state is 1 (fixed)
  kMarkUnclassified = 4,      // code-generation class 0 becomes 18
  kClearDependenceSearch = 5, // dependence search state := 0 on every Symbol of the pool
};
// Returns the number of scalar Symbols (modes 0 to 4).
uint64_t ResetVariableValues(VariableValueReset mode);

enum class DerivativeCacheReset : uint8_t {
  kCachesAndPartials = 1,  // derivative cache cleared and partial-derivative pointer null
  kPartialsOnly = 2,       // partial-derivative pointer null
};
// Kinds '1' to 'M'. The partial-derivative store itself is cleared by its owner first.
void ResetDerivativeCaches(DerivativeCacheReset mode);
