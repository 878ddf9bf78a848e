/*
 * Compares two IF-condition sides only when each is a plain decimal number, converting both with
 * strtod and applying the relation code.
 */
#include "interpreter/session/condition_comparison_standin.h"

#include <cstdlib>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign, digits with at most one '.', and an optional exponent.
bool IsPlainDecimal(const char* text) {
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  bool digits = false;
  while (IsDigit(*p)) ++p, digits = true;
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) ++p, digits = true;
  }
  if (!digits) return false;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    if (!IsDigit(*p)) return false;
    while (IsDigit(*p)) ++p;
  }
  return *p == '\0';
}

}  // namespace

int TestConditionComparison(char* left, char* right, uint8_t relationCode) {
  // If either side is not plain decimal the result is -1; undecided never comes out here.
  if (!IsPlainDecimal(left) || !IsPlainDecimal(right)) return kComparisonFailed;
  const double a = std::strtod(left, nullptr);
  const double b = std::strtod(right, nullptr);
  bool holds = false;
  switch (relationCode) {
    case kRelationNotEqual: holds = a != b; break;
    case kRelationEqual: holds = a == b; break;
    case kRelationLess: holds = a < b; break;
    case kRelationLessOrEqual: holds = a <= b; break;
    case kRelationGreaterOrEqual: holds = a >= b; break;
    case kRelationGreater: holds = a > b; break;
    // An unknown relation code also fails.
    default: return kComparisonFailed;
  }
  return holds ? kComparisonTrue : kComparisonFalse;
}
