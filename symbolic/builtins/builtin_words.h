#pragma once
// Canonical literals of the built-in functions and option words that no other header
// defines. Each word is defined exactly once; recognisers return these pointers and callers
// compare them by address.

inline constexpr char kLogWord[] = "log";
