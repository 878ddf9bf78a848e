#pragma once
// One token of an expression. Expressions are singly linked lists of these nodes in
// written order (terms between plus tokens, factors between times tokens).
#include <cstdint>
#include <limits>

struct Symbol;

// Node kind codes. Codes 48 ('0') to 94 ('^') are Symbol references whose code is the
// referred Symbol's kind letter at the time the node was made; '/' (47) is a number.
// The kinds share one byte with those letters, so they are plain constants.
enum ExprNodeKind : uint8_t {
  kNodePoint = 1,
  kNodeParticle = 2,
  kNodeFrame = 3,
  kNodeBody = 4,
  kNodeSystem = 5,
  kNodeOpen = 10,
  kNodeClose = 11,
  kNodePlus = 12,
  kNodeTimes = 13,
  kNodeDivide = 14,  // only between scanning and ConvertDivisionToPowers
  kNodePower = 15,
  kNodeNoOperator = 16,  // not a node: "no operator outside groups"
  kNodeFunctionFirst = 17,
  kNodeFunctionLast = 45,
  kNodeNumber = '/',
  kNodeSymbolFirst = '0',
  kNodeMatrix = '^',
  kNodeSymbolLast = '^',
};

// Function node codes (each function node is followed by its argument group).
enum FunctionCode : uint8_t {
  kFnCeil = 17,
  kFnFloor = 18,
  kFnInt = 19,
  kFnRound = 20,
  kFnSign = 21,
  kFnSign0IsPositive1 = 22,
  kFnSign0IsNegative1 = 23,
  kFnSignDerivative = 24,
  kFnIsNegative = 25,
  kFnIsNegativeOr0 = 26,
  kFnIsPositiveOr0 = 27,
  kFnIsPositive = 28,
  // Inside the group of atan2 only: the term kFnSecondArgument ( x ) holds the second
  // argument, the other terms of the group are the first (see atan2_node.h).
  kFnSecondArgument = 29,
  // 30 is assigned to no function.
  kFnFactorial = 31,
  kFnAbs = 32,
  kFnSin = 33,
  kFnCos = 34,
  kFnTan = 35,
  kFnExp = 36,
  kFnAsin = 37,
  kFnAcos = 38,
  kFnAtan = 39,
  kFnAtan2 = 40,
  kFnLog = 41,
  kFnLog10 = 42,
  kFnSinh = 43,
  kFnCosh = 44,
  kFnTanh = 45,
};

struct ExprNode {
  ExprNode* next;
  union {
    double number;    // kind '/'
    void* referent;   // Symbol (kinds '0'..'^') or object record (kinds 1..5)
    // Kinds "(" and ")": the matching parenthesis, or null when it is not known yet, so
    // that a group is skipped without walking it. A link that is set is always right
    // (symbolic/expr/paren_links.h).
    ExprNode* partner;
  } value;
  uint8_t kind;

  double Number() const { return value.number; }
  Symbol* GetSymbol() const { return static_cast<Symbol*>(value.referent); }
};

inline bool IsFunctionNodeKind(uint8_t kind) {
  return kind >= kNodeFunctionFirst && kind <= kNodeFunctionLast;
}
inline bool IsObjectNodeKind(uint8_t kind) { return kind >= kNodePoint && kind <= kNodeSystem; }
inline bool IsSymbolNodeKind(uint8_t kind) {
  return IsObjectNodeKind(kind) || (kind >= kNodeSymbolFirst && kind <= kNodeSymbolLast);
}

// A symbolic value: the first node of its list (null means no result).
using InfixExpression = ExprNode*;

// No-value markers: sentinel doubles kept in a Symbol's numeric value or returned by
// numeric evaluation. They are compared for equality.
inline constexpr double kNoValueMarker = 9.5555555555555e+305;
// Not a number: infinity, which no typed or computed value is ever kept as (the readers refuse
// "inf" and an overflow becomes this marker), so a user's 9.9999999999e305 stays a number.
inline constexpr double kNotANumberMarker = std::numeric_limits<double>::infinity();
inline constexpr double kEvaluationInProgressMarker = 9.4444444444444e305;
inline constexpr double kNoInputValueMarker = 9.8888888888e305;

// Expression types: scalar, vector, dyadic, triadic, matrix.
enum ExpressionType : char {
  kTypeScalar = 'M',
  kTypeVector = 'X',
  kTypeDyadic = 'Z',
  kTypeTriadic = '[',
  kTypeMatrix = '^',
};
