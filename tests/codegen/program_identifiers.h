#pragma once
// What the tests read out of a generated program: the identifiers of its own text, for the
// tests that give quantities those very names, and every number of an output file.
#include <set>
#include <string>
#include <vector>

enum class ProgramSyntax { kC, kFortran, kMatlab };

// The identifiers of a program, its comments, string literals and the support sources copied
// into it left out (their names are their own functions' business).
std::set<std::string> ProgramIdentifiers(std::string text, ProgramSyntax syntax);
// Every number of every line of a file but its first (the file's own name), in order.
std::vector<double> NumbersAfterFirstLine(const std::string& text);
