#pragma once
// The Symbol record: every named object of the language that carries a value.
#include <cstdint>

#include "symbolic/expr_node.h"

struct PartialDerivativeRecord;

// Kind letters. The scalar letters run from '0' to 'M' and their order is meaningful:
// a higher letter means a more time-dependent value. 'N' to 'X' are vector-valued.
enum SymbolKind : char {
  kKindImaginary = '0',
  kKindBoolean = '1',
  kKindMassConstant = '3',       // constant made implicitly by a mass or inertia statement
  kKindConstant = '4',
  kKindEmptyMatrix = '5',        // the "[]" placeholder
  kKindAssignedNumeric = '6',    // assigned scalar of numbers and constants only
  kKindIndependent = '7',
  kKindAssignedTime = '8',
  kKindSpecified = ':',
  kKindAssignedSpecified = ';',
  kKindSpecifiedDt = '<',
  kKindAssignedSpecifiedDt = '=',
  kKindSpecifiedDt2 = '>',
  kKindAssignedSpecifiedDt2 = '?',
  kKindVariable = '@',
  kKindAssignedVariable = 'A',
  kKindSpeedFromConstant = 'B',
  kKindSpeedFromSpecified = 'C',
  kKindSpeedFromVariable = 'D',
  kKindAssignedSpeed = 'E',
  kKindVariableDt = 'F',
  kKindAssignedVariableDt = 'G',
  kKindSpeedDtFromSpecified = 'H',
  kKindSpeedDtFromVariable = 'I',
  kKindAssignedOther = 'J',
  kKindVariableDt2 = 'K',
  kKindAssignedVariableDt2 = 'L',
  kKindUnassignedScalar = 'M',
  kKindUnitVector = 'N',
  kKindPosition = 'O',
  kKindAngularVelocity = 'P',
  kKindVelocity = 'Q',
  kKindAngularAcceleration = 'R',
  kKindAcceleration = 'S',
  kKindForce = 'T',
  kKindForceBetween = 'U',
  kKindTorque = 'V',
  kKindTorqueBetween = 'W',
  kKindVector = 'X',
  kKindInertiaDyadic = 'Y',
  kKindDyadic = 'Z',
  kKindTriadic = '[',
  kKindMatrix = '^',
};

struct Symbol {
  // Kinds '/' to ']': head of the persistent value expression (null when none).
  // Kind '^': row-major array of rows x cols cell expressions (each persistent or null).
  union {
    ExprNode* expr;
    ExprNode** cells;
  } value;
  const char* name;       // SaveString copy; a unit vector holds its frame's name
  char kind;              // SymbolKind letter
  char valueClass;        // cached highest kind letter of the value; 0 not computed
  int32_t signAttribute;  // 0 none, 1 declared "+", 2 declared "-"
  uint8_t encode;         // declared by ConstantEncode or SpecifiedEncode
  // 1 while the Symbol holds the value AutoZee made it for; any other store clears it.
  uint8_t zeeMadeValue;
  uint32_t rows;          // matrix rows; 'N': axis index; z variables: their number
  uint32_t cols;          // matrix columns; otherwise the differentiation recursion guard
  double numericValue;    // kNoValueMarker when none
  PartialDerivativeRecord* partials;  // first record of its chain of stored partial derivatives
  // One bit per variable of those records (by a hash of its address, so bits are shared): a
  // clear bit says the chain holds no record of the variable without reading the store.
  uint64_t partialVariables;
  ExprNode derivativeCache[3];
  uint8_t derivativeCacheValid;
  Symbol* left;
  Symbol* right;
  int32_t codeGenClass;
  int32_t numericState;     // 0 not evaluated, 1 fixed for the run, 2 varies
  int32_t dependenceState;  // 0 not searched, 1 independent, 2 dependent, 3 in progress
  const char* inputValueText;
  const char* unitsText;
  uint8_t warnedOnce;
  // The case-folded hash of the name, for the expression keys of the simplifier; it belongs
  // to the name text at foldedNameHashOf (a name is a saved text that never changes).
  const char* foldedNameHashOf;
  uint64_t foldedNameHash;
};

// Resets every field of a Symbol (numeric value to kNoValueMarker, the rest to zero).
void ResetSymbol(Symbol& symbol);
// Appends a Symbol to the SymbolPool and resets it.
Symbol* AllocateSymbol();
// AllocateSymbol, then the kind and the name pointer as given (no copy, no tree).
Symbol* NewSymbol(char kind, const char* name);

// A Symbol for one command, in the TemporaryByteArena, reset; it dies at the next command.
Symbol* NewSymbolRecord();
// For Symbols outside the pool (statics and stack placeholders): reset, then the kind.
void ConstructSymbol(Symbol& symbol, char kind);
inline void ConstructDefaultSymbol(Symbol& symbol) { ConstructSymbol(symbol, 0); }
void DestroySymbol(Symbol& symbol);

// The value expression for kinds '/' to ']', else null (matrices keep cells instead).
ExprNode* GetSymbolValue(const Symbol& symbol);
inline bool SymbolHasValue(const Symbol& symbol) { return GetSymbolValue(symbol) != nullptr; }

// The two text slots keep session copies (SaveString) of what they are given: a text typed
// at a prompt or cut from a command lives in per-command memory and must not be kept by
// pointer. Null clears the slot.
void SetSymbolUnitsText(Symbol& symbol, const char* text);
void SetSymbolInputValueText(Symbol& symbol, const char* text);
