// Function files: "<name>.r" read as a function-file input, its first expression line
// scanned with the call's arguments substituted.
#include "symbolic/builtins/function_files.h"

#include <cstdio>
#include <string>

#include "interpreter/commands/nesting_depth.h"
#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/program_files.h"
#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/dispatch/execute_statement.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/platform/files.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/run_file_reader.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/builtins/builtin_call.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/scanner/expression_text.h"

namespace {

class FileCloser {
 public:
  explicit FileCloser(std::FILE* file) : file_(file) {}
  ~FileCloser() { std::fclose(file_); }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  std::FILE* file_;
};

bool IsEchoLine(const char* line) { return CompareNoCaseN(line, "Echo(", 5) == 0; }

// The first expression line of the open file, scanned; Echo lines before it are run.
ExprNode* ReadFunctionValue(std::FILE* file, const char* arguments, unsigned count) {
  char buffer[kCommandLineSize];
  std::string heapCommand;
  long stopOffset = 0;
  const char* noArguments = "";
  for (;;) {
    char* command = ReadRunFileCommand(buffer, file, count, count ? arguments : noArguments, &stopOffset,
                                       &heapCommand);
    if (!command) return nullptr;
    if (IsBlockBeginsCommand(command) || !*command) continue;
    if (IsEchoLine(command)) {
      ExecuteEchoStatement(command);
      continue;
    }
    if (CheckCommandSyntax(command) == kSyntaxError) return nullptr;
    return ParseExpression(command, nullptr, nullptr);
  }
}

std::string FunctionFileName(const char* name) {
  const bool spline = RecogniseKeyword(kSplineWords, name) != nullptr;
  return std::string(spline ? kSpline : name) + ".r";
}

}  // namespace

ExprNode* EvaluateSpline(const char* name, const char* arguments, unsigned count, bool* found) {
  const std::string fileName = FunctionFileName(name);
  std::FILE* file = OpenProgramFileForReading(fileName.c_str(), false, true);
  *found = file != nullptr;
  if (!file) {
    // A folder where the file was looked for first: said as such, not as a missing file.
    if (IsFolder(fileName.c_str())) {
      PrintMessage("932", {fileName.c_str(), "function file"});
      *found = true;
    }
    return nullptr;
  }
  const FileCloser closer(file);
  // A file that calls itself, directly or through others, stops at the nesting limit.
  const NestingDepthGuard depth(fileName.c_str());
  if (!depth.Entered()) return nullptr;
  const ScopedValue<InputMode> mode(GetLoopState().inputMode, InputMode::kFunctionFile);
  return ReadFunctionValue(file, arguments, count);
}

namespace {

void ReportMissingFunctionFile(const char* name) {
  PrintLiteralMessage("\\nUnable to open the file ");
  const std::string rest = FunctionFileName(name) + "\nFile may be missing or read-protected.\n";
  for (const char c : rest) PutConsoleChar(c);
}

}  // namespace

ExprNode* CallFunctionFileOrReport(const char* name, const char* arguments, unsigned count) {
  bool found = false;
  ExprNode* value = EvaluateSpline(name, arguments, count, &found);
  if (!found) ReportMissingFunctionFile(name);
  return value;
}

CallResult HandleFunctionFile(BuiltinCall& call) {
  bool found = false;
  ExprNode* value = EvaluateSpline(call.name, call.Arg(0), call.count, &found);
  // Inside another function file only the outermost call adds its 077, so that a file that
  // runs into the nesting limit does not print one line per level.
  if (found) return value || CurrentNestingDepth() == 0 ? Done(value) : Refused();
  Symbol* matrix = call.count == 1 || call.count == 2 ? FindMatrixSymbol(call.name, false) : nullptr;
  if (matrix) {
    // M(2) written for M[2]: the hint, then the element anyway.
    const bool line = matrix->rows == 1 || matrix->cols == 1;
    if (line) {
      const std::string last = std::to_string(uint64_t{matrix->rows} * matrix->cols - 1);
      PrintMessage("248", {call.name, last.c_str()});
    } else {
      const std::string row = std::to_string(matrix->rows - 1);
      const std::string col = std::to_string(matrix->cols - 1);
      PrintMessage("249", {call.name, row.c_str(), col.c_str()});
    }
    return Done(EvaluateElementReference(call.name, call.args, call.count));
  }
  // The Spline words are calls of the user's Spline.r: without it, the file is what is missing.
  if (RecogniseKeyword(kSplineWords, call.name)) {
    ReportMissingFunctionFile(call.name);
    return Failed();
  }
  // A word of the language written as a call is no file name to look for: say what it is.
  if (!ReportWordCalledAsFunction(call.name)) PrintMessage("190", {call.name});
  return Failed();
}
