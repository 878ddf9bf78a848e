#include "symbolic/builtins/builtin_recognisers.h"

const char* RecogniseBuiltinName(const char*) { return nullptr; }
