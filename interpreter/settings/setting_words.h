#pragma once
// The shared setting words. Settings hold a pointer to one of these and are compared by
// identity, never by text.
inline constexpr char kOn[] = "ON";
inline constexpr char kOff[] = "OFF";
inline constexpr char kAuto[] = "AUTO";
inline constexpr char kAll[] = "ALL";
inline constexpr char kNone[] = "NONE";
inline constexpr char kGnuplot[] = "gnuplot";
inline constexpr char kChartix[] = "Chartix";
