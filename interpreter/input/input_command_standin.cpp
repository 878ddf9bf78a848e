// Stand-in until the Input values land: the commands are reported as not available yet.
#include "interpreter/input/input_command.h"

#include "interpreter/commands/command_keywords.h"
#include "interpreter/dispatch/later_commands_standin.h"
#include "interpreter/dispatch/statement_keywords.h"

uint8_t ExecuteInputCommand(char*) { return ReportCommandNotAvailable(kInput); }

uint8_t ExecuteClearInputCommand(char*) { return ReportCommandNotAvailable(kClearInput); }

uint8_t AssignUnits(char*) { return ReportCommandNotAvailable(kUnitsAssignment); }
