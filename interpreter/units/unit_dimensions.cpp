/*
 * Compares exponent vectors within a tolerance, and tests conversion marks for any dimension or
 * for just the mass, length and time ones.
 */
#include "interpreter/units/unit_dimensions.h"

#include <cmath>

bool SameDimensions(const UnitExponents& a, const UnitExponents& b, double tolerance) {
  for (size_t d = 0; d < kUnitDimensionCount; ++d) {
    if (std::fabs(a[d] - b[d]) > tolerance) return false;
  }
  return true;
}

bool HasNonZeroBaseExponent(const UnitConversionMarks& marks) {
  for (bool mark : marks) {
    if (mark) return true;
  }
  return false;
}

bool HasMassLengthOrTimeExponent(const UnitConversionMarks& marks) {
  return marks[kMassDimension] || marks[kLengthDimension] || marks[kTimeDimension];
}
