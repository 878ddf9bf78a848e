#pragma once
// Declarations: the keyword commands that create constants, variables, specified
// quantities, points, particles, frames, bodies and Systems, and the renaming of the
// imaginary unit and of the independent variable.
#include <cstdint>

#include "interpreter/symbols/symbol.h"

// A declaration keyword with its list of names: 1 all declared, 253 some before a failure,
// 0 none; 255 when the keyword is not a declaration.
uint8_t DeclareByKeyword(const char* keyword, char* list);
// The one-argument commands Imaginary and IndependentVariable: 1 done, 0 after a message.
uint8_t SetImaginaryUnitName(const char* keyword, const char* name);
uint8_t DeclareIndependentVariable(const char* keyword, const char* name);
// The list of names AutoZee must not replace (a matrix Symbol), or null while there is none.
Symbol* GetZeeNotSymbol();
