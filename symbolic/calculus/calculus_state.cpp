/*
 * Holds the single session CalculusState; reset frees its record store, then restores every
 * field's default.
 */
#include "symbolic/calculus/calculus_state.h"

#include "symbolic/calculus/partial_derivative_store.h"

namespace {

CalculusState gCalculusState;

}  // namespace

CalculusState& GetCalculusState() { return gCalculusState; }

void ResetCalculusState() {
  DestroySegmentedArray(gCalculusState.records);
  gCalculusState = CalculusState{};
}
