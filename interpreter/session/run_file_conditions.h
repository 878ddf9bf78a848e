#pragma once
// The condition of an IF or ELSEIF line: comparisons (==, !=, <, <=, " >=", " >"; the
// greater-than forms need a blank before '>', which otherwise marks a vector) joined by
// "&&" and "||", with parenthesised groups. "&&" binds tighter than "||": the condition is
// true when any of its "||" parts has all its "&&" comparisons true. Comparisons are
// decided left to right, and those whose outcome can no longer change the answer are not
// evaluated (a false comparison ends its own "&&" run, a true "||" part ends the whole).
// An undecided relation counts as false.
#include <string_view>

inline constexpr int kConditionFalse = 0;
inline constexpr int kConditionTrue = 1;
inline constexpr int kConditionInvalid = -1;

// The condition without its outer parentheses. kConditionInvalid when a part holds no
// comparison operator, an evaluated side fails or an evaluated relation cannot be decided;
// the caller reports it.
int EvaluateRunFileCondition(std::string_view condition);
