#pragma once
// The quadratic-root statements: SolveQuadraticPositiveRoot(equation, x) and its negative,
// plural and Dt forms assign a root of a quadratic equation to x (and, for the Dt forms, the
// matching time derivative to x').
#include <cstdint>

bool IsQuadraticRootStatementName(const char* name);
// Two arguments, an equation and an existing symbol (else 187 with the name, or 180 with the
// second argument and the name). 1 done; 253 when x was assigned but x' could not be solved
// for; 0 after a message (300 for a Dt form of a symbol without derivative symbol).
uint8_t ExecuteSolveQuadraticRootDt(const char* name, unsigned count, const char* equation, const char* symbolName);
