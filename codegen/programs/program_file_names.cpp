/*
 * Checks the base name of a Code command's output against the target language's rules and derives
 * a class name for the C++ program. The folder part, up to the last '/', is cut off first. The
 * MATLAB and MATLAB S-function writers need a name of MATLAB's shape that is neither a keyword nor
 * a name the generated program defines or calls. The C S-function writer needs only the shape, and
 * the C++ writer refuses only characters a quoted include cannot hold. MakeCppClassName keeps a
 * usable name as it is and otherwise builds one from its letters, digits and underscores.
 */
#include "codegen/programs/program_file_names.h"

#include <algorithm>
#include <cstring>

#include "interpreter/messages/print_message.h"

namespace {

// The longest name IsMatlabFunctionName accepts, in characters; a name of 64 characters is
// refused.
constexpr size_t kMatlabNameLength = 63;

// Plain ASCII range tests, so a byte of a non-ASCII name is never a letter or name character here,
// whatever the locale.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameCharacter(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

// Exact, case-sensitive comparison: "For" or "MAIN" is not found in a list holding "for" or
// "main".
bool IsIn(const std::string& name, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return name == w; });
}

// Only '/' separates folders here: "out/prog" gives "prog", and a name with no '/' comes back
// whole.
std::string WithoutFolder(const std::string& baseName) {
  const size_t slash = baseName.rfind('/');
  return slash == std::string::npos ? baseName : baseName.substr(slash + 1);
}

// A MATLAB program's function is found by its file's name, so the name must not be a
// keyword and must not hide a function the program calls (the call would reach the
// program itself) or one it defines (two functions of one name in one file).
bool IsTakenMatlabName(const std::string& name) {
  // The three groups form one list; a name in any of them gets message 654 from
  // CheckProgramFileName.
  return IsIn(name,
              {// keywords (MATLAB's and Octave's)
               "break", "case", "catch", "classdef", "continue", "do", "else", "elseif", "end", "end_try_catch",
               "end_unwind_protect", "endclassdef", "endenumeration", "endevents", "endfor", "endfunction", "endif",
               "endmethods", "endparfor", "endproperties", "endswitch", "endwhile", "enumeration", "events", "for",
               "function", "global", "if", "methods", "otherwise", "parfor", "persistent", "properties", "return",
               "spmd", "switch", "try", "until", "unwind_protect", "unwind_protect_cleanup", "while",
               // the program's own functions
               "CalculateBestValueOfAlpha", "CalculateErrorInSetOfFunctions", "CalculateFunctionEvaluatedAtX",
               "CalculateGradientAtX", "CalculateOutput", "DoCalculations", "EventDetectedByIntegrator",
               "EventDetection", "GetUserDefinedInitialValues", "IntegrateForwardOrBackward", "IsNegative",
               "IsNegativeOr0", "IsPositive", "IsPositiveOr0", "OutputToScreenOrFile", "PlotOutputFiles",
               "SetMatrixFromNamedQuantities", "SetMatrixOfDerivativesPriorToIntegrationStep",
               "SetNamedQuantitiesFromMatrix", "SolveSetOfNonlinearAlgebraicEquations", "WriteNumericalData",
               "mdlDerivatives", "mdlGetTimeOfNextVarHit", "mdlInitializeSizes", "mdlOutputs", "mdlTerminate",
               "mdlUpdate", "sign0IsNegative1", "sign0IsPositive1", "signDerivative",
               // the functions and constants it calls
               "abs", "acos", "asin", "atan", "atan2", "ceil", "clear", "cos", "cosh", "diff", "disp", "eps", "error", "exp",
               "factorial", "false", "fclose", "figure", "find", "fix", "floor", "fopen", "fprintf", "isempty", "length",
               "legend", "load", "log", "log10", "max", "min", "nargin", "norm", "num2str", "ode45", "odeset", "pi",
               "pinv", "plot", "round", "sign", "simsizes", "sin", "sinh", "sprintf", "sqrt", "tan", "tanh", "title",
               "transpose", "true", "warning", "xlabel", "ylabel", "zeros"});
}

// C++ reserved words and alternative operator spellings such as "and" and "xor_eq";
// MakeCppClassName never returns any of them.
bool IsCppKeyword(const std::string& name) {
  return IsIn(name, {"alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
                     "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
                     "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
                     "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
                     "else", "enum", "explicit", "export", "extern", "false", "final", "float", "for", "friend",
                     "goto", "if", "import", "inline", "int", "long", "module", "mutable", "namespace", "new",
                     "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "override", "private",
                     "protected", "public", "register", "reinterpret_cast", "requires", "return", "short",
                     "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template",
                     "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "union",
                     "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"});
}

// Names the C++ program's included C headers declare at global scope (or as macros) that
// a class of that name in the namespace the program uses would collide with.
bool IsTakenByCppProgram(const std::string& name) {
  // The support sources' names ("Kteqns", "KtKuttaMersonStep", ...) and the program's macros
  // ("myNumberOfODES", ...).
  if (name == "Kteqns" || (name.size() > 2 && name.compare(0, 2, "Kt") == 0 && name[2] >= 'A' && name[2] <= 'Z')) {
    // The "Kt" test needs a capital third letter: "KtStep" is taken and "Ktstep" is not, while
    // "Kteqns" is matched on its own.
    return true;
  }
  // compare(0, 10, ...) tests a prefix: every name that starts with "myNumberOf", that text itself
  // included, is taken.
  if (name.compare(0, 10, "myNumberOf") == 0 || name == "myFptr") return true;
  return IsIn(name, {"Kinetra", "std", "main", "ReadFormattedNumbers", "ReadFormattedString", "StringToDouble",
                     "Pi", "DEGtoRAD", "RADtoDEG", "VAR", "VARp", "COEF", "RHS", "Output", "varArrayToIntegrate",
                     "errorMessage", "FILE", "NULL", "EOF", "BUFSIZ", "HUGE_VAL", "INFINITY", "NAN", "errno",
                     "stdin", "stdout", "stderr", "size_t", "va_list", "va_start", "va_arg", "va_end", "va_copy",
                     "printf", "fprintf", "sprintf", "snprintf", "scanf", "sscanf", "fscanf", "fopen", "fclose",
                     "fflush", "fputs", "fputc", "fgets", "fgetc", "getc", "putc", "puts", "putchar", "getchar",
                     "feof", "ferror", "remove", "rename", "exit", "abort", "malloc", "calloc", "realloc", "free",
                     "atof", "atoi", "strtod", "strtol", "abs", "labs", "div", "rand", "srand", "qsort",
                     "strlen", "strcmp", "strncmp", "strcpy", "strncpy", "strcat", "strchr", "strrchr", "strstr",
                     "memcpy", "memset", "memmove", "isalpha", "isdigit", "isspace", "isalnum", "tolower",
                     "toupper", "isfinite", "isnan", "isinf", "fabs", "fmax", "fmin", "fmod", "pow", "sqrt", "exp",
                     "log", "log10", "sin", "cos", "tan", "asin", "acos", "atan", "atan2", "sinh", "cosh", "tanh",
                     "ceil", "floor", "trunc", "round", "lround", "factorial", "sign0IsZero", "roundToNearest",
                     "sign0IsPositive1", "sign0IsNegative1", "signDerivative", "IsNegative", "IsNegativeOr0",
                     "IsPositiveOr0", "IsPositive"});
}

}  // namespace

bool IsMatlabFunctionName(const std::string& name) {
  // A MATLAB function name starts with an ASCII letter and continues in letters, digits and '_';
  // "2link", "_arm", "arm-2" and the empty name are refused.
  if (name.empty() || name.size() > kMatlabNameLength || !IsAsciiLetter(name[0])) return false;
  return std::all_of(name.begin(), name.end(), IsNameCharacter);
}

// True when the name may be used. Only the part after the last '/' is tested, except by the C++
// check, which searches the whole baseName.
bool CheckProgramFileName(CodeWriterNumber writer, const std::string& baseName) {
  const std::string name = WithoutFolder(baseName);
  switch (writer) {
    case kWriterMatlab:
    case kWriterMatlabSFunction:
      // A refusal returns PrintMessage's result tested against 0, not a fixed false; the shape
      // test runs first, so a malformed name gets 653 and never 654.
      if (!IsMatlabFunctionName(name)) return PrintMessage("653", {name.c_str()}) != 0;
      if (IsTakenMatlabName(name)) return PrintMessage("654", {name.c_str()}) != 0;
      return true;
    case kWriterCSFunction:
      // Simulink finds the compiled S-function by this name, as MATLAB finds a function.
      if (!IsMatlabFunctionName(name)) return PrintMessage("655", {name.c_str()}) != 0;
      return true;
    case kWriterCpp:
      // "#include "name.h"": a header name has no escapes.
      if (baseName.find_first_of("\"\\\n") != std::string::npos) return PrintMessage("656", {name.c_str()}) != 0;
      return true;
    default:
      // Writers other than these four accept any name here.
      return true;
  }
}

// Returns name when it is a valid C++ name that is not a keyword, not used by the program and not
// in taken. Otherwise it returns a derived name and, when why is given, sets *why to the reason;
// *why is left empty when the name is kept.
std::string MakeCppClassName(const std::string& name, const std::vector<std::string>& taken, std::string* why) {
  auto isTaken = [&](const std::string& candidate) {
    return IsCppKeyword(candidate) || IsTakenByCppProgram(candidate) ||
           std::find(taken.begin(), taken.end(), candidate) != taken.end();
  };
  // Valid means non-empty, not starting with a digit or '_', made only of ASCII letters, digits
  // and '_', and free of "__"; "a__b" and "_x" fail even though each of their characters is
  // allowed.
  const bool valid = !name.empty() && !(name[0] >= '0' && name[0] <= '9') && name[0] != '_' &&
                     std::all_of(name.begin(), name.end(), IsNameCharacter) && name.find("__") == std::string::npos;
  if (why) why->clear();
  if (valid && !isTaken(name)) return name;
  if (why) {
    *why = !valid ? "the file name is not a C++ name"
                  : IsCppKeyword(name) ? "the file name is a C++ keyword"
                                       : "the file name is a name the program or its libraries use";
  }
  // Letters, digits and single '_' between them; a name never begins with a digit or '_'
  // (names with "__" or a leading '_' and a capital are the compiler's own).
  std::string stem;
  for (char c : name) {
    const char k = IsNameCharacter(c) ? c : '_';
    // Any other character becomes '_', and a '_' is dropped at the start or after another '_':
    // "my-prog 2" gives "my_prog_2", and "__x" gives "x".
    if (k == '_' && (stem.empty() || stem.back() == '_')) continue;
    stem += k;
  }
  while (!stem.empty() && stem.back() == '_') stem.pop_back();
  // A stem that starts with a digit, or that nothing is left of, is prefixed: "3d" becomes
  // "Program3d", and "-" becomes "Program".
  if (stem.empty() || (stem[0] >= '0' && stem[0] <= '9')) stem = "Program" + stem;
  // A stem that is itself taken, such as "main" or "class", gets "Program" appended:
  // "mainProgram".
  if (!isTaken(stem)) return stem;
  std::string candidate = stem + "Program";
  // Numbering starts at 2: if "mainProgram" is taken too, "mainProgram2", then "mainProgram3" and
  // so on are tried until one is free.
  for (unsigned i = 2; isTaken(candidate); ++i) candidate = stem + "Program" + std::to_string(i);
  return candidate;
}
