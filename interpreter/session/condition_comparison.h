#pragma once
// One comparison of an IF condition in a command file: both sides must be plain expressions
// (the statement syntax check gives 1 for each), are evaluated as expressions, and the
// relation between them is decided by the relation test of the expression engine.
#include <cstdint>

// Relation codes of the comparison operators.
inline constexpr uint8_t kRelationNotEqual = 1;        // "!="
inline constexpr uint8_t kRelationEqual = 2;           // "=="
inline constexpr uint8_t kRelationLess = 3;            // "<"
inline constexpr uint8_t kRelationLessOrEqual = 4;     // "<="
inline constexpr uint8_t kRelationGreaterOrEqual = 5;  // " >="
inline constexpr uint8_t kRelationGreater = 6;         // " >"

inline constexpr int kComparisonFalse = 0;
inline constexpr int kComparisonTrue = 1;
inline constexpr int kComparisonUndecided = 2;
inline constexpr int kComparisonFailed = -1;  // a side is no valid expression (a message said why)

// left and right are the two sides without surrounding blanks; they may be cut in place.
// The node arena is left as it was.
int TestConditionComparison(char* left, char* right, uint8_t relationCode);
