#pragma once
// The statements that belong to the Code command family by their first word.

// The text begins with ODE, Algebra or Algebraic (each with a plural s allowed) or
// Nonlinear, directly followed by '('.
bool IsCodeFamilyCall(const char* text);
