/*
 * Prints message 965 naming the command and returns PrintMessage's result.
 */
#include "interpreter/dispatch/not_available.h"

#include "interpreter/messages/print_message.h"

uint8_t ReportCommandNotAvailable(const char* command) { return PrintMessage("965", {command}); }
