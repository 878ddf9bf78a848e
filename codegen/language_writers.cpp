#include "codegen/language_writers.h"

#include "interpreter/text/text_utils.h"

bool ChooseCodeWriter(const char* typedExtension, CodeExtensionChoice* out) {
  static constexpr struct {
    const char* typed;
    CodeExtensionChoice choice;
  } kTable[] = {
      {"FOR", {kWriterFortran, "for", true, false}},
      {"F", {kWriterFortran, "f90", false, false}},
      {"C", {kWriterC, "c", false, false}},
      {"CC", {kWriterCpp, "cc", false, false}},
      {"M", {kWriterMatlab, "m", false, true}},
      {"M2004", {kWriterMatlab, "m", false, false}},
      {"MSFunction", {kWriterMatlabSFunction, "m", false, true}},
      {"CSFunction", {kWriterCSFunction, "c", false, false}},
  };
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
    // Each language writer lands here as
    //   case kWriterC: { CSyntaxWriter writer(setup); return GenerateCode(writer) ? kDone : kFailed; }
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
    default: return "The in-program run";
  }
}
