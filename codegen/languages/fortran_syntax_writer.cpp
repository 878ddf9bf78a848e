#include "codegen/languages/fortran_syntax_writer.h"

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"

namespace {

// The whole-number functions give double precision numbers, as everywhere else in the
// program: CEILING, FLOOR, INT and NINT give integers, which divide as integers (1/FLOOR(x)
// is 0 for x from 2 on), overflow beyond 2**31 and cannot be passed to a double precision
// argument. DINT and DNINT are intrinsics; the ceiling and the floor are the program's own.
constexpr const char* kFortranFunctionNames[] = {
    "SQRT", "ABS",   "SIN",   "COS", "TAN",  "EXP",      "ASIN",     "ACOS",     "ATAN",
    "ATAN2", "LOG",  "LOG10", "SINH", "COSH", "TANH",    "dCeil",    "dFloor",   "DINT",
    "DNINT", "sgn0Zero", "sgn0Pos1", "sgn0Neg1", "sgnDeriv", "FACTORIAL"};
static_assert(sizeof kFortranFunctionNames / sizeof kFortranFunctionNames[0] ==
              static_cast<size_t>(WriterFunction::kFactorial) + 1);

// The module of the IEEE infinity and not-a-number, for the functions that give them.
constexpr char kIeeeModule[] = "\n\tUSE, INTRINSIC :: IEEE_ARITHMETIC";

bool IsDerivativeKind(char kind) {
  switch (kind) {
    case kKindSpecifiedDt: case kKindAssignedSpecifiedDt: case kKindSpecifiedDt2:
    case kKindAssignedSpecifiedDt2: case kKindVariableDt: case kKindAssignedVariableDt:
    case kKindVariableDt2: case kKindAssignedVariableDt2: case kKindSpeedDtFromSpecified:
    case kKindSpeedDtFromVariable:
      return true;
    default:
      return false;
  }
}

bool IsScalarKind(char kind) { return kind >= kKindImaginary && kind <= kKindUnassignedScalar; }

}  // namespace

FortranSyntaxWriter::FortranSyntaxWriter(const CodeWriterSetup& options) {
  ResetSyntaxWriterFields();
  SetUpSyntaxWriter(options.kind, options.loops, options.arguments);
  outputStream = options.file;
  fileBaseName = options.baseName;
  extension = options.extension ? options.extension : "FOR";
  subs = options.subs;
  equations = options.equations;
  solvedFor = options.unknowns;
  equationsGiven = options.equationsGiven;
  fixedForm_ = options.fixedForm || CompareNames(extension, "FOR") == 0;
  fixedWidth = fixedForm_;
  if (!fixedForm_) text_ = CodeTextOutput(CodeQuoteRule::kFortranQuoted, 130);
  lineWidth = fixedForm_ ? 72 : 120;
  numberDigits = 16;
}

FortranSyntaxWriter::~FortranSyntaxWriter() { DestroySyntaxWriter(); }

void FortranSyntaxWriter::IndexedName(unsigned long number, std::string& out) {
  MakeLoopIndexName(out);
  out += '(';
  out += std::to_string(number);
  out += ')';
}

const char* FortranSyntaxWriter::FunctionName(WriterFunction function) const {
  if (function == WriterFunction::kFactorial) factorialUsed_ = true;
  if (function == WriterFunction::kCeil) ceilingUsed_ = true;
  if (function == WriterFunction::kFloor) floorUsed_ = true;
  return kFortranFunctionNames[static_cast<size_t>(function)];
}

void FortranSyntaxWriter::MakeDerivativeName(const Symbol& symbol, std::string& out) {
  out = symbol.name ? symbol.name : "";
  if (out.empty() || out.back() != '\'') return;
  size_t first = out.size();
  while (first > 0 && out[first - 1] == '\'') --first;
  for (size_t i = first; i < out.size(); ++i) out[i] = 'p';
  // A quantity of that very spelling keeps its name: the last letter becomes upper case.
  if (FindSymbolWithCaseOption(out.data(), false, true)) out.back() = 'P';
}

bool FortranSyntaxWriter::CheckNames() {
  // Fortran ignores letter case, so x' (written xp) clashes with a quantity XP as well. The
  // scalars are looked up by their case-folded names: one pass over the pool for each side.
  const SegmentedArray& pool = GetMemoryPools().symbolPool;
  std::unordered_map<std::string, std::vector<const Symbol*>> scalars;
  std::string folded;
  for (uint64_t i = 0; i < pool.count; ++i) {
    const Symbol* other = ElementAt<Symbol>(pool, i);
    if (!IsScalarKind(other->kind) || !other->name) continue;
    folded = other->name;
    for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    scalars[folded].push_back(other);
  }
  bool clean = true;
  std::string spelled;
  for (uint64_t i = 0; i < pool.count; ++i) {
    const Symbol* derivative = ElementAt<Symbol>(pool, i);
    if (!IsDerivativeKind(derivative->kind) || !derivative->name) continue;
    spelled = derivative->name;
    if (spelled.empty() || spelled.back() != '\'') continue;
    size_t first = spelled.size();
    while (first > 0 && spelled[first - 1] == '\'') --first;
    for (size_t k = first; k < spelled.size(); ++k) spelled[k] = 'p';
    folded = spelled;
    for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto found = scalars.find(folded);
    if (found == scalars.end()) continue;
    for (const Symbol* other : found->second) {
      if (other == derivative) continue;
      PrintMessage("303", {derivative->name, spelled.c_str(), "FORTRAN"});
      clean = false;
    }
  }
  return clean;
}

bool FortranSyntaxWriter::IsProgramWord(std::string_view name) const { return IsFortranProgramWord(name); }

unsigned FortranSyntaxWriter::WriteText(const char* text) {
  if (!text) return text_.Write(*this, text);
  // Fortran takes no sign right after an operator: a negative exponent written after the
  // power operator (the second power of x^0.5^-2) is grouped, SQRT(x)**(-2).
  const bool negativeExponent = afterPower_ && text[0] == '-' && (std::isdigit(static_cast<unsigned char>(text[1])) || text[1] == '.') &&
                                text[std::strspn(text, "-+.0123456789DE")] == '\0';
  afterPower_ = std::strcmp(text, PowerOperator()) == 0;
  if (!negativeExponent) return text_.Write(*this, text);
  return text_.Write(*this, ("(" + std::string(text) + ")").c_str());
}

void FortranSyntaxWriter::WriteContinuation() {
  // Fixed form continues in column 6; free form needs the "&" at the end of the line that
  // goes on as well (the leading one lets a character literal go on unbroken).
  text_.WriteContinuationText(*this, fixedForm_ ? "\n     &" : "&\n     &");
}

void FortranSyntaxWriter::WriteSeparatorLine(unsigned before, unsigned after) {
  for (unsigned i = 0; i < before; ++i) WriteRaw("\n");
  std::string rule = fixedForm_ ? "C" : "!";
  rule.append(70, '*');
  WriteRaw(rule.c_str());
  for (unsigned i = 0; i < after; ++i) WriteRaw("\n");
}

void FortranSyntaxWriter::WriteIndentedText(unsigned column, const char* text) {
  // Inside a FORMAT: a blank count (at least 1: 0X is no valid edit descriptor) and the
  // quoted text with its apostrophes doubled.
  std::string item = std::to_string(column ? column : 1) + "X,'";
  for (const char* p = text ? text : ""; *p; ++p) {
    item += *p;
    if (*p == '\'') item += '\'';
  }
  item += "',";
  WriteText(item.c_str());
}

void FortranSyntaxWriter::WriteHelperFunctions() {
  // In flag order: round is DNINT (intrinsic), then sign, sign0IsPositive1,
  // sign0IsNegative1, signDerivative, IsNegative, IsNegativeOr0, IsPositiveOr0, IsPositive.
  struct Helper {
    unsigned flag;
    const char* name;
    const char* first;   // "%s = ..." with the name
    const char* second;  // "IF( X ... ) %s = ..." or null
  };
  static constexpr Helper kHelpers[] = {
      {1, "sgn0Zero", "SIGN( 1.0D0, X )", "IF( X .EQ. 0.0D0 ) %s = 0.0D0"},
      {2, "sgn0Pos1", "SIGN( 1.0D0, X )", nullptr},
      {3, "sgn0Neg1", "SIGN( 1.0D0, X )", "IF( X .EQ. 0.0D0 ) %s = -1.0D0"},
      // The infinite slope at 0 is the IEEE infinity: a literal 1/0 stops the compiler, and
      // the largest number would pass for a value (the integrator takes it as a slope).
      {4, "sgnDeriv", "0.0D0", "IF( X .EQ. 0.0D0 ) %s = IEEE_VALUE( X, IEEE_POSITIVE_INF )"},
      {5, "IsNegative", "0.0D0", "IF( X .LT. 0.0D0 ) %s = 1.0D0"},
      {6, "IsNegativeOr0", "0.0D0", "IF( X .LE. 0.0D0 ) %s = 1.0D0"},
      {7, "IsPositiveOr0", "0.0D0", "IF( X .GE. 0.0D0 ) %s = 1.0D0"},
      {8, "IsPositive", "0.0D0", "IF( X .GT. 0.0D0 ) %s = 1.0D0"},
  };
  char line[160];
  for (const Helper& helper : kHelpers) {
    if (!helperFunctionFlags[helper.flag]) continue;
    std::snprintf(line, sizeof line, "\n\tDOUBLE PRECISION FUNCTION  %s( X )", helper.name);
    WriteRaw(line);
    if (helper.flag == 4) WriteRaw(kIeeeModule);
    WriteRaw("\n\tDOUBLE PRECISION X");
    std::snprintf(line, sizeof line, "\n\t%s = %s", helper.name, helper.first);
    WriteRaw(line);
    if (helper.second) {
      std::string format = std::string("\n\t") + helper.second;
      std::snprintf(line, sizeof line, format.c_str(), helper.name);
      WriteRaw(line);
    }
    WriteRaw("\n\tRETURN\n\tEND\n");
  }
  // DINT is exact for every double (beyond 2**52 every double is a whole number).
  if (ceilingUsed_) {
    WriteRaw("\n\tDOUBLE PRECISION FUNCTION  dCeil( X )\n\tDOUBLE PRECISION X\n\tdCeil = DINT( X )"
             "\n\tIF( dCeil .LT. X ) dCeil = dCeil + 1.0D0\n\tRETURN\n\tEND\n");
  }
  if (floorUsed_) {
    WriteRaw("\n\tDOUBLE PRECISION FUNCTION  dFloor( X )\n\tDOUBLE PRECISION X\n\tdFloor = DINT( X )"
             "\n\tIF( dFloor .GT. X ) dFloor = dFloor - 1.0D0\n\tRETURN\n\tEND\n");
  }
  if (factorialUsed_) {
    // The product 1*2*...*n for a whole number n from 0 to 170 (within 1e-14, as Kinetra's
    // own numbers), counted by an integer: a real DO variable is a deleted feature. Any
    // other argument has no factorial: the value is not a number.
    WriteRaw("\n\tDOUBLE PRECISION FUNCTION  FACTORIAL( X )");
    WriteRaw(kIeeeModule);
    WriteRaw("\n\tDOUBLE PRECISION X\n\tINTEGER I"
             "\n\tFACTORIAL = IEEE_VALUE( X, IEEE_QUIET_NAN )"
             "\n\tIF( ABS( X - ANINT( X ) ) .GT. 1.0D-14 ) RETURN"
             "\n\tIF( X .LT. -0.5D0 .OR. X .GT. 170.5D0 ) RETURN"
             "\n\tFACTORIAL = 1.0D0\n\tDO 10 I = 2, NINT( X )\n\t  FACTORIAL = FACTORIAL * DBLE( I )"
             "\n10    CONTINUE\n\tRETURN\n\tEND\n");
  }
}

bool FortranSyntaxWriter::WriteAuxiliaryFiles() {
  if (!subs) return true;
  if (UsesIntegratorRoutine()) text_.CopyProgramFile(*this, "KtIntegrator.f", 2);
  // A nonlinear problem solves with the routine at every step, whatever the number of unknowns.
  if (NeedsLinearSolverRoutine() || problemKind == kProblemNonlinear) {
    text_.CopyProgramFile(*this, "KtSolveLinearEquation.f", 2);
  }
  return true;
}

std::string FortranTextAssignment(const std::string& target, const std::string& text, const std::string& indent) {
  // A part begins at a blank (it is kept: the appending starts after the last non-blank).
  const size_t room = 72 - 6 - indent.size() - target.size() * 2 - 24;
  std::string statements;
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t end = text.size();
    if (end - start > room) {
      end = text.rfind(' ', start + room);
      if (end == std::string::npos || end <= start) end = start + room;
    }
    std::string part;
    for (size_t i = start; i < end; ++i) {
      part += text[i];
      if (text[i] == '\'') part += '\'';
    }
    statements += "\n\t" + indent + (first ? target : target + "(LEN_TRIM(" + target + ")+1:)") + " = '" + part + "'";
    first = false;
    start = end;
  }
  return statements;
}
