#pragma once
// The session state of the calculus: the differentiation context, the store of partial
// derivatives and the once-per-session answers. One object, reachable through one accessor,
// so that tests can reset it.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "interpreter/memory/segmented_array.h"
#include "interpreter/symbols/symbol.h"
#include "symbolic/calculus/partial_record_index.h"

struct FrameObject;
enum class SubstitutionMode : uint8_t;

// The values an Evaluate call gives while its expression is read. The functions evaluated to
// a number as soon as they are read (the trigonometric functions in degrees) take them for
// their arguments, so that they give what the same function of the number gives. An Evaluate
// call inside the expression of another gives its values first, then the outer call its own.
struct ValuesBeingSubstituted {
  SubstitutionMode mode;
  const Symbol* symbols;  // matrix of Symbol references, or null
  const Symbol* values;   // parallel matrix of values, or null
  const ValuesBeingSubstituted* outer;
};

// What one Differentiate call differentiates with respect to. Saved and restored around
// every call, so nested differentiation sees its own context.
struct DifferentiationContext {
  const Symbol* variable = nullptr;  // null: with respect to time
  FrameObject* frame = nullptr;      // the frame of a time derivative of vectors, or null
  uint8_t partial = 0;               // the partial derivatives of the dynamics
  char zeeHint = 0;                  // AutoZee hint for intermediate results
  uint64_t serial = 0;               // the Differentiate call that installed it (0: none)
};

struct ZeeIndexEntry {
  uint64_t poolIndex;
  Symbol* symbol;
};
// Stored scalar values by canonical hash; each bucket in pool order.
struct ZeeIndex {
  bool built = false;
  std::unordered_map<uint64_t, std::vector<ZeeIndexEntry>> byHash;
};

// What SetAutoTaylorSeries stored: the expansion variables, their values (persistent
// copies) and result Symbols, and the orders.
struct AutoTaylorSeriesArguments {
  std::vector<Symbol*> variables;
  std::vector<ExprNode*> values;
  std::vector<Symbol*> resultSymbols;
  long lowest = 0;
  long highest = 1;
};

struct CalculusState {
  DifferentiationContext context;
  uint8_t taylorFlag = 0;            // set while a Taylor series is formed: stored partials bypassed
  // Set while Lagrange's method differentiates with the coordinates and their rates taken as
  // independent, and while a Taylor series takes its listed names as free names: these
  // Symbols (sorted) have derivative zero with respect to anything but themselves, their
  // values not followed; stored partials, found by following them, are bypassed and none are
  // stored.
  const std::vector<const Symbol*>* independentRates = nullptr;
  SegmentedArray records;            // PartialDerivativeRecords, created on first use
  // Finds a variable's records without walking a chain as long as the variables differentiated by.
  // Keyed by the chain's first record, which never changes once the chain exists.
  PartialRecordIndex recordIndex;
  std::unordered_map<const PartialDerivativeRecord*, PartialDerivativeRecord*> chainTails;  // by first record
  bool consistencyReported = false;  // one of the messages 545-548 has been printed
  // Predicate functions (IsNegative .. IsPositive) whose derivative the user accepted as 0.
  bool predicateConfirmed[4] = {};
  ZeeIndex zeeIndex;
  // The name typed as the argument of a Zee call, whose value is zeed: that value is given
  // back as the name (no z variable is made for it), as what was typed.
  const Symbol* zeeTypedName = nullptr;
  uint8_t zeeReentrancy = 0;  // set while AutoZee runs a Taylor expansion
  AutoTaylorSeriesArguments autoTaylor;
  bool notice474Shown = false;
  // The function code of the last factor found not differentiable (0 for none), so that a
  // caller testing quietly can still say why: atan2 has advice of its own.
  uint8_t notDifferentiableFunction = 0;
  // Set by the frames when the rate of a unit vector failed with its own messages (its
  // frame's angular velocity is known, the rotation matrix its Cross needs is not).
  bool unitVectorRateReported = false;
  // The listed generalized speeds, sorted, for the Differentiate call numbered
  // listedSpeedsSerial: the list cannot change while one expression is differentiated, and
  // nearly every Symbol met is asked whether it is one.
  uint64_t differentiateCalls = 0;
  uint64_t listedSpeedsSerial = 0;
  std::vector<const Symbol*> listedSpeeds;
  const ValuesBeingSubstituted* valuesBeingSubstituted = nullptr;  // innermost Evaluate call
};

CalculusState& GetCalculusState();
// Frees the record store and the stored Taylor arguments and forgets every answer (start-up, tests). The Symbols' record
// pointers are the caller's to clear (the symbol table is reset with the pools).
void ResetCalculusState();

// Takes the rates (sorted) as independent variables for the duration of one operation; an
// empty list changes nothing.
class IndependentRatesScope {
 public:
  explicit IndependentRatesScope(const std::vector<const Symbol*>& sortedRates)
      : saved_(GetCalculusState().independentRates) {
    if (!sortedRates.empty()) GetCalculusState().independentRates = &sortedRates;
  }
  ~IndependentRatesScope() { GetCalculusState().independentRates = saved_; }
  IndependentRatesScope(const IndependentRatesScope&) = delete;
  IndependentRatesScope& operator=(const IndependentRatesScope&) = delete;

 private:
  const std::vector<const Symbol*>* saved_;
};

// The values of an Evaluate call, given to the functions read while its expression is read.
class ValuesBeingSubstitutedScope {
 public:
  ValuesBeingSubstitutedScope(SubstitutionMode mode, const Symbol* symbols, const Symbol* values)
      : values_{mode, symbols, values, GetCalculusState().valuesBeingSubstituted} {
    GetCalculusState().valuesBeingSubstituted = &values_;
  }
  ~ValuesBeingSubstitutedScope() { GetCalculusState().valuesBeingSubstituted = values_.outer; }
  ValuesBeingSubstitutedScope(const ValuesBeingSubstitutedScope&) = delete;
  ValuesBeingSubstitutedScope& operator=(const ValuesBeingSubstitutedScope&) = delete;

 private:
  ValuesBeingSubstituted values_;
};

// Sets a flag byte for the duration of one operation.
class ScopedFlag {
 public:
  explicit ScopedFlag(uint8_t& flag) : flag_(flag), saved_(flag) { flag_ = 1; }
  ~ScopedFlag() { flag_ = saved_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  uint8_t& flag_;
  uint8_t saved_;
};
