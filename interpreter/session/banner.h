#pragma once
// The start-up banner: a box of block characters around the title and version lines,
// three hints and a rule.

inline constexpr char kProductName[] = "Kinetra";
inline constexpr char kProductTitleWord[] = "Dynamics";
inline constexpr unsigned kVersionMajor = 6;
inline constexpr unsigned kVersionMinor = 5;
inline constexpr char kBuildDate[] = "June 9, 2025";
inline constexpr unsigned kBannerWidth = 79;

// One line of the box (79 characters wide) and its newline: two border characters, the
// text centred, two border characters; null text gives a full border line.
void PrintBannerLine(const char* text);
void PrintBanner();
