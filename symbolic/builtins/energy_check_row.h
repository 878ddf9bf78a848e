#pragma once
// NiCheck(SigmaR, members ...) of the older dialect: the energy-check term of the members.
#include "symbolic/builtins/builtin_call.h"

// Outside the older dialect the word is refused with its replacement; in it, the
// energy-check term of the System of the names after SigmaR (the whole System without any).
CallResult HandleNiCheckSigmaR(BuiltinCall& call);
