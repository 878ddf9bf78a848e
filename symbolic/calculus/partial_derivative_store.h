#pragma once
// The store of partial derivatives: per Symbol a chain of records, each holding the
// derivative with respect to one variable when it is at most three nodes long.
#include <cstdint>

#include "interpreter/symbols/symbol.h"

inline constexpr unsigned kInlineDerivativeNodes = 3;

struct PartialDerivativeRecord {
  uint8_t mode;      // the partial flag under which the derivative was found
  uint8_t complete;  // found without any shortcut: it holds in both modes
  const Symbol* variable;
  ExprNode derivative[kInlineDerivativeNodes];  // a contiguous linked node array
  PartialDerivativeRecord* next;
};

enum class StoreReset : uint8_t { kAppendCleared = 0, kEmpty = 1 };
// kAppendCleared appends a cleared record and returns it; kEmpty empties the store (null).
PartialDerivativeRecord* PartialDerivativeStore(StoreReset mode);

// The bit of variable in Symbol::partialVariables.
inline uint64_t PartialVariableBit(const Symbol* variable) {
  return uint64_t{1} << ((reinterpret_cast<uintptr_t>(variable) >> 4) * 0x9E3779B97F4A7C15ull >> 58);
}
// False when the owner's chain surely holds no record of variable (most lookups while a
// derivative is formed): the store's index is not read then.
inline bool MayHoldPartialOf(const Symbol& owner, const Symbol* variable) {
  return owner.partials && (owner.partialVariables & PartialVariableBit(variable)) != 0;
}

// The first record of variable whose mode is mode or whose complete byte is set.
PartialDerivativeRecord* FindPartialDerivativeRecord(PartialDerivativeRecord* chain, const Symbol* variable,
                                                     uint8_t mode);
// The record holds the one node 0.
bool HoldsZeroDerivative(const PartialDerivativeRecord& r);
// Stores derivative (at most three nodes, or the zero sentinel) under (variable, mode) in the
// owner's chain, with the consistency checks against the other mode (messages 545-548 name
// the owner, at most once per session).
void StorePartialDerivative(Symbol& owner, const Symbol* variable, uint8_t mode, uint8_t complete,
                            const ExprNode* derivative);
// A fresh arena copy of the stored derivative (the zero sentinel for zero); null when none.
ExprNode* GetStoredPartialDerivative(PartialDerivativeRecord* chain, const Symbol* variable, uint8_t mode,
                                     uint8_t* completeOut);
// The Symbol's value does not depend on variable: a complete mode-0 zero record, unless one
// is there.
void RecordZeroPartialDerivative(Symbol& owner, const Symbol* variable);
// 2 no mode-0 record of variable, 1 it holds zero, 0 it holds something else.
int GetStoredPartialsState(PartialDerivativeRecord* chain, const Symbol* variable);
// The time-derivative cache inside the Symbol: at most three nodes copied, marked valid.
// False (nothing stored) for a longer list.
bool StoreInlineDerivative(Symbol& symbol, const ExprNode* list);
void ClearInlineDerivative(Symbol& symbol);
// A copy of the cached time derivative, or null when the cache is not valid.
ExprNode* GetInlineDerivative(const Symbol& symbol);

enum class StoredDerivativesReset : uint8_t {
  kCachesAndPartials = 1,  // every chain and every inline time-derivative cache
  kPartialsOnly = 2,       // every chain
};
// Empties the store; every scalar Symbol (kinds '1' to 'M') loses its chain, and with type 1
// also its inline time derivative.
void ClearStoredDerivatives(StoredDerivativesReset type);
