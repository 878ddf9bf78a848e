#pragma once
// Function-style statements: a name with a parenthesised argument list standing alone on its
// line, offered to these forms before it is evaluated as an expression. Each takes the name
// and the argument text after its '(' (the closing ')' included) and returns a statement
// result code, 255 when the statement is not its form.
#include <cstdint>

// Animate, SetAutoTaylorSeries, Constrain, Eig, the older force words, gravity, Kane,
// SetDt/SetNoDt, SetWorkODE, the older rotation words, the Solve family, the quadratic
// roots, the unit-system words and the generalized-variable Set words.
uint8_t ExecuteStatementCommand(const char* name, char* arguments);
// Express, Expand, Explicit, Factor, the Zee words, FactorLinear, FactorQuadratic: the
// built-in function of that name with one setting switched off, its result stored back into
// the first argument when that names a stored symbol or a matrix element.
uint8_t ExecuteSimplifyStatement(const char* name, char* arguments);
// The older kinematics words rewritten into current statements, else the macro file
// "<name>.a" run with the arguments.
uint8_t ExecuteMacroCommand(const char* name, char* arguments);
// A1PT, A2PTS, V1PT, V2PTS, ALF2BODY, PARAXES as current statements; 255 for other names.
// While the rewritten statement runs, the internal-translation flag holds the statement as
// the user typed it: an older word met inside prints no notice of its own, and when the
// rewritten statement fails, message 077 names what the user typed.
uint8_t TranslateLegacyKinematicsCommand(const char* name, char* arguments);

// The SetAutoTaylorSeries(order, variables ...) and SetAutoLinearize(variables ...) statements.
uint8_t ExecuteSetAutoTaylorSeries(const char* name, bool linearize, char* items, unsigned count);

// Set when an Animate statement has succeeded; the Code command reads it.
bool IsAnimateRequested();
// The Output requests that Animate made are gone (ClearOutput).
void ForgetAnimateRequest();
// Forgets it (a fresh session, tests).
void ResetStatementCommandState();
