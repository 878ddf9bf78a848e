#pragma once
// The routing table of keyword commands: the statements that begin with a command keyword,
// with their arguments or alone. Each handler is named by the command it carries out.
#include <cstdint>

// A keyword and its argument text, split at a blank (closeParen null: the declarations are
// tried first) or cut out of "keyword(arguments)" (closeParen where the ')' stood):
// declarations, then the Set commands, then the one-argument commands. 255 when none
// claims it.
uint8_t RouteKeywordArgumentsCommand(char* keyword, char* arguments, char* closeParen);
// The declarations, the Code command word, the older UNITS command (legacy defaults only)
// and the ODE/Algebraic/Nonlinear words followed by '(' (the whole statement goes to the
// Code command). keyword and arguments are the two halves of one statement cut at a blank.
uint8_t ExecuteDeclarationCommand(char* keyword, char* arguments);
// A keyword with an argument: Imaginary, IndependentVariable, Clear, Help, List, the
// ClearOutput words, GetEnvironment, Input, ClearInput, the Output words, Pause, Plot,
// Run/Load, Print, Save, SaveOverwrite, SetUnitSystem. 255 for anything else.
uint8_t ExecuteOneArgumentCommand(const char* keyword, char* argument, char* terminator);
// A keyword alone: Help (also on an operator), GetDefaults, Clear, List, GetMemory, the
// directory words, Pause, Plot, PlotTest, Quit/Exit, ExitQuit, Run/Load, Stop, the unit
// getters, the ClearOutput words, a command file name (.vx, .txt), the listings. 255 for
// anything else.
uint8_t ExecuteNoArgumentCommand(char* keyword);
// A statement that begins with a word of the language that nothing has claimed and that
// no symbol or object bears: a command word alone (187), with its argument joined to it by
// the line normaliser ("SetLineSpacing -1" arrives as "SetLineSpacing-1": the command then
// takes "-1" and says what it thinks of it), or with an argument its command did not take
// (180; 083 for Input); a function or function-style word followed by a blank and its
// arguments (687, the call in parentheses). 255 for any other statement, which is then
// evaluated as an expression.
uint8_t ExecuteStrayKeywordStatement(const char* statement);
