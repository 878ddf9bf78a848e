#pragma once
// The substitution engine: Symbols replaced by listed values, by their defined values or by
// their numeric values. Operands are read, not consumed; results come from the node arena;
// null after a message.
#include <cstdint>
#include <functional>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

enum class SubstitutionMode : uint8_t {
  kListed = 1,                 // the listed Symbols by the listed values (0 without values)
  kListedKeepMarks = 2,        // the same, inside the Taylor series
  kValuesInvolving = 3,        // values of Symbols whose values involve a listed Symbol
  kVariableValuesInvolving = 4,// the same for kinds '@' and higher only
  kZeeValues = 5,              // only z variables
  kOneLevel = 6,               // every defined value, one level, no numeric values
  kNumericOrDefined = 7,       // numeric (or Input, converted) values where they exist, else defined values
  kNumericOrComplex = 8,       // as 7, a defined value only where it comes to a (complex) number
  kNumericOnly = 9,            // numeric values only; the result must be one number
  kInputConverted = 10,        // numeric values, Input values included (converted)
  kInputAsTyped = 11,          // (as typed)
  kInputWhereNeeded = 12,      // (as typed where no conversion is needed)
};

// How the changed defined values enter the result in modes 1, 2 and 7 to 12.
enum class ChangedValues : uint8_t {
  kWrittenOut,  // each written out where it is used
  // Under SetAutoZee ON, as a derivative takes them: a changed value that refers to four
  // Symbols and functions or more (or has more than 64 nodes) becomes an intermediate
  // variable (an existing Symbol of that value, or a new z variable) where it is used inside
  // another value, and where the list names a z variable; a name the list itself uses is
  // written out one level. A chain of definitions that each use the one before twice then
  // costs time linear in its length.
  kNamedUnderAutoZee,
};

// symbols: a matrix of Symbol references (null or empty: none); values: a matrix parallel to
// it (modes 1 and 2: null gives every listed Symbol 0; the numeric modes 7 to 12: a listed
// Symbol takes its value, whose Symbols are then numbers too, and one with a null cell stays
// as it is). An empty symbol list leaves the list unchanged, except in mode 3, where it
// substitutes every defined value. A matrix list has each cell substituted. Recursive
// definitions are reported (093). In modes 1, 2 and 7 to 12 each defined value is
// substituted once per call and brought to its normal form.
ExprNode* SubstituteSymbolValues(const ExprNode* list, SubstitutionMode mode, const Symbol* symbols,
                                 const Symbol* values, ChangedValues changed = ChangedValues::kWrittenOut);
// Mode 3 for the Symbols of a scalar list, giving up (null, *tooLarge set, no message) once
// the written-out values would take more than nodeLimit nodes: a chain of definitions that
// each use the one before twice doubles at every link.
ExprNode* SubstituteValuesInvolvingWithin(const ExprNode* list, const Symbol& symbols, uint64_t nodeLimit,
                                          bool* tooLarge);
// The listed Symbols replaced once, all at the same time, by copies of the values (a value
// of several nodes in parentheses); Symbols whose defined values involve a listed Symbol are
// replaced by their values treated the same way. What was inserted is never substituted
// again, so x by y + a and then x by x - a cannot loop. Each such defined value is treated
// once per cell and brought to its normal form, or, with fold, given to fold (which consumes
// it and returns its replacement, null after a message), and every reference to it shares
// the result.
using DefinitionFold = std::function<ExprNode*(ExprNode*)>;
ExprNode* SubstituteListedSymbols(const ExprNode* list, const std::vector<Symbol*>& symbols,
                                  const std::vector<ExprNode*>& values, const DefinitionFold* fold = nullptr);
