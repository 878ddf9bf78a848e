#pragma once
// Handlers of statements whose commands later parts of the program bring. The statement
// dispatcher routes to these names; until each lands, it reports with message 965 that its
// command is not available yet and fails (0). Those that only claim some statements give
// 255 for the others, as the real handler will, so those go on down the dispatch chain.
#include <cstdint>

// Message 965 with the command word; 0.
uint8_t ReportCommandNotAvailable(const char* command);

// Help: on a topic, or the general help when the topic is null; help on an operator word.
uint8_t ExecuteHelpCommand(const char* topic);
uint8_t ExecuteOperatorHelp(const char* operatorWord);

// Session commands. Save with its file name (255 when the argument cannot be a file name).
uint8_t ExecuteSaveCommand(char* arguments, bool print, bool ask);
// List of the recorded input lines of a range (null: all of them).
bool ExecuteListCommand(const char* range);
// Clear: restart the program, from a command number when one is given.
uint8_t RestartProgram(const char* keyword, const char* number);
bool ShowEnvironmentVariable(const char* name);
uint8_t ExecuteSetUnitSystem(const char* keyword, char* arguments, char* terminator);
// The one-word listings (objects, Input, Output, units): 255 for a word that is none.
uint8_t ExecuteListingCommand(const char* word);

// Function-style statements: the name and the argument text after its '(' (the closing ')'
// included). 255 when the statement is not of that form.
uint8_t ExecuteStatementCommand(const char* name, char* arguments);
uint8_t ExecuteSimplifyStatement(const char* name, char* arguments);
uint8_t ExecuteMacroCommand(const char* name, char* arguments);
