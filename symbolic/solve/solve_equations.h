#pragma once
// The Solve family: sets of equations solved for listed unknowns, symbolically when they
// are linear in the unknowns (coefficient matrix and right side, independent blocks first,
// inverse from cofactors or Gaussian elimination), numerically otherwise.
#include <cstdint>

#include "interpreter/symbols/symbol.h"

// Mode 1 refuses, mode 2 warns: the equations must be a row or column of scalars (063),
// zero equations are named (059), the counts must agree (064/065, or 066/067 as
// warnings), and with confirm every unknown that has a value must be confirmed. True when
// the set may be solved.
bool CheckEquationCount(const Symbol& equations, const char* command, const Symbol* unknowns, bool confirm,
                        uint32_t unknownCount, int mode);

// A (m x n) of the coefficients of the unknowns and, through rightSide, b (m x 1) with
// A x = b. With substitute, a name whose value involves an unknown is first written out in
// each equation (e = a*b^2 makes e - 2 an equation in a). With limitRows only the first n
// equations are used when there are at least n. Null after a message; *nonlinear (when
// given) is set instead of message 230 when an equation is not linear in an unknown. An
// unknown that no equation involves is refused (778) unless free unknowns are allowed (a
// least-squares solution of least norm gives it 0).
Symbol* ExtractLinearCoefficients(const Symbol& equations, const Symbol& unknowns, bool substitute, char zeeHint,
                                  bool cleanRight, Symbol** rightSide, bool limitRows, bool* nonlinear,
                                  bool freeUnknowns = false);
// The same with the unknowns' own values taken away during the call.
Symbol* ExtractLinearCoefficientsKeepingValues(const Symbol& equations, const Symbol& unknowns, bool substitute,
                                               char zeeHint, bool cleanRight, Symbol** rightSide, bool limitRows,
                                               bool* nonlinear, bool freeUnknowns = false);

// The solutions of A x = b as a column (one per unknown, in the unknowns' order), or null.
// Independent blocks of equations are solved first and their solutions used in the rest.
Symbol* SolveLinearSystem(Symbol& a, Symbol& b, const Symbol& unknowns, int method, char zeeHint);

struct SolveRequest {
  const char* command = "Solve";
  int method = 0;
  char zeeHint = 0;
  bool assign = false;       // the solutions become the unknowns' values (shown)
  bool derivatives = false;  // the unknowns' time derivatives are solved as well
  const char* dtName = nullptr;  // "SolveDt" for the statement forms (the advice of 299)
  bool setInput = false;     // numeric from the Input values; the solutions become Input values
  bool statement = false;
  bool symbolicFirst = true;
  bool substitute = true;    // names whose values involve an unknown are written out first
  double relativeError = 0.0;  // 0: relError's Input value
};
// Equations (a column of expressions meaning = 0) solved for the unknowns (a list matrix).
// With assign the result is the unknown list, else the column of solutions. With derivatives
// (and a derivative Symbol for every unknown) the derivatives are solved next from
// A x' = b' - A' x and assigned. Null after a message.
Symbol* SolveEquations(const Symbol& equations, const Symbol& unknowns, const SolveRequest& request);

// The equations solved by the Newton solver from the guesses (a column of numbers in the
// unit system, with the unit factors and units texts they were typed in), or from the
// unknowns' Input values when none are given.
Symbol* SolveNumerically(const Symbol& equations, const Symbol& unknowns, const SolveRequest& request,
                         const Symbol* guesses, const Symbol* factors, const char* const* units);

// The flags the Solve words give the front end.
struct SolveCommandFlags {
  bool assign = false;       // Solve or SolveDt as a statement
  bool derivatives = false;  // SolveDt, SolveDtSetDt and the SolveSetInputDt words
  const char* dtName = nullptr;  // "SolveDt" in the statement form
  bool setInput = false;     // the SolveSetInput words
  bool statement = false;
};

// The front end of the statement and function forms: arguments is the NUL-separated list
// (cut in place): the equations, an optional method word, then the unknowns. Null after a
// message.
Symbol* SolveSetInputCommand(const char* name, char* arguments, unsigned count, const SolveCommandFlags& flags);

// Message 859 (command), the names of the list that have a derivative Symbol, message 860,
// the names that have none, a newline.
void ListSymbolsByDerivative(const char* command, const Symbol& list);

// The user's matrix named Zero (names compared as the matrix tree compares them), or null.
Symbol* FindZeroMatrix();
// The stored spelling of that matrix's name, or "Zero" when there is none.
const char* GetZeroMatrixName();
