#include "codegen/languages/c_syntax_writer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "codegen/programs/program_words.h"
#include "interpreter/messages/print_message.h"

CSyntaxWriter::CSyntaxWriter(const CodeWriterSetup& options) {
  ResetSyntaxWriterFields();
  SetUpSyntaxWriter(options.kind, options.loops, options.arguments);
  outputStream = options.file;
  fileBaseName = options.baseName;
  extension = options.extension ? options.extension : "c";
  subs = options.subs;
  equations = options.equations;
  solvedFor = options.unknowns;
  equationsGiven = options.equationsGiven;
  lineWidth = 128;
  numberDigits = 16;
}

CSyntaxWriter::~CSyntaxWriter() { DestroySyntaxWriter(); }

void CSyntaxWriter::IndexedName(unsigned long number, std::string& out) {
  MakeLoopIndexName(out);
  out += '[';
  out += std::to_string(number);
  out += ']';
}

bool CSyntaxWriter::IsProgramWord(std::string_view name) const { return IsCProgramWord(name, false); }

const char* CSyntaxWriter::DerivativeArrayName() const {
  return problemKind == kProblemNonlinear ? "VARp" : "SolutionToAxEqualsB";
}

const char* CSyntaxWriter::LinearSolveStatement() const {
  return problemKind == kProblemNonlinear
             ? "\treturn KtSolveLinearEquation( %u, COEF, %s, %s );"
             : "\tif( (errorMessage = KtSolveLinearEquation( %u, COEF, %s, %s )) != NULL ) return errorMessage;";
}

const char* CSyntaxWriter::FunctionName(WriterFunction function) const {
  switch (function) {
    case WriterFunction::kAbs: return "fabs";
    case WriterFunction::kSign: return "sign0IsZero";
    // <math.h> declares round (with another meaning at halves of negative numbers in some
    // libraries' history); the program's own helper needs a name of its own.
    case WriterFunction::kRound: return kCRoundHelperName;
    // int is a keyword of C: the truncation toward zero is trunc.
    case WriterFunction::kInt: return "trunc";
    default: return SyntaxWriter::FunctionName(function);
  }
}

void CSyntaxWriter::WriteSeparatorLine(unsigned before, unsigned after) {
  for (unsigned i = 0; i < before; ++i) WriteRaw("\n");
  // The rule ends at the line width when SetLineWidth makes that narrower.
  const unsigned width = IsWrappingEnabled() ? std::min(72u, std::max(EffectiveLineWidth(), 12u)) : 72u;
  const std::string rule = std::string(CommentStart()) + std::string(width - 6, '-') + CommentEnd();
  WriteRaw(rule.c_str());
  for (unsigned i = 0; i < after; ++i) WriteRaw("\n");
}

void CSyntaxWriter::WriteIndentedText(unsigned column, const char* text) {
  char blanks[512];
  const int n = std::snprintf(blanks, sizeof blanks, "%*s", static_cast<int>(column < 500 ? column : 500), "");
  if (n > 0) WriteRaw(blanks);
  WriteRaw(text);
}

void CSyntaxWriter::WriteHelperFunctions() {
  // In flag order: the node kinds round, sign, sign0IsPositive1, sign0IsNegative1,
  // signDerivative, IsNegative, IsNegativeOr0, IsPositiveOr0, IsPositive. Halves round away
  // from zero on both sides, as Kinetra's own numbers do.
  static constexpr const char* kBodies[kHelperFunctionFlagCount] = {
      // A statement a line: a line continued inside them would look guarded by the if.
      "double rem = fmod(x, 1.0);\n\tif(rem > 0) x = rem < 0.5 ? floor(x) : ceil(x);"
      "\n\telse if(rem < 0) x = rem <= -0.5 ? floor(x) : ceil(x);\n\treturn x; }",
      "return x >  0 ? 1 : (x < 0 ? -1 : 0); }",
      "return x >= 0 ? 1 : -1; }",
      "return x <= 0 ? -1 : 1; }",
      "return x == 0 ? HUGE_VAL : 0; }",
      "return x < 0 ? 1 : 0; }",
      "return x <= 0 ? 1 : 0; }",
      "return x >= 0 ? 1 : 0; }",
      "return x > 0 ? 1 : 0; }",
  };
  const char* names[kHelperFunctionFlagCount] = {
      FunctionName(WriterFunction::kRound),       FunctionName(WriterFunction::kSign),
      FunctionName(WriterFunction::kSign0IsPositive1), FunctionName(WriterFunction::kSign0IsNegative1),
      FunctionName(WriterFunction::kSignDerivative), "IsNegative", "IsNegativeOr0", "IsPositiveOr0",
      "IsPositive"};
  for (unsigned i = 0; i < kHelperFunctionFlagCount; ++i) {
    if (!helperFunctionFlags[i]) continue;
    WriteRaw("\nstatic double  ");
    WriteRaw(names[i]);
    WriteRaw("( double x )  { ");
    WriteRaw(kBodies[i]);
  }
  if (factorialUsed_) {
    // The product 1*2*...*n for a whole number n from 0 to 170 (within 1e-14, as Kinetra's
    // own numbers); any other argument has no factorial, and no number is made up for it.
    WriteRaw("\nstatic double  factorial( double x )  { double n = floor(x + 0.5), f = 1.0, i;"
             "\n\tif( fabs(x - n) > 1.0e-14 || n < 0 || n > 170 ) return NAN;"
             "\n\tfor( i = 2.0;  i <= n;  i += 1.0 ) f *= i;\n\treturn f; }");
  }
}

bool CSyntaxWriter::WriteAuxiliaryFiles() {
  if (!subs) return true;
  if (UsesIntegratorRoutine()) text_.CopyProgramFile(*this, "KtIntegrator.c", 1);
  if (NeedsLinearSolverRoutine()) text_.CopyProgramFile(*this, "KtSolveLinearEquation.c", 1);
  return true;
}
