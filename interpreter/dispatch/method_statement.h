#pragma once
// Method statements on objects: P.SetMass(m), B.AddTorque(...), P.SetVelocity(N, ...).
#include <cstdint>

// The method-call evaluator run for its effect on the object name, the method and the text
// inside the parentheses (cut in place): 1 when it gives a value, else 0.
uint8_t EvaluateMethodCallStatement(const char* object, const char* method, char* arguments);
