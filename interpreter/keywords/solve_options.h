#pragma once
// Method options of Solve and of the determinant and inverse built-ins.

struct SolveMethodOptions {
  bool hasRelError = false;
  double relError = 0.0;
  // "relError=" written with a value that was refused (and reported): no other argument.
  bool relErrorRefused = false;
};

// Solve method codes.
inline constexpr int kSolveExplicit = 1;
inline constexpr int kSolveImplicit = 2;
inline constexpr int kSolveGaussImplicit = 3;
inline constexpr int kSolveGaussExplicit = 4;
inline constexpr int kSolveMinorsImplicit = 5;
inline constexpr int kSolveMinorsExplicit = 6;
inline constexpr int kSolveSvd = 7;
inline constexpr int kSolveRelError = 9;

// Reads the method word of the current item of a NUL-separated list. A recognised word moves
// *item to the next item and lowers *itemsLeft; 0 when the item is no option. Unless quiet,
// the implicit forms are reported with message 883 and changed to their explicit forms. With
// options, "relError=" and a valid tolerance gives kSolveRelError and stores the number.
int ParseSolveMethodOption(const char* commandText, const char** item, unsigned* itemsLeft, bool quiet,
                           SolveMethodOptions* options);
// Message 883 for an implicit form, and its explicit code; any other code as it is.
int ReportExplicitMethod(const char* commandText, const char* word, int code);
// "Minor" or "Minors" 5, "Gauss" 3, else 0.
int ParseGaussOrMinorsOption(const char* w);

// "gnuplot" or "gnuplot.exe" give kGnuplot, "Chartix" kChartix.
const char* MatchPlotInterfaceWord(const char* w);
