#pragma once
// The one dispatcher of the built-in functions that transform expressions, with its lifting
// to matrices: cell by cell when one operand is a matrix, in the pattern of a matrix product
// when both are.
#include <cstdint>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

struct FrameObject;

enum class BuiltinOperation : uint8_t {
  kCoefficient = 97,             // other: the Symbol
  kCoefficientOrPartial = 98,    // unit vector: as 97; other Symbols: simplified partial derivative
  kCross = 99,                   // other: the second vector
  kDot = 100,
  kFirstDerivative = 101,        // other: the Symbol, or null for time (in frame)
  kSecondDerivative = 102,
  kThirdDerivative = 103,
  kExpand = 104,                 // powers low..high; symbols: only sums involving them
  kExpandDeep = 105,             // the same after substituting values that involve the symbols
  kExpress = 106,                // the vector in frame's unit vectors
  kFactor = 107,                 // other: the factor
  kFactorLinear = 108,           // symbols
  kFactorLinearDeep = 109,
  kFactorQuadratic = 110,
  kFactorQuadraticDeep = 111,
  kTermsWithSymbols = 112,       // low: 'D' or 'I' for the zeed form
  kExclude = 113,                // symbols
  kSubstituteInvolving = 114,    // symbols: substitution mode 3
  kSubstituteZee = 115,          // substitution mode 5
  kSubstituteVariables = 116,    // symbols: substitution mode 4
  kZeeConstants = 117,
  kDependsOn = 118,              // other: the Symbol; true or false
};

// list and other are read (not consumed); symbols is a matrix of Symbol references or null.
// name is the built-in's name for the messages. The result comes from the node arena; null
// after a message (181 for wrong operands or code).
ExprNode* ApplyBuiltinOperation(const ExprNode* list, const char* name, BuiltinOperation code, const ExprNode* other,
                                const Symbol* symbols, FrameObject* frame, long low, long high);
// The operation applied to each cell of the matrix list, with other in every cell; 506 (row,
// column) or 505 (index) names a failed cell.
ExprNode* ApplyBuiltinOperationToCells(const ExprNode* list, const char* name, BuiltinOperation code,
                                       const ExprNode* other, const Symbol* symbols, FrameObject* frame, long low,
                                       long high);
// Cell (i, j) is the sum over k of the operation on A(i, k) and B(k, j); 259 when the sizes do
// not fit, 502 (i, k, j) for a failed cell.
ExprNode* ApplyBuiltinOperationAsProduct(const char* name, BuiltinOperation code, const Symbol& a, const Symbol& b,
                                         const Symbol* symbols, FrameObject* frame, long low, long high);
