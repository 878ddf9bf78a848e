#pragma once
// Finding the Symbol a typed name denotes: suffixes ('>' vectors, ">>" dyadics, ">>>"
// triadics, apostrophes for derivatives), numbered z variables, the built-in names, basis
// vectors such as Ax>, and the automatic quantity names of objects.
#include "interpreter/symbols/symbol.h"

// The Symbol the name denotes, or null. With create, vector, dyadic, triadic and matrix
// names that are not found are created. The name is not changed.
Symbol* FindSymbol(const char* name, bool create = false, bool matchImaginary = false);
// FindSymbol with the name-case setting ON for the call when exactCase is asked.
Symbol* FindSymbolWithCaseOption(const char* name, bool create, bool exactCase);
// A vector name without its '>': an automatic quantity (with an underscore), a frame name
// followed by a basis subscript (without one), else the vector tree.
Symbol* FindVectorSymbol(const char* nameWithoutSuffix, bool create);
// An automatic rotation-matrix name A_B whose frames both exist, else the matrix tree.
Symbol* FindMatrixSymbol(const char* name, bool create);
// The unit vector of the frame or body named frameName for a basis-subscript character,
// else null.
Symbol* FindBasisVector(const char* frameName, char subscript);
// The same for a text of a frame name, a subscript and '>' (more than two characters).
Symbol* FindBasisVectorByName(const char* text);
bool IsImaginaryUnitName(const char* text);
Symbol* FindIndependentVariableByName(const char* text);
// tInitial, tFinal, tStep (also "integStp" and the older "integStep"), absError (older
// "absErr") and relError (older "relErr") by their current names.
Symbol* FindBuiltinConstantByName(const char* text);
// The Symbol FindSymbol finds, only when its input role is not 0.
Symbol* FindInputQuantity(const char* text);
// The Symbol found by name when it has a variable role and its derivative Symbol exists.
Symbol* FindVariableHavingDerivative(const char* name);
