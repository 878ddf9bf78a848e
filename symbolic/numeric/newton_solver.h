#pragma once
// Numeric solution of nonlinear equations: a damped Newton-Raphson iteration with a
// bracketing line search, the tolerance check of a run that stopped short, and the listing
// of the last values. It is the numeric branch of the Solve family's time-derivative driver.
#include <cstdint>

struct Symbol;

// With this tolerance mode, residuals within the relative tolerance are accepted without
// asking.
inline constexpr int kAcceptWithinRelativeTolerance = 9;

// Solves residuals(x) = 0 for the solution variables (a column of Symbol references) from
// the initial guesses, with the Jacobian (rows: residuals, columns: solution variables) given
// as expressions. unitFactors (number nodes, one per solution variable) and unitTexts (may
// be null) only serve the listing of the last values after a failure. The relative tolerance
// serves the check of a run that did not reach the absolute tolerance (absError's Input
// value, 1.0E-09 by default). Returns a per-command column of number nodes, or null after a
// message; the solution variables are not assigned.
Symbol* SolveNonlinearNumerically(const Symbol& jacobian, const Symbol& residuals, const Symbol& variables,
                                  const Symbol& initialGuesses, const Symbol* unitFactors,
                                  const char* const* unitTexts, bool report, int toleranceMode,
                                  double relativeTolerance);

// Message 755, one line per solution variable with its value divided by its unit factor (in
// the units of its text; a missing or zero factor counts as 1), then message 712.
void ListUnknownValues(const Symbol& variables, const double* values, const Symbol* unitFactors,
                       const char* const* unitTexts);
