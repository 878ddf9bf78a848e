#pragma once
// Stand-in for method statements on objects until the object methods land.
#include <cstdint>

// Method statements on objects (the object name, the method and the text inside the
// parentheses): the method-call evaluator run for its effect: 1 when it yields a value, else 0.
uint8_t EvaluateMethodCallStatement(const char* object, const char* method, char* arguments);
