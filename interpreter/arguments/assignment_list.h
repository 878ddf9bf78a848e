#pragma once
// Lists of names, or of items name = value with optional units, read into parallel
// one-column matrices of Symbols, values, secondary names, units texts and factors. Used by
// Solve, Input, UNITS, SetGeneralizedSpeed and many statements.
#include <cstdint>

#include "interpreter/symbols/symbol.h"

enum class DuplicateNames : uint8_t {
  kAllowed = 0,
  kRefused = 1,  // a name listed twice refuses the list (message 252)
  kDropped = 2,  // later occurrences are removed from every list
};

struct AssignmentListRequest {
  bool wantValues = false;          // items may be name = value
  bool wantSecondaryNames = false;  // name = value : secondary
  bool wantUnitsTexts = false;
  bool wantFactors = false;
  bool valuesRequired = false;      // every item must have a value
  char kindWanted = 0;              // 'M' scalars; a kind below 'M' exactly that kind
  bool unitsAllowed = false;        // a units text after a top-level blank
  bool unitsInValues = false;       // the same after a value only; such an item must be scalar
  DuplicateNames duplicates = DuplicateNames::kAllowed;
};

struct AssignmentLists {
  Symbol* names = nullptr;           // references to the listed Symbols (matrices flattened)
  Symbol* values = nullptr;          // one value per item; the zero node for none
  Symbol* secondaryNames = nullptr;  // references, the name itself when none was given
  const char** unitsTexts = nullptr; // one per name (per-command texts), null for none
  Symbol* factors = nullptr;         // number nodes, 1 when no units
  const bool* valueGiven = nullptr;  // with values: one per name (per command), the item had "="
};

// Parses count NUL-separated items (cut in place). Returns the names matrix (per command), or
// null after a message; the requested lists go to out.
Symbol* ParseAssignmentList(const char* command, char* items, unsigned count, const AssignmentListRequest& request,
                            AssignmentLists* out);

// Fills target's cells (it has room for count) in order: "0" gives the number 0, any other
// name must be a variable whose derivative Symbol exists, else message 861 and false.
bool ParseNameListIntoMatrix(const char* command, const char* names, unsigned count, Symbol& target);

// Each text evaluated as a real number: below 0, not below 0.5, or not a number gives
// message 090; a text that is no number message 180. The second (may be null) is checked
// only when the first passed.
bool CheckToleranceArguments(const char* command, const char* text1, const char* text2, double* value1,
                             double* value2);

// The pause after message 730, halved after each use.
struct ArgumentListState {
  unsigned dependencyPauseMs = 2048;
};
ArgumentListState& GetArgumentListState();
