#pragma once
// The five base dimensions of a units text and the tests on their exponents. Every units
// text converts to a factor into the active unit system plus one exponent per dimension.
#include <array>
#include <cstddef>

enum UnitDimension : size_t {
  kMassDimension = 0,
  kLengthDimension = 1,
  kTimeDimension = 2,
  kAngleDimension = 3,
  kChargeDimension = 4,
};
inline constexpr size_t kUnitDimensionCount = 5;

// Exponents of mass, length, time, angle and charge, in that order.
using UnitExponents = std::array<double, kUnitDimensionCount>;
// Per dimension: some unit of that dimension needed a conversion (a factor other than 1).
using UnitConversionMarks = std::array<bool, kUnitDimensionCount>;

// Every exponent pair differs by at most the tolerance.
bool SameDimensions(const UnitExponents& a, const UnitExponents& b, double tolerance);
// Any of the five marks.
bool HasNonZeroBaseExponent(const UnitConversionMarks& marks);
// Any of mass, length and time.
bool HasMassLengthOrTimeExponent(const UnitConversionMarks& marks);
