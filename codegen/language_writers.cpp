/*
 * Picks a code writer from the extension the user typed by looking it up in a fixed table, then
 * builds that writer on the stack and runs the shared GenerateCode driver on it, turning its
 * boolean result into a WriterRunResult. RunLanguageWriter switches on setup.writer. Numbers with
 * no case there, such as kWriterOdeRun, give kNotAvailable, which DescribeCodeWriter turns into
 * text for the user.
 */
#include "codegen/language_writers.h"

#include "codegen/languages/c_sfunction_syntax_writer.h"
#include "codegen/languages/c_syntax_writer.h"
#include "codegen/code_command.h"
#include "codegen/languages/cpp_syntax_writer.h"
#include "codegen/languages/fortran_syntax_writer.h"
#include "codegen/languages/matlab_syntax_writer.h"
#include "codegen/languages/msfunction_syntax_writer.h"
#include "interpreter/text/text_utils.h"

namespace {

// Builds the writer on this frame, runs the shared driver, destroys the writer on return.
template <class Writer>
WriterRunResult Run(const CodeWriterSetup& setup) {
  Writer writer(setup);
  return GenerateCode(writer) ? WriterRunResult::kDone : WriterRunResult::kFailed;
}

}  // namespace

bool ChooseCodeWriter(const char* typedExtension, CodeExtensionChoice* out) {
  static constexpr struct {
    const char* typed;
    CodeExtensionChoice choice;
  } kTable[] = {
      {"FOR", {kWriterFortran, "for", true, false}},
      {"F", {kWriterFortran, "f90", false, false}},
      {"F90", {kWriterFortran, "f90", false, false}},
      {"C", {kWriterC, "c", false, false}},
      {"CC", {kWriterCpp, "cc", false, false}},
      {"M", {kWriterMatlab, "m", false, true}},
      {"M2004", {kWriterMatlab, "m", false, false}},
      {"MSFunction", {kWriterMatlabSFunction, "m", false, true}},
      {"CSFunction", {kWriterCSFunction, "c", false, false}},
  };
  // Entries are tried in order, and the first match fills *out; with no match *out is left
  // untouched. Example: typed "for" gives Fortran written as .for with fixedForm true, while "F"
  // gives free-form .f90.
  for (const auto& entry : kTable) {
    if (CompareNoCase(typedExtension, entry.typed) == 0) {
      *out = entry.choice;
      return true;
    }
  }
  return false;
}

WriterRunResult RunLanguageWriter(const CodeWriterSetup& setup) {
  switch (setup.writer) {
    case kWriterC: return Run<CSyntaxWriter>(setup);
    case kWriterCpp: return Run<CppSyntaxWriter>(setup);
    case kWriterCSFunction: return Run<CSFunctionSyntaxWriter>(setup);
    case kWriterFortran: return Run<FortranSyntaxWriter>(setup);
    case kWriterMatlab: return Run<MatlabSyntaxWriter>(setup);
    case kWriterMatlabSFunction: return Run<MSFunctionSyntaxWriter>(setup);
    // kWriterOdeRun and any unlisted number land here, and no writer is built.
    default:
      return WriterRunResult::kNotAvailable;
  }
}

const char* DescribeCodeWriter(CodeWriterNumber writer) {
  switch (writer) {
    case kWriterFortran: return "Fortran code";
    case kWriterC: return "C code";
    case kWriterCpp: return "C++ code";
    case kWriterMatlab: return "MATLAB code";
    case kWriterMatlabSFunction: return "A MATLAB S-function";
    case kWriterCSFunction: return "A C S-function";
    // kWriterOdeRun, the setup's default, is described as the in-program run.
    default: return "The in-program run";
  }
}
