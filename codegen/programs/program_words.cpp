// The words of each target language and of the programs Kinetra writes in it. Library names
// are the functions, types and macros the program's headers declare or the program calls;
// the program's own identifiers are its functions, its shared variables and the locals of the
// functions that also hold the quantities (a quantity of such a name would be shadowed there).
#include "codegen/programs/program_words.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <iterator>
#include <string>

#include "codegen/languages/c_library_names.h"

namespace {

// Evaluated at compile time by the static_asserts below. std::is_sorted compares with
// string_view's operator<, a byte-by-byte order in which every upper-case ASCII letter comes
// before every lower-case one. So "COEF" sorts ahead of "CalculateConstants", and "Kteqns" sorts
// after "KtWriteFailurePoint".
template <size_t N>
constexpr bool IsSortedList(const std::string_view (&list)[N]) {
  return std::is_sorted(std::begin(list), std::end(list));
}

// Binary search, so it finds a name only in a list kept in that same byte order. The match is
// exact and case-sensitive. A prefix of an entry ("Kt") or an entry with something added ("VARp1")
// is not found.
template <size_t N>
bool Contains(const std::string_view (&list)[N], std::string_view name) {
  return std::binary_search(std::begin(list), std::end(list), name);
}

// Checked for C and C++ alike, so a quantity named typeof, nullptr or bool counts as a word of a C
// program as well as of a C++ one.
constexpr std::string_view kCKeywords[] = {
    "alignas", "alignof", "asm", "auto", "bool", "break", "case", "char", "const", "constexpr", "continue",
    "default", "do", "double", "else", "enum", "extern", "false", "float", "for", "goto", "if", "inline",
    "int", "long", "nullptr", "register", "restrict", "return", "short", "signed", "sizeof", "static",
    "static_assert", "struct", "switch", "thread_local", "true", "typedef", "typeof", "typeof_unqual",
    "union", "unsigned", "void", "volatile", "while",
};
// Consulted only when IsCProgramWord is called with cpp true. Besides the C++ keywords it holds
// "Kinetra" and "std", which are not keywords; a quantity with either name still counts as a C++
// word.
constexpr std::string_view kCppKeywords[] = {
    "Kinetra", "and", "and_eq", "bitand", "bitor", "catch", "char16_t", "char32_t", "char8_t", "class",
    "co_await", "co_return", "co_yield", "compl", "concept", "const_cast", "consteval", "constinit",
    "decltype", "delete", "dynamic_cast", "explicit", "export", "friend", "mutable", "namespace", "new",
    "noexcept", "not", "not_eq", "operator", "or", "or_eq", "private", "protected", "public",
    "reinterpret_cast", "requires", "static_cast", "std", "template", "this", "throw", "try", "typeid",
    "typename", "using", "virtual", "wchar_t", "xor", "xor_eq",
};
// main, the program's functions and its file-scope variables, the locals of main, of
// ReadInputFile and of the functions that compute the quantities.
constexpr std::string_view kCProgramNames[] = {
    "AppendLoopValues", "COEF", "CalculateConstants", "CalculateOutput", "CalculateQuantitiesThatDependOnTXEtc",
    "CalculateRemainingQuantities", "CalculateSpecifiedAssignedQuantities", "CalculateSpecifiedInCodeQuantities",
    "CloseOutputFiles", "DEGtoRAD", "IsNegative", "IsNegativeOr0", "IsPositive", "IsPositiveOr0",
    "KtErrorLineTimeScale", "KtIntegrateForwardOrBackward", "KtIntegratorAbsError", "KtIntegratorDerivatives",
    "KtIntegratorEqnsMessage", "KtIntegratorEqnsTime", "KtIntegratorErrorText", "KtIntegratorPointValid",
    "KtIntegratorRelError", "KtKuttaMersonInterval", "KtKuttaMersonStep", "KtOutputFailure", "KtReadInputRow",
    "KtReadUnitName", "KtReadUnitText", "KtSolveLinearEquation", "KtUnitName", "KtUnitNames", "KtUnitNamesEqual",
    "KtUnitPrefix", "KtUnitPrefixes", "KtUnitRowOf", "KtUnitValue", "KtWriteFailurePoint", "Kteqns",
    "OpenOutputFilesWriteHeaders", "Output", "OutputFormattedNumbers", "OutputToScreenOrFile", "Pi", "RADtoDEG",
    "RHS", "RHSGUESS", "ReadFormattedNumbers", "ReadFormattedString", "ReadInputFile", "SetArrayFromVariables",
    "SetDerivativeArray", "SetVariablesFromArray", "SolutionToAxEqualsB", "SolveCoupledLinearEquations",
    "StringToDouble", "VAR", "VARp", "absError", "arrayOfCommandLineArguments", "coef", "coefExponent", "coefPivot",
    "coefScale", "coefScale1", "coefScale2", "equationIndex", "errorMessage", "exps", "factor", "factorial",
    "iloop", "initialValuesOfVariables", "inputFileName", "inputFilePtr", "integTau", "isFailed", "isFirstPivot",
    "isIntegratorBoundary", "isPrintToFile", "isPrintToScreen", "main", "messageLength", "myEquationsFailure",
    "myFptr", "myNumberOfCallsToKteqns", "myNumberOfCoupledLinearEqns", "myNumberOfODES", "myOutputFailure", "name",
    "nonlinearFailure", "numberOfCommandLineArguments", "openFailure", "outputFailure", "outputNames",
    "printIntFile", "printIntFileDbl", "printIntScreen", "printIntScreenDbl", "relError", "rhs", "roundToNearest",
    "row", "sign0IsNegative1", "sign0IsPositive1", "sign0IsZero", "signDerivative", "symbol", "tFinal", "tInitial",
    "tStep", "varArrayToIntegrate", "withLoopValues", "writeFailure",
};
// Upper case: Fortran compares names ignoring case. The statements the programs use, the
// intrinsics they call, their variables, subroutines and COMMON blocks.
constexpr std::string_view kFortranWords[] = {
    "ABS", "ABSERROR", "ACCESS", "ACOS", "ADJUSTL", "AINT", "ALGBRAIC", "ASIN", "ATAN", "ATAN2", "BOUNDARY",
    "CALL", "CEILING", "CHAR", "CHARACTER", "CLOSE", "COEF", "COEFPIVOT", "COEFRATIO1", "COEFRATIO2",
    "COEFSCALE1", "COEFSCALE2", "COEFSCALEP", "COEFSCALEQ", "COMMON", "COMPLEX", "CONSTNTS", "CONTINUE", "COS",
    "COSH", "DATA", "DBLE", "DCEIL", "DEGTORAD", "DFLOOR", "DIMENSION", "DINT", "DNINT", "DO", "DOUBLE", "ELSE",
    "ELSEIF", "END", "ENDDO", "ENDIF", "ENTRY", "EQNS1", "EQUIVALENCE", "ERR", "EXP", "EXTERNAL", "FACTORIAL",
    "FILE", "FLOOR", "FORM", "FORMAT", "FORMATTED", "FUNCTION", "GOTO", "GUESS", "HUGE", "ICAP", "ICHAR", "IF",
    "IFAIL", "ILOOP", "IMPLICIT", "INDEX", "INQUIRE", "INT", "INTEGER", "INTEGPRM", "INTEGSTP", "INTEGTAU",
    "INTRINSIC", "IO", "IOERR", "IOSTAT", "IOUT", "IPOS", "IPRFIL", "IPRINT", "IPRSCR", "ISIZE", "ISNEGATIVE",
    "ISNEGATIVEOR0", "ISPOSITIVE", "ISPOSITIVEOR0", "KIND", "KTALNM", "KTCFIL", "KTCODE", "KTCSCR", "KTFAIL",
    "KTINROW", "KTKMDV", "KTKMIV", "KTKMST", "KTLOOP", "KTMSG", "KTNAME", "KTNOTE", "KTNUM", "KTNUMB", "KTOFIL",
    "KTOSCR", "KTOUTF", "KTPRIN", "KTPRNT", "KTPVAL", "KTROW", "KTSAME", "KTSTOP", "KTTIME", "KTUADD", "KTUFND",
    "KTUNIT", "KTUPRE", "KTUTXT", "KTUWRD", "KUTTA", "LEN_TRIM", "LOG", "LOG10", "LOGICAL", "MAX", "MESSAGE",
    "MIN", "MISCLLNS", "NAME", "NINT", "OPEN", "OUTPUT", "PARAMETER", "PI", "POS", "PRECISION", "PRINTINT",
    "PROGRAM", "RADTODEG", "READ", "REAL", "RELERROR", "RETURN", "RHS", "RHSGUESS", "SAVE", "SGN0NEG1",
    "SGN0POS1", "SGN0ZERO", "SGNDERIV", "SIGN", "SIGNAL", "SIN", "SINH", "SIZE", "SOLVE", "SPECFIED", "SQRT", "STATUS",
    "STOP", "STREAM", "SUBROUTINE", "TAN", "TANH", "TAUFINAL", "TFINAL", "THEN", "TINITIAL", "TLASTROW", "TRIM",
    "TSTEP", "UNIT", "VAR", "VARIBLES", "VARP", "VARSAVE", "WRITE",
};
// Matched with exact case, unlike the Fortran list: "End" or "FOR" is no MATLAB word here.
// Octave's block endings (endfunction, end_try_catch, unwind_protect_cleanup) and the names every
// function sees (ans, nargin, varargout) count as keywords too.
constexpr std::string_view kMatlabKeywords[] = {
    "ans", "arguments", "break", "case", "catch", "classdef", "continue", "do", "else", "elseif", "end",
    "end_try_catch", "end_unwind_protect", "endclassdef", "endenumeration", "endevents", "endfor",
    "endfunction", "endif", "endmethods", "endparfor", "endproperties", "endswitch", "endwhile",
    "enumeration", "events", "for", "function", "global", "if", "methods", "nargin", "nargout", "otherwise",
    "parfor", "persistent", "properties", "return", "spmd", "switch", "try", "until", "unwind_protect",
    "unwind_protect_cleanup", "varargin", "varargout", "while",
};
// The MATLAB functions the programs call, checked for every MATLAB program whatever its problem
// kind; a quantity named sin or zeros would hide the function.
constexpr std::string_view kMatlabLibraryNames[] = {
    "abs", "acos", "all", "asin", "atan", "atan2", "ceil", "clear", "cos", "cosh", "diff", "dir", "disp", "eps",
    "error", "exp", "factorial", "fclose", "figure", "find", "fix", "floor", "fopen", "fprintf", "imag",
    "ischar", "isempty", "isfinite", "isnumeric", "ispc", "isreal", "isscalar", "lasterror", "legend", "length",
    "load", "log", "log10", "max", "min", "norm", "num2str", "ode45", "odeset", "pinv", "plot", "rcond",
    "rethrow", "round", "sign", "simsizes", "sin", "sinh", "sort", "sprintf", "sqrt", "strcmp", "tan", "tanh",
    "title", "transpose", "upper", "warning", "xlabel", "ylabel", "zeros",
};
// The functions of every program and the variables of the functions that declare the
// quantities global.
constexpr std::string_view kMatlabProgramNames[] = {
    "BytesWritten", "COEF", "CalculateOutput", "DEGtoRAD", "DoCalculations", "EvaluateOutputs",
    "EventDetectedByIntegrator", "EventDetection", "FileIdentifier", "FindOutputFailure",
    "IntegrateForwardOrBackward", "IsNegative", "IsNegativeOr0", "IsPositive", "IsPositiveOr0",
    "KtSolveLinearEquation", "OdeMatlabOptions", "Output", "OutputToScreenOrFile", "PlotOutputFiles",
    "RADtoDEG", "RHS", "RecordAcceptedPoint", "SetMatrixFromNamedQuantities",
    "SetMatrixOfDerivativesPriorToIntegrationStep", "SetNamedQuantitiesFromMatrix",
    "SolutionToAlgebraicEquations", "VAR", "VARAccepted", "VAREvent", "VARMatrix", "VARp", "WriteNumericalData",
    "absError", "acceptedTime", "acceptedVAR", "bytesInRow", "data", "epsilonT", "errorMessage",
    "eventDetectedByIntegratorTerminate1OrContinue0",
    "eventDirection_AscendingIs1_CrossingIs0_DescendingIsNegative1",
    "eventTerminatesIntegration1Otherwise0ToContinue", "failure", "failureReason", "failureText", "fileName",
    "fileOnDisk", "functionsToEvaluateForEvent", "hasFailed", "hasHeaderInformationBeenWritten",
    "initialValuesOfVariables", "isEventBefore", "isEventFinish", "isIntegrationFinished",
    "isIntegrationForward", "isStopped", "mdlDerivatives", "mdlOutputs", "nFailed", "nFile", "nIndexOfEvents",
    "nStepTooSmall", "outputFailure", "outputNames", "printCounterFile", "printCounterScreen", "printIntFile",
    "printIntScreen", "programArgumentValues", "relError", "rowText", "shouldPrintToFile",
    "shouldPrintToScreen", "sign0IsNegative1", "sign0IsPositive1", "signDerivative", "solveFailure", "stop",
    "sys", "tAccepted", "tEndOfStep", "tEvent", "tFinal", "tInitial", "tStep", "tVector", "uSimulink",
    "writeFailure",
};
// The nonlinear solver's functions and locals count only for a nonlinear problem, so an ODE
// program may still name a quantity alpha or X.
constexpr std::string_view kMatlabNonlinearNames[] = {
    "AbsoluteError", "CalculateBestValueOfAlpha", "CalculateErrorInSetOfFunctions",
    "CalculateFunctionEvaluatedAtX", "CalculateGradientAtX", "ErrorInConvergenceOfSolution",
    "ErrorInSetOfFunctions", "GradientAtX", "MaxErrorInConvergence", "RHSGUESS",
    "SolveSetOfNonlinearAlgebraicEquations", "X", "alpha", "alphaBest", "alphaLastIteration", "best", "dX",
    "dropped", "errorAtAlpha", "gap", "magErrorInSetOfFunctions", "magErrorInSetOfFunctionsAtAlpha0", "newAlpha",
    "newError", "numberOfGradientCalculations", "numberOfRefinements", "order", "smallestError", "trial",
};
// The S-function's callbacks and locals, counted only when sFunction is true; x0 or flag is an
// ordinary name elsewhere.
constexpr std::string_view kMatlabSFunctionNames[] = {
    "GetUserDefinedInitialValues", "flag", "mdlGetTimeOfNextVarHit", "mdlInitializeSizes", "mdlTerminate",
    "mdlUpdate", "sizes", "stateOrderingStrings", "str", "timeSampling", "ts", "x0",
};
// Each list is checked here, so an entry inserted out of byte order stops the build instead of
// making Contains miss names silently. The Fortran list must also be sorted in upper case, the
// form IsFortranProgramWord searches with.
static_assert(IsSortedList(kCKeywords) && IsSortedList(kCppKeywords) && IsSortedList(kCProgramNames));
static_assert(IsSortedList(kFortranWords));
static_assert(IsSortedList(kMatlabKeywords) && IsSortedList(kMatlabLibraryNames) && IsSortedList(kMatlabProgramNames));
static_assert(IsSortedList(kMatlabNonlinearNames) && IsSortedList(kMatlabSFunctionNames));

// A stem followed by digits only: "ILOOP1", "loopIndex12".
bool IsNumberedName(std::string_view name, std::initializer_list<std::string_view> stems) {
  // Tries each stem in turn and reports the first that matches; an empty stem list matches
  // nothing.
  for (std::string_view stem : stems) {
    // The name must be strictly longer than the stem, so a bare stem fails here: "ILOOP" alone is
    // rejected by this test, while "ILOOP3" passes because only "3" follows. Any run of digits
    // counts, leading zeros included ("loopIndex007"), and one non-digit fails it ("ILOOP3A"). The
    // cast to unsigned char keeps std::isdigit defined for bytes above 127.
    if (name.size() > stem.size() && name.substr(0, stem.size()) == stem &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()), name.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
      return true;
    }
  }
  return false;
}

// The loop counters, one pair per loop: Fortran's (in upper case) and those of C and MATLAB.
bool IsFortranLoopCounter(std::string_view upper) { return IsNumberedName(upper, {"ILOOP", "NLOOP"}); }
// Case-sensitive, unlike the Fortran test: "loopIndex2" and "loopCount10" match, while
// "LoopIndex2" and "loopindex2" do not.
bool IsLoopCounter(std::string_view name) { return IsNumberedName(name, {"loopIndex", "loopCount"}); }

}  // namespace

// A name is a C word if any test holds. The C++ list is consulted last and only with cpp, so with
// cpp false "class" and "new" are looked for only among the C names, while "int" and "main" count
// in either language.
bool IsCProgramWord(std::string_view name, bool cpp) {
  return Contains(kCKeywords, name) || Contains(kCProgramNames, name) || IsCLibraryName(name) || IsLoopCounter(name) ||
         (cpp && Contains(kCppKeywords, name));
}

bool IsFortranProgramWord(std::string_view name) {
  // Copied into a std::string because the view cannot be changed in place. Both tests compare the
  // upper-case copy, so "coef", "Coef" and "COEF" all match the entry COEF.
  std::string upper(name);
  // std::toupper takes an unsigned char value; the cast keeps bytes above 127 from reaching it as
  // negative numbers.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The loop counter test sees the upper-case form too, so "iloop2" counts as the counter ILOOP2.
  return Contains(kFortranWords, upper) || IsFortranLoopCounter(upper);
}

// Keywords, library names, program names and loop counters count for every MATLAB program. The
// nonlinear list is added only for a nonlinear problem, the S-function list only for an
// S-function, and both can apply at once.
bool IsMatlabProgramWord(std::string_view name, CodeProblemKind kind, bool sFunction) {
  return Contains(kMatlabKeywords, name) || Contains(kMatlabLibraryNames, name) || Contains(kMatlabProgramNames, name) ||
         IsLoopCounter(name) ||
         (kind == kProblemNonlinear && Contains(kMatlabNonlinearNames, name)) ||
         (sFunction && Contains(kMatlabSFunctionNames, name));
}
