#pragma once
// Words that stand for units in units texts and in unit listings.

// Unit words of a units text: each stands for the active system's unit of one dimension.
inline constexpr char kGetMassUnit[] = "GetMassUnit";
inline constexpr char kGetLengthUnit[] = "GetLengthUnit";
inline constexpr char kGetTimeUnit[] = "GetTimeUnit";
inline constexpr char kGetAngleUnit[] = "GetAngleUnit";

// The fixed units of the two dimensions that no unit system chooses.
inline constexpr char kRadianUnitName[] = "radian";
inline constexpr char kCoulombUnitName[] = "Coulomb";

// Energy unit names of the energy check: the first whose factor in the system is 1.
inline constexpr char kJoulesUnitText[] = "Joules";
inline constexpr char kFootPoundUnitText[] = "ft*lbf";
