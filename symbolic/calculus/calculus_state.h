#pragma once
// The session state of the calculus: the differentiation context, the store of partial
// derivatives and the once-per-session answers. One object, reachable through one accessor,
// so that tests can reset it.
#include <cstdint>

#include "interpreter/memory/segmented_array.h"
#include "interpreter/symbols/symbol.h"

struct FrameObject;

// What one Differentiate call differentiates with respect to. Saved and restored around
// every call, so nested differentiation sees its own context.
struct DifferentiationContext {
  const Symbol* variable = nullptr;  // null: with respect to time
  FrameObject* frame = nullptr;      // the frame of a time derivative of vectors, or null
  uint8_t partial = 0;               // the partial derivatives of the dynamics
  char zeeHint = 0;                  // AutoZee hint for intermediate results
};

struct CalculusState {
  DifferentiationContext context;
  uint8_t taylorFlag = 0;            // set while a Taylor series is formed: stored partials bypassed
  SegmentedArray records;            // PartialDerivativeRecords, created on first use
  bool consistencyReported = false;  // one of the messages 545-548 has been printed
  // Predicate functions (IsNegative .. IsPositive) whose derivative the user accepted as 0.
  bool predicateConfirmed[4] = {};
};

CalculusState& GetCalculusState();
// Frees the record store and forgets every answer (start-up, tests). The Symbols' record
// pointers are the caller's to clear (the symbol table is reset with the pools).
void ResetCalculusState();
