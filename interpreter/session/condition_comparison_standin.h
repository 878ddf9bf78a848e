#pragma once
// Stand-in for the comparison of an IF condition until expressions can be evaluated here.
// The real one checks that both sides are plain expressions (the statement syntax check
// gives 1), evaluates each (EvaluateExpressionText with full reports, the node-arena mark
// restored), and decides the relation with the relation test of the expression engine.
// This one compares two plain decimal numbers.
#include <cstdint>

// Relation codes of the comparison operators.
inline constexpr uint8_t kRelationNotEqual = 1;      // "!="
inline constexpr uint8_t kRelationEqual = 2;         // "=="
inline constexpr uint8_t kRelationLess = 3;          // "<"
inline constexpr uint8_t kRelationLessOrEqual = 4;   // "<="
inline constexpr uint8_t kRelationGreaterOrEqual = 5;  // " >="
inline constexpr uint8_t kRelationGreater = 6;       // " >"

inline constexpr int kComparisonFalse = 0;
inline constexpr int kComparisonTrue = 1;
inline constexpr int kComparisonUndecided = 2;
inline constexpr int kComparisonFailed = -1;  // a side is no valid expression

// left and right are the two sides without surrounding blanks; they may be cut in place.
int TestConditionComparison(char* left, char* right, uint8_t relationCode);
