#pragma once
// Whether a name is declared by the C library headers a generated C or C++ program includes.
#include <string_view>

bool IsCLibraryName(std::string_view name);
