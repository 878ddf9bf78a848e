// Stand-ins for code generation, the ODE run and the output requests.
#include "interpreter/dispatch/code_commands_standin.h"

#include <string>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/dispatch/not_available.h"

namespace {

// The first word of a statement (up to a blank or '('), for the report.
std::string LeadingWord(const char* statement) {
  std::string word;
  for (const char* p = statement; *p && *p != ' ' && *p != '('; ++p) word += *p;
  return word;
}

}  // namespace

uint8_t CodeCommand(char* statement) {
  const std::string word = LeadingWord(statement);
  return ReportCommandNotAvailable(word.c_str());
}

uint8_t ClearOutputRange(const char* keyword, char*, uint8_t) { return ReportCommandNotAvailable(keyword); }

uint8_t ClearAllOutputRequests(uint8_t requestType) {
  return ReportCommandNotAvailable(requestType == 0 ? kClearOutputEncode
                                   : requestType == 2 ? kClearOutputPlot
                                                      : kClearOutput);
}

uint8_t AddOutputRequest(uint8_t requestType, char*) {
  return ReportCommandNotAvailable(requestType == 0 ? kOutputEncode : requestType == 2 ? kOutputPlot : kOutput);
}
