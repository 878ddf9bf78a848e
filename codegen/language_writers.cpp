#include "codegen/language_writers.h"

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
