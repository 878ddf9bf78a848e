#pragma once
// Numeric trigonometric functions whose name carries the degree unit (sindeg, acosdegrees,
// atan2degs, ...): angles given to sin, cos and tan are in degrees, angles returned by the
// inverse functions are given in degrees.
#include <cstdint>
#include <string_view>

#include "symbolic/expr_node.h"

// The index 1 (cos), 2 (sin), 3 (tan), 4 (acos), 5 (asin), 6 (atan) or 7 (atan2) of the
// first name that the word begins with, followed by a name of the degree unit; else 0.
int GetTrigFunctionWithAngleUnit(const char* word);
// The function-node code of an index (atan2: 40), 0 for any other index.
uint8_t GetTrigFunctionNodeCode(int index);
// False when the name is no such function; otherwise true, with a number node in *result
// or null after a message (187, 732, 180 or 181).
bool EvaluateTrigWithAngleUnit(const char* name, const char* first, const char* second, unsigned count,
                               ExprNode** result);
// Whether the expression text calls one of these functions (a name followed by "(").
bool TextCallsTrigWithAngleUnit(std::string_view text);
