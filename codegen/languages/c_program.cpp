// The C writer's program: the sections in the order of a C file (includes, prototypes,
// helpers, globals, main, the function definitions, the support sources). The C++ writer
// reuses the pieces with its own wrapping.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "codegen/languages/c_syntax_writer.h"
#include "codegen/languages/c_line_wrap.h"
#include "codegen/output/output_column_units.h"
#include "codegen/output/output_file_format.h"
#include "codegen/programs/input_file_units.h"
#include "codegen/programs/program_output_columns.h"
#include "codegen/programs/quantity_walk.h"
#include "interpreter/input/input_values.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/units/unit_table.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/writer/memory_text_stream.h"

namespace {

constexpr int32_t kClassInput = 3;
constexpr int32_t kClassIndependent = 5;
constexpr int32_t kClassState = 6;
constexpr int32_t kClassUnused = 18;

// A definition head is its prototype with runs of three or more blanks shortened to two.
std::string DefinitionHead(const std::string& prototype, const std::string& qualifier) {
  std::string head;
  size_t blanks = 0;
  for (char c : prototype) {
    if (c == ' ') {
      ++blanks;
      continue;
    }
    if (blanks) head.append(blanks >= 3 ? 2 : blanks, ' ');
    blanks = 0;
    head += c;
  }
  if (!qualifier.empty()) {
    // The qualifier goes before the function's name: the word that precedes "(".
    const size_t open = head.find('(');
    size_t nameStart = head.rfind(' ', open);
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    head.insert(nameStart, qualifier);
  }
  return head + "\n{";
}

// A C string literal of text: quotes, backslashes and line ends escaped, % doubled when the
// literal is a printf format.
std::string CLiteral(const std::string& text, bool format) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '%': out += format ? "%%" : "%"; break;
      // "??/" and its kin are trigraphs in standard C: a second '?' is escaped.
      case '?': out += i > 0 && text[i - 1] == '?' ? "\\?" : "?"; break;
      default:
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) {
          char octal[8];
          std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += octal;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string NameWithoutFolder(const char* base) {
  const char* b = base ? base : "";
  const char* slash = std::strrchr(b, '/');
  return slash ? slash + 1 : b;
}

}  // namespace

void CSyntaxWriter::CloseBlock() {
  if (Column() != 0) WriteRaw("\n");
  WriteRaw("}\n");
}

void CSyntaxWriter::PlanProgram() {
  plan_ = ProgramPlan{};
  plan_.files = CollectProgramOutputFiles(*this);
  plan_.outputCount = CountProgramOutputValues(plan_.files);
  plan_.readsInput = ProgramReadsInputFile();
  plan_.stateCount = odeStates && odeStates->value.cells ? odeStates->rows : 0;
  plan_.coupled = CountCoupledEquations();
  plan_.solver = NeedsLinearSolverRoutine() && plan_.coupled > 0;
  ForEachProgramQuantity([&](Symbol& s) {
    const int32_t c = s.codeGenClass;
    if (c == 0 || c == kClassUnused || c == kClassIndependent) return;
    if (s.name == kZeeVariableName) {
      if (s.rows > plan_.zCount) plan_.zCount = s.rows;
      return;
    }
    plan_.globals.push_back(&s);
    if (c == kClassInput && !IsProgramArgumentOrLoopVariable(s)) plan_.constants.push_back(&s);
  });
  for (uint32_t i = 0; i < plan_.stateCount; ++i) {
    if (Symbol* s = odeStates->value.cells[i]->GetSymbol()) plan_.states.push_back(s);
  }
  const Symbol* t = GetIndependentVariableSymbol();
  plan_.time = t ? GetVariableName(*t) : std::string("t");
  if (problemKind == kProblemNonlinear) {
    // The unknowns are integrated from their guesses along f(x(tau)) = (1 - tau) f(guess),
    // tau from 0 to 1: J dx/dtau = -f(guess), a linear solve at every step.
    plan_.time = "integTau";
    if (solvedFor) {
      for (uint64_t i = 0; i < CountMatrixCells(*solvedFor); ++i) {
        if (Symbol* u = GetMatrixCellSymbol(*solvedFor, i)) plan_.states.push_back(u);
      }
    }
    plan_.stateCount = static_cast<uint32_t>(plan_.states.size());
    plan_.coupled = plan_.stateCount;
    plan_.solver = true;
  }
  for (const CodeArgument* a = codeArguments; a; a = a->next) ++plan_.argumentCount;
  ForEachProgramQuantity([&](Symbol& s) {
    plan_.previously = plan_.previously || s.codeGenClass == 9;
    plan_.toBeSpecified = plan_.toBeSpecified || s.codeGenClass == 11;
  });
  plan_.dependsOnTime = problemKind == kProblemOde || HasUnwrittenAssignments(4, 8);
  // An expression that uses an integration parameter is evaluated outside main.
  plan_.sharedParameters = problemKind == kProblemOde && UsesIntegrationParameters();
  factorialUsed_ = ProgramUsesFactorial();
}

bool CSyntaxWriter::ProgramUsesFactorial() const {
  auto calls = [](const ExprNode* e) {
    for (const ExprNode* p = e; p; p = p->next) {
      if (p->kind == kFnFactorial) return true;
    }
    return false;
  };
  auto cellsCall = [&](const Symbol* m) {
    for (uint64_t i = 0; m && m->value.cells && i < CountMatrixCells(*m); ++i) {
      if (calls(m->value.cells[i])) return true;
    }
    return false;
  };
  bool used = cellsCall(equations) || cellsCall(coefficientMatrix) || cellsCall(rightHandSide);
  ForEachProgramQuantity([&](Symbol& s) {
    if (!used && s.codeGenClass != 0 && s.codeGenClass != kClassUnused && calls(GetSymbolValue(s))) used = true;
  });
  for (const ProgramOutputFile& f : plan_.files) {
    for (const ProgramOutputValue& v : f.values) used = used || calls(v.expression);
  }
  return used;
}

// ---- Prototypes --------------------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> CSyntaxWriter::ProgramPrototypes(bool members) const {
  // (name, prototype without "static" and ";") in the order the file declares them.
  std::vector<std::pair<std::string, std::string>> list;
  const bool integrated = problemKind != kProblemAlgebraic;
  const std::string sectionParameters =
      integrated ? "( double " + plan_.time + ", char isIntegratorBoundary )" : "( void )";
  const bool ode = problemKind == kProblemOde;
  if (plan_.readsInput) {
    list.emplace_back("ReadInputFile",
                      ode ? "char*  ReadInputFile( double* tInitial, double* tFinal, double* tStep, double* absError, "
                            "double* relError, double* printIntScreenDbl, double* printIntFileDbl )"
                          : problemKind == kProblemNonlinear ? "char*  ReadInputFile( double* absError )"
                                                             : "char*  ReadInputFile( void )");
  }
  // Declared only where their sources are copied: a static function declared and never
  // defined is a warning.
  if (plan_.readsInput && !members) {
    list.emplace_back("ReadFormattedNumbers", "char*  ReadFormattedNumbers( FILE* Fptr, const char* name, ... )");
    list.emplace_back("ReadFormattedString",
                      "char*  ReadFormattedString(  FILE* Fptr, double* numberToReturnToCallingFunction )");
  }
  if ((plan_.readsInput || plan_.argumentCount) && !members) {
    list.emplace_back("StringToDouble", "double StringToDouble( char *s )");
  }
  const bool outputs = plan_.outputCount > 0;
  if (outputs) {
    list.emplace_back("CalculateOutput", integrated ? "void  CalculateOutput( double " + plan_.time + " )"
                                                    : "void   CalculateOutput( double Output[] )");
    list.emplace_back("OpenOutputFilesWriteHeaders",
                      "char*  OpenOutputFilesWriteHeaders( int isPrintToScreen, int isPrintToFile )");
    list.emplace_back("OutputFormattedNumbers", "void  OutputFormattedNumbers( FILE* Fptr, double* Output, ... )");
    list.emplace_back("OutputToScreenOrFile",
                      integrated ? "void   OutputToScreenOrFile( double " + plan_.time +
                                ", double Output[], int isPrintToScreen, int isPrintToFile )"
                          : "void   OutputToScreenOrFile( double Output[], int isPrintToScreen, int isPrintToFile )");
    list.emplace_back("CloseOutputFiles",
                      "char*  CloseOutputFiles( char* errorMessage, int isPrintToScreen, int isPrintToFile )");
  }
  list.emplace_back("Kteqns", integrated ? "char*  Kteqns( double " + plan_.time +
                                        ", double VAR[], double VARp[], char isIntegratorBoundary )"
                                  : "char*  Kteqns( void )");
  if (UsesIntegratorRoutine()) {
    list.emplace_back("KtIntegrateForwardOrBackward",
                      "char*  KtIntegrateForwardOrBackward( int numVariables, double varArrayToIntegrate[], double "
                      "OutputToFill[], double tInitial, double tFinal, double tStep, double absError, double "
                      "relError, int printIntScreen, int printIntFile )");
  }
  list.emplace_back("CalculateConstants", "void   CalculateConstants( void )");
  if (plan_.solver) {
    list.emplace_back("KtSolveLinearEquation",
                      "char*  KtSolveLinearEquation( int size, double* a[], double b[], double x[] )");
  }
  if (loopRanges) list.emplace_back("AppendLoopValues", "char*  AppendLoopValues( char* errorMessage )");
  if (plan_.stateCount) {
    list.emplace_back("SetArrayFromVariables", "void   SetArrayFromVariables( double VAR[] )");
    list.emplace_back("SetVariablesFromArray", "void   SetVariablesFromArray( double VAR[] )");
  }
  if (members) {
    // A C file defines these before their one caller; a class declares every member.
    if (plan_.dependsOnTime) {
      list.emplace_back("CalculateQuantitiesThatDependOnTXEtc", "void  CalculateQuantitiesThatDependOnTXEtc" + sectionParameters);
    }
    if (plan_.previously) {
      list.emplace_back("CalculateSpecifiedAssignedQuantities", "void  CalculateSpecifiedAssignedQuantities" + sectionParameters);
    }
    if (plan_.toBeSpecified) {
      list.emplace_back("CalculateSpecifiedInCodeQuantities", "void  CalculateSpecifiedInCodeQuantities" + sectionParameters);
    }
    if (plan_.coupled) {
      list.emplace_back("SolveCoupledLinearEquations", CoupledSolvePrototype());
    }
    list.emplace_back("CalculateRemainingQuantities", "void  CalculateRemainingQuantities" + sectionParameters);
    if (plan_.stateCount) list.emplace_back("SetDerivativeArray", "void  SetDerivativeArray( double VARp[] )");
  }
  return list;
}

std::string CSyntaxWriter::CoupledSolvePrototype() const {
  const std::string time = problemKind == kProblemOde ? "double " + plan_.time + ", " : "";
  return "char*  SolveCoupledLinearEquations( " + time + "double *coef[], double rhs[] )";
}

std::string CSyntaxWriter::PrototypeOf(const char* name) const {
  for (const auto& [n, prototype] : ProgramPrototypes(false)) {
    if (n == name) return prototype;
  }
  return {};
}

void CSyntaxWriter::WriteIncludes() {
  WriteRaw("\n#include <ctype.h>\n#include <math.h>");
  if (plan_.readsInput || plan_.outputCount) WriteRaw("\n#include <stdarg.h>");
  WriteRaw("\n#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>");
  char line[96];
  if (plan_.solver) {
    std::snprintf(line, sizeof line, "\n#define  myNumberOfCoupledLinearEqns %u", plan_.coupled);
    WriteRaw(line);
  }
  if (plan_.stateCount) {
    std::snprintf(line, sizeof line, IsCOrCppWriter() && LanguageId() == kLanguageCpp ? "\n#define  myNumberOfODES  %u"
                                                                                        : "\n#define  myNumberOfODES %u",
                  plan_.stateCount);
    WriteRaw(line);
  }
  if (UsesIntegratorRoutine() && plan_.outputCount) {
    // An output that is no finite number ends the integration, named.
    WriteRaw("\n#define  KtOutputFailure myOutputFailure");
  }
  // A nonlinear solution that was not reached is no row of the file.
  if (problemKind == kProblemNonlinear) WriteRaw("\n#define  KtWriteFailurePoint 0");
  if (problemKind == kProblemOde && UsesIntegratorRoutine()) {
    // The integrator's error names the time in the units of the files' t column.
    const double scale = GetErrorLineTimeScale(HasDefaultOutputFile());
    if (scale != 1.0) {
      std::snprintf(line, sizeof line, "\n#define  KtErrorLineTimeScale %.17g", scale);
      WriteRaw(line);
    }
  }
  WriteRaw("\n");
}

void CSyntaxWriter::WritePrototypes(const char* prefix, bool members) {
  for (const auto& [name, prototype] : ProgramPrototypes(members)) {
    WriteRaw("\n");
    WriteRaw(prefix);
    WriteRaw(prototype.c_str());
    WriteRaw(";");
  }
  WriteRaw("\n");
}

// ---- Globals -----------------------------------------------------------------------------

void CSyntaxWriter::WriteGlobalDeclarations(const char* prefix) {
  const char* indent = prefix;
  // Every quantity the program reads, computes or integrates is a file-scope variable, so
  // each section function sees the values the others computed.
  std::string line = std::string("\n") + indent + "double ";
  bool first = true;
  for (const Symbol* s : plan_.globals) {
    line += ListSeparator(first);
    line += GetVariableName(*s);
    first = false;
    if (line.size() > 100) {
      WriteRaw((line + ";").c_str());
      line = std::string("\n") + indent + "double ";
      first = true;
    }
  }
  if (!first) WriteRaw((line + ";").c_str());
  char text[256];
  std::string rest = std::string("\n") + indent + "double " + PiName() + " = 3.141592653589793";
  if (plan_.zCount) {
    std::string stem;
    MakeLoopIndexName(stem);
    std::snprintf(text, sizeof text, ", %s[%u]", stem.c_str(), plan_.zCount + 1);
    rest += text;
  }
  if (plan_.coupled) {
    std::snprintf(text, sizeof text, ", _COEF[%u][%u], *COEF[%u], RHS[%u]", plan_.coupled, plan_.coupled, plan_.coupled,
                  plan_.coupled);
    rest += text;
  }
  if (problemKind == kProblemNonlinear && plan_.coupled) {
    std::snprintf(text, sizeof text, ", RHSGUESS[%u]", plan_.coupled);
    rest += text;
  }
  if (UsesIntegratorRoutine() && plan_.stateCount) rest += ", varArrayToIntegrate[myNumberOfODES]";
  if (plan_.outputCount) {
    std::snprintf(text, sizeof text, ", Output[%zu]", plan_.outputCount);
    rest += text;
  }
  WriteRaw((rest + ";").c_str());
  if (NeedsDegToRad()) WriteRaw((std::string("\n") + indent + "double DEGtoRAD = 0.0174532925199432957692369;").c_str());
  if (NeedsRadToDeg()) WriteRaw((std::string("\n") + indent + "double RADtoDEG = 57.2957795130823208767981548;").c_str());
  if (plan_.sharedParameters) {
    WriteRaw((std::string("\n") + indent + "double tInitial, tFinal, tStep, absError, relError;").c_str());
  }
  if (problemKind == kProblemOde) WriteRaw((std::string("\n") + indent + "unsigned long myNumberOfCallsToKteqns = 0ul;").c_str());
  // The error of an output that is no finite number, and of equations that could not be
  // solved on a nonlinear problem's way to its solution.
  if (plan_.outputCount) WriteRaw((std::string("\n") + indent + "char*  myOutputFailure = NULL;").c_str());
  if (problemKind == kProblemNonlinear) WriteRaw((std::string("\n") + indent + "char*  myEquationsFailure = NULL;").c_str());
  WriteRaw("\n");
}

// ---- main --------------------------------------------------------------------------------

void CSyntaxWriter::WriteMainFunction(const std::string& qualifier) {
  const bool ode = problemKind == kProblemOde;
  const bool cpp = LanguageId() == kLanguageCpp;
  std::string q = qualifier;
  WriteRaw(plan_.argumentCount ? "\nint  main( int numberOfCommandLineArguments, char *arrayOfCommandLineArguments[] )\n{"
                               : "\nint  main( void )\n{");
  // Loops end at the first failure, which the error message holds.
  const bool errorUsed = plan_.readsInput || plan_.outputCount || UsesIntegratorRoutine() || plan_.coupled || loopRanges;
  const bool nonlinear = problemKind == kProblemNonlinear;
  if (ode) {
    WriteRaw(plan_.sharedParameters
                 ? "\n\tdouble printIntScreenDbl = 0, printIntFileDbl = 0;"
                 : "\n\tdouble tInitial = 0, tFinal = 0, tStep = 0, absError = 0, relError = 0, printIntScreenDbl = 0, printIntFileDbl = 0;");
  }
  if (nonlinear) WriteRaw("\n\tint    printIntScreen = 100, printIntFile = 100;\n\tdouble absError = 0;");
  if (errorUsed) WriteRaw("\n\tchar*  errorMessage = NULL;");
  if (plan_.coupled) {
    char line[160];
    std::snprintf(line, sizeof line,
                  cpp ? "\n\tfor( int iloop = 0;  iloop < %u;  iloop++ )  COEF[iloop] = &(_COEF[iloop][0]);"
                      : "\n\t{ int iloop;  for( iloop = 0;  iloop < %u;  iloop++ )  COEF[iloop] = &(_COEF[iloop][0]); }",
                  plan_.coupled);
    WriteRaw(line);
  }
  if (plan_.argumentCount) {
    // The program name is argument 0: n program arguments make n + 1. The file name is
    // a text of the format like any other (escaped), not a part of the program.
    char line[320];
    char expects[160];
    std::snprintf(expects, sizeof expects, " expects %u%s command line argument%s (not ", plan_.argumentCount,
                  plan_.argumentCount > 1 ? " space-separated" : "", plan_.argumentCount > 1 ? "s" : "");
    std::snprintf(line, sizeof line, "\n\tif( numberOfCommandLineArguments != %u )\n\t{\n\t\tprintf( ",
                  plan_.argumentCount + 1);
    WriteText((line + CLiteral("\nError: " + NameWithoutFolder(fileBaseName) + expects, true) +
               " \"%d).\\n\", numberOfCommandLineArguments - 1 );\n\t\treturn 1;\n\t}").c_str());
    unsigned index = 1;
    for (const CodeArgument* a = codeArguments; a; a = a->next, ++index) {
      // A text that is no number (or a number past the range of a double) gives no value:
      // the program says which argument it was and ends.
      // (Names of any length: no buffer of a fixed size.)
      const std::string name = GetVariableName(*a->symbol);
      WriteText(("\n\t" + name + " = StringToDouble( arrayOfCommandLineArguments[" + std::to_string(index) +
                 "] );\n\tif( !isfinite( " + name + " ) )\n\t{").c_str());
      std::string literal = CLiteral("\nError: The command line argument " + std::to_string(index) + " for " +
                                         (a->symbol->name ? a->symbol->name : name) + " is not a number:",
                                     true);
      literal.insert(literal.size() - 1, " %s\\n");
      WriteRaw(("\n\t\tprintf( " + literal + ", arrayOfCommandLineArguments[" + std::to_string(index) +
                "] );\n\t\treturn 1;\n\t}").c_str());
    }
  }
  if (plan_.readsInput) {
    WriteText(ode ? ("\n\terrorMessage = " + q + "ReadInputFile( &tInitial, &tFinal, &tStep, &absError, &relError, "
                     "&printIntScreenDbl, &printIntFileDbl );").c_str()
                  : nonlinear ? ("\n\terrorMessage = " + q + "ReadInputFile( &absError );").c_str()
                              : ("\n\terrorMessage = " + q + "ReadInputFile();").c_str());
  }
  const std::string screen = ode ? "(int)printIntScreenDbl" : nonlinear ? "printIntScreen" : "1";
  const std::string file = ode ? "(int)printIntFileDbl" : nonlinear ? "printIntFile" : "1";
  if (plan_.outputCount) {
    WriteText(("\n\tif( !errorMessage ) errorMessage = " + q + "OpenOutputFilesWriteHeaders( " + screen + ", " + file +
               " );").c_str());
  }
  if (plan_.readsInput || plan_.outputCount) WriteRaw("\n\tif( errorMessage ) return 1;");
  WriteUnitConversions("\n\t");
  // With loops every pass starts from the initial values, kept before the first pass.
  const bool keepInitial = ode && loopRanges && plan_.stateCount;
  if (keepInitial) {
    char line[128];
    std::snprintf(line, sizeof line, "\n\tdouble initialValuesOfVariables[%u];", plan_.stateCount);
    WriteRaw(line);
    WriteText(("\n\t" + q + "SetArrayFromVariables( initialValuesOfVariables );").c_str());
  }
  WriteLoopHeaders();
  if (keepInitial) WriteText(("\n\t" + q + "SetVariablesFromArray( initialValuesOfVariables );").c_str());
  WriteText(("\n\t" + q + "CalculateConstants();").c_str());
  if (ode) {
    WriteText(("\n\t" + q + "SetArrayFromVariables( varArrayToIntegrate );").c_str());
    WriteText(("\n\terrorMessage = " + q + "KtIntegrateForwardOrBackward( myNumberOfODES, "
               "varArrayToIntegrate, Output, tInitial, tFinal, tStep, absError, relError, " + screen + ", " +
               file + " );").c_str());
  } else if (nonlinear) {
    const BuiltinSymbols& b = GetBuiltinSymbols();
    const char* rel = GetInputValueTextOfQuantity(b.relError, nullptr);
    WriteText(("\n\t" + q + "SetArrayFromVariables( varArrayToIntegrate );").c_str());
    WriteText(("\n\terrorMessage = " + q + "KtIntegrateForwardOrBackward( myNumberOfODES, varArrayToIntegrate, "
               "Output, 0, 1, 0.01, absError, " + std::string(rel ? rel : "1.0E-08") + ", printIntScreen, printIntFile );")
                  .c_str());
    WriteNonlinearFailure();
  } else {
    // Coupled equations that cannot be solved give no outputs, and an output that is no
    // finite number is written as none: either error ends the program.
    WriteText(((plan_.coupled ? "\n\terrorMessage = " : "\n\t") + q + "Kteqns();").c_str());
    if (plan_.outputCount) {
      WriteText(((plan_.coupled ? "\n\tif( !errorMessage ) " : "\n\t") + q + "CalculateOutput( Output );").c_str());
      WriteText(((plan_.coupled ? "\n\tif( !errorMessage ) " : "\n\t") + q + "OutputToScreenOrFile( Output, 1, 1 );").c_str());
      WriteText("\n\tif( !errorMessage ) errorMessage = myOutputFailure;");
    }
  }
  // The error names the loop values it happened at.
  if (loopRanges) WriteText(("\n\tif( errorMessage ) errorMessage = " + q + "AppendLoopValues( errorMessage );").c_str());
  WriteLoopClosers();
  if (plan_.outputCount) {
    WriteText(("\n\terrorMessage = " + q + "CloseOutputFiles( errorMessage, " + screen + ", " + file + " );").c_str());
  }
  WriteRaw(errorUsed ? "\n\treturn errorMessage ? 1 : 0;\n}\n" : "\n\treturn 0;\n}\n");
}

// ---- Definitions -------------------------------------------------------------------------

void CSyntaxWriter::WriteReadInputFile(const std::string& qualifier) {
  const bool ode = problemKind == kProblemOde;
  WriteRaw(("\n\n" + DefinitionHead(PrototypeOf("ReadInputFile"), qualifier)).c_str());
  // The name is a C literal: a folder with backslashes or quotes must not end it.
  WriteRaw(("\n\tconst char*  inputFileName = " + CLiteral(std::string(fileBaseName ? fileBaseName : "") + ".in", false) +
            ";").c_str());
  // The message names the file it could not open (as the Fortran program's does).
  const std::string unopened =
      CLiteral("Error: unable to open input file " + std::string(fileBaseName ? fileBaseName : "") + ".in.", false);
  WriteRaw(("\n\tFILE*  inputFilePtr = fopen( inputFileName, \"r\" );"
            "\n\tchar*  errorMessage = !inputFilePtr ? (char*)" + unopened + " : NULL;").c_str());
  WriteCommentLine("\n\n\tEnsure input file can be opened and read comment lines.", false);
  WriteRaw("\n\tif( !errorMessage ) errorMessage = ReadFormattedString( inputFilePtr, NULL );"
           "\n\tif( !errorMessage ) errorMessage = ReadFormattedString( inputFilePtr, NULL );"
           "\n\tif( !errorMessage ) errorMessage = ReadFormattedString( inputFilePtr, NULL );"
           "\n\tif( !errorMessage ) errorMessage = ReadFormattedString( inputFilePtr, NULL );");
  // Each row by its quantity's name and units, so that a row out of place or units edited
  // into the file are read for what they say.
  struct Row {
    std::string name, units, address;
    bool readUnits = true;
  };
  auto readGroup = [&](const std::vector<Row>& rows) {
    if (rows.empty()) return;
    std::string line = "\n\tif( !errorMessage ) errorMessage = ReadFormattedNumbers( inputFilePtr";
    for (const Row& r : rows) {
      line += ", " + CLiteral(r.name, false) + ", " + (r.readUnits ? CLiteral(r.units, false) : "NULL") + ", " +
              r.address;
    }
    line += ", NULL );";
    WriteText(line.c_str());
  };
  auto quantityRow = [&](const Symbol* s, const char* name, const std::string& address) {
    return Row{InputRowName(s, name), InputRowUnits(s, name), address};
  };
  std::vector<Row> constants, states;
  for (const Symbol* s : plan_.constants) constants.push_back(quantityRow(s, nullptr, "&" + GetVariableName(*s)));
  for (const Symbol* s : plan_.states) states.push_back(quantityRow(s, nullptr, "&" + GetVariableName(*s)));
  readGroup(constants);
  readGroup(states);
  const BuiltinSymbols& b = GetBuiltinSymbols();
  if (ode) {
    readGroup({quantityRow(b.tInitial, "tInitial", "tInitial"), quantityRow(b.tFinal, "tFinal", "tFinal"),
               quantityRow(b.tStep, "tStep", "tStep"), Row{"printIntScreen", "#", "printIntScreenDbl"},
               Row{"printIntFile", "#", "printIntFileDbl"}, Row{"absError", "", "absError"},
               Row{"relError", "", "relError"}});
  } else if (problemKind == kProblemNonlinear) {
    readGroup({Row{"absError", "", "absError"}});
  }
  WriteCommentLine("\n\n\tClose the input file.", false);
  WriteRaw("\n\tif( inputFilePtr ) fclose( inputFilePtr );");
  WriteCommentLine("\n\n\tIf there is an error message, print it.", false);
  WriteRaw("\n\tif( errorMessage ) printf(\"\\n%s\\nFile: %s\\n\", errorMessage, inputFileName);");
  WriteRaw("\n\treturn errorMessage;\n}\n");
}

bool CSyntaxWriter::HasUnwrittenAssignments(int32_t lowest, int32_t highest) const {
  bool any = false;
  ForEachProgramQuantity([&](Symbol& s) {
    if (s.codeGenClass >= lowest && s.codeGenClass <= highest && SymbolHasValue(s) && s.codeGenClass != kClassInput &&
        s.codeGenClass != kClassState && s.codeGenClass != kClassIndependent)
      any = true;
  });
  return any;
}

void CSyntaxWriter::WriteSectionFunction(const std::string& qualifier, const char* name, int32_t limit) {
  const bool ode = problemKind != kProblemAlgebraic;
  const std::string parameters = ode ? "( double " + plan_.time + ", char isIntegratorBoundary )" : "( void )";
  WriteRaw(("\n\n" + DefinitionHead(std::string("void  ") + name + parameters, qualifier)).c_str());
  if (ode) WriteRaw(("\n\t(void)" + plan_.time + ";  (void)isIntegratorBoundary;").c_str());
  WriteRaw("\n");
  WriteClassAssignments(limit);
  CloseBlock();
}

void CSyntaxWriter::WriteDefinitions(const std::string& qualifier) {
  const bool ode = problemKind != kProblemAlgebraic;
  const bool nonlinear = problemKind == kProblemNonlinear;
  const std::string sectionArguments = ode ? "( " + plan_.time + ", isIntegratorBoundary );" : "();";
  if (plan_.readsInput) WriteReadInputFile(qualifier);

  WriteRaw(("\n\n" + DefinitionHead(PrototypeOf("CalculateConstants"), qualifier)).c_str());
  WriteConstantsComment();
  WriteRaw("\n");
  WriteClassAssignments(4);
  CloseBlock();

  // The groups evaluated at every call of Kteqns, each a function of its own.
  std::vector<std::string> calls;
  if (plan_.dependsOnTime) {
    WriteSectionFunction(qualifier, "CalculateQuantitiesThatDependOnTXEtc", 8);
    calls.push_back("CalculateQuantitiesThatDependOnTXEtc" + sectionArguments);
  }
  const bool previously = plan_.previously, toBeSpecified = plan_.toBeSpecified;
  const std::string parameters = ode ? "( double " + plan_.time + ", char isIntegratorBoundary )" : "( void )";
  auto openSection = [&](const char* name) {
    WriteRaw(("\n\n" + DefinitionHead(std::string("void  ") + name + parameters, qualifier)).c_str());
    if (ode) WriteRaw(("\n\t(void)" + plan_.time + ";  (void)isIntegratorBoundary;").c_str());
    WriteRaw("\n");
    calls.push_back(std::string(name) + sectionArguments);
  };
  if (previously) {
    openSection("CalculateSpecifiedAssignedQuantities");
    WriteSpecifiedGroup(true);
    CloseBlock();
  }
  if (toBeSpecified) {
    openSection("CalculateSpecifiedInCodeQuantities");
    WriteSpecifiedGroup(false);
    CloseBlock();
  }
  if (plan_.coupled && !nonlinear) {
    // Coefficients, right-hand side, solution and the update of the unknowns in one
    // function: the coefficient and right-hand-side arrays are its parameters.
    WriteRaw(("\n\n" + DefinitionHead(CoupledSolvePrototype(), qualifier)).c_str());
    if (problemKind == kProblemOde) WriteRaw(("\n\t(void)" + plan_.time + ";").c_str());
    char line[128];
    if (plan_.solver) {
      std::snprintf(line, sizeof line, "\n\tchar*  errorMessage;\n\tdouble %s[%u];", DerivativeArrayName(), plan_.coupled);
      WriteRaw(line);
    }
    WriteRaw("\n");
    {
      ScopedValue<int32_t> limit(classLimit, 15);
      WriteCoupledEquations();
    }
    WriteRaw("\n\treturn NULL;\n}\n");
  }
  WriteSectionFunction(qualifier, "CalculateRemainingQuantities", 16);
  calls.push_back("CalculateRemainingQuantities" + sectionArguments);

  if (plan_.stateCount) {
    auto copies = [&](bool intoArray) {
      for (size_t i = 0; i < plan_.states.size(); ++i) {
        const std::string name = GetVariableName(*plan_.states[i]);
        const std::string element = "VAR[" + std::to_string(i) + "]";
        WriteText(("\n\t" + (intoArray ? element + " = " + name : name + " = " + element) + ";").c_str());
      }
    };
    WriteRaw(("\n\n" + DefinitionHead(PrototypeOf("SetArrayFromVariables"), qualifier)).c_str());
    copies(true);
    WriteRaw("\n}\n");
    if (!nonlinear) {
      WriteRaw(("\n\n" + DefinitionHead("void  SetDerivativeArray( double VARp[] )", qualifier)).c_str());
      WriteArrayCopies(2, false);
      WriteRaw("\n}\n");
    }
    WriteRaw(("\n\n" + DefinitionHead(PrototypeOf("SetVariablesFromArray"), qualifier)).c_str());
    copies(false);
    WriteRaw("\n}\n");
  }

  // Kteqns: the named variables from the integrator's array, the groups in order, the
  // coupled equations, the derivatives back into the integrator's array.
  WriteRaw(("\n\n" + DefinitionHead(PrototypeOf("Kteqns"), qualifier)).c_str());
  if (plan_.coupled || nonlinear) WriteRaw("\n\tchar*  errorMessage;");
  if (nonlinear) WriteRaw("\n\tint    equationIndex;");
  if (problemKind == kProblemOde) WriteRaw("\n\tmyNumberOfCallsToKteqns++;\n");
  if (plan_.stateCount) WriteRaw("\n\tSetVariablesFromArray( VAR );");
  for (size_t i = 0; i < calls.size(); ++i) {
    const bool remaining = calls[i].rfind("CalculateRemainingQuantities", 0) == 0;
    if (remaining && plan_.coupled && !nonlinear) {
      const std::string time = problemKind == kProblemOde ? plan_.time + ", " : "";
      WriteRaw(("\n\tif( (errorMessage = SolveCoupledLinearEquations( " + time + "COEF, RHS )) != NULL ) return errorMessage;")
                   .c_str());
    }
    WriteRaw(("\n\t" + calls[i]).c_str());
  }
  if (nonlinear) {
    WriteNonlinearSolve();
  } else {
    if (plan_.stateCount) WriteRaw("\n\tSetDerivativeArray( VARp );");
    WriteRaw("\n\treturn NULL;\n}\n");
  }

  WriteAppendLoopValues(qualifier);
  if (plan_.outputCount) WriteOutputFunctions(qualifier);
}

void CSyntaxWriter::WriteOutputFunctions(const std::string& qualifier) {
  const bool ode = problemKind != kProblemAlgebraic;
  const std::string format = MakeNumberColumnFormat();
  const size_t fileCount = plan_.files.size();

  // CalculateOutput: what only the outputs need, then each output value.
  WriteRaw(("\n\n" + DefinitionHead(PrototypeOf("CalculateOutput"), qualifier)).c_str());
  if (ode) WriteRaw(("\n\t(void)" + plan_.time + ";").c_str());
  WriteRaw("\n");
  WriteClassAssignments(kClassUnused);
  {
    ScopedValue<int32_t> operation(walkOperation, kWalkOutputExpressions);
    unsigned index = 0;
    for (const ProgramOutputFile& f : plan_.files) {
      for (const ProgramOutputValue& v : f.values) {
        char head[64];
        std::snprintf(head, sizeof head, "\n\tOutput[%u] = ", index++);
        WriteText(head);
        if (v.residual) {
          // The sum of the equations' absolute values at this point.
          for (uint64_t i = 0; equations && i < CountMatrixCells(*equations); ++i) {
            WriteText(i ? " + fabs(" : "fabs(");
            WriteExpression(equations->value.cells[i], OutputStream());
            WriteText(")");
          }
        } else if (!v.expression) {
          WriteText("0.0");
        } else if (v.scale != 1.0) {
          WriteText("(");
          WriteExpression(v.expression, OutputStream());
          WriteText((")*" + FormatNumber(v.scale, false, true, false)).c_str());
        } else {
          WriteExpression(v.expression, OutputStream());
        }
        WriteText(";");
        if (v.scale != 1.0 && !v.units.empty()) {
          WriteTrailingComment(("Converted to " + v.units).c_str(), 54, CommentPlacement::kEndsAt);
        }
      }
    }
  }
  CloseBlock();

  // OutputFormattedNumbers: the blank count of each column, 0 after the last.
  WriteRaw(("\n\n" + DefinitionHead(PrototypeOf("OutputFormattedNumbers"), qualifier)).c_str());
  WriteRaw("\n\tva_list  args;\n\tint      blanks;\n\tva_start( args, Output );"
           "\n\twhile( (blanks = va_arg( args, int )) > 0 )\n\t{");
  WriteRaw(("\n\t\tfprintf( Fptr, \"%*s" + format + "\", blanks, \"\", *Output++ );").c_str());
  WriteRaw("\n\t}\n\tva_end( args );\n\tfputc( '\\n', Fptr );\n}\n");

  // The files and their headers.
  char line[256];
  std::snprintf(line, sizeof line, "\n\nstatic FILE* myFptr[%zu] = {", fileCount);
  std::string table = line;
  for (size_t k = 0; k < fileCount; ++k) table += " NULL,";
  table += " };\n";
  WriteRaw(table.c_str());
  WriteRaw(("\n" + DefinitionHead(PrototypeOf("OpenOutputFilesWriteHeaders"), qualifier)).c_str());
  std::snprintf(line, sizeof line, "\n\tconst char* headerFile[%zu];\n\tint  i;", fileCount);
  WriteRaw(line);
  const std::string base = fileBaseName ? fileBaseName : "";
  for (size_t k = 0; k < fileCount; ++k) {
    // The header names the file as the program opens it, folder and all.
    const std::string header = FormatOutputFileHeader(base + "." + std::to_string(k + 1), plan_.files[k].columns);
    std::snprintf(line, sizeof line, "\n\theaderFile[%zu] = ", k);
    WriteRaw(line);
    // The header is written with fputs, not as a format: a % in it is a plain character.
    WriteRaw((CLiteral(header, false) + ";").c_str());
  }
  // The files are opened before anything is shown: a file that cannot be opened is named,
  // and the program ends before it computes anything.
  std::snprintf(line, sizeof line, "\n\tstatic char  openFailure[%zu];", base.size() + 96);
  WriteRaw(line);
  WriteRaw("\n\tif( isPrintToFile )");
  std::snprintf(line, sizeof line, "\n\tfor( i = 0;  i < %zu;  i++ )\n\t{\n\t\tchar fileName[%zu];", fileCount,
                base.size() + 32);
  WriteRaw(line);
  WriteRaw(("\n\t\tsnprintf( fileName, sizeof fileName, " + CLiteral(base, true) + " \".%d\", i + 1 );").c_str());
  // The files opened before the one that failed get the error, as at every other failure.
  WriteRaw("\n\t\tif( (myFptr[i] = fopen( fileName, \"w\" )) == NULL )\n\t\t{"
           "\n\t\t\tsnprintf( openFailure, sizeof openFailure, \"Error: Unable to open/write to file %s.\", fileName );"
           "\n\t\t\tprintf( \"\\n%s\\n\", openFailure );"
           "\n\t\t\twhile( i-- > 0 ) { fprintf( myFptr[i], \"\\n%% %s\\n\", openFailure );  fclose( myFptr[i] );  myFptr[i] = NULL; }"
           "\n\t\t\treturn openFailure;\n\t\t}"
           "\n\t\tfputs( headerFile[i], myFptr[i] );\n\t}"
           "\n\tif( isPrintToScreen ) { fputc( '\\n', stdout );  fputs( headerFile[0], stdout ); }"
           "\n\treturn NULL;\n}\n");

  // CloseOutputFiles: the error into every open file and on the screen, then the summary.
  WriteRaw(("\n\n" + DefinitionHead(PrototypeOf("CloseOutputFiles"), qualifier)).c_str());
  // A file whose writes failed (a full disk, a size limit) is incomplete: it is named, no
  // file is reported as the output, and the program ends with that failure.
  std::snprintf(line, sizeof line, "\n\tstatic char  writeFailure[%zu];\n\tint  i, isFailed;\n\tfor( i = 0;  i < %zu;  i++ )\n\t{",
                base.size() + 112, fileCount);
  WriteRaw(line);
  WriteRaw("\n\t\tif( !myFptr[i] ) continue;\n\t\tif( errorMessage ) fprintf( myFptr[i], \"\\n%% %s\\n\", errorMessage );"
           "\n\t\tisFailed = ferror( myFptr[i] );\n\t\tif( fclose( myFptr[i] ) != 0 ) isFailed = 1;\n\t\tmyFptr[i] = NULL;"
           "\n\t\tif( isFailed )\n\t\t{");
  WriteRaw(("\n\t\t\tsnprintf( writeFailure, sizeof writeFailure, \"Error: Writing the file %s.%d failed (the disk may be "
            "full); the file is incomplete.\", " + CLiteral(base, false) + ", i + 1 );").c_str());
  WriteRaw("\n\t\t\tprintf( \"\\n%s\\n\", writeFailure );\n\t\t\tif( !errorMessage ) errorMessage = writeFailure;"
           "\n\t\t\tisPrintToFile = 0;\n\t\t}\n\t}"
           // The reason a run failed is on the screen whether its rows are or not.
           "\n\t(void)isPrintToScreen;"
           "\n\tif( errorMessage ) printf( \"\\n%% %s\\n\", errorMessage );");
  if (problemKind == kProblemOde) WriteRaw("\n\tprintf( \"\\n Number of calls to Kteqns: %lu\", myNumberOfCallsToKteqns );");
  if (plan_.readsInput) {
    WriteRaw(("\n\tprintf( " + CLiteral("\n Input is in the file " + base + ".in", true) + " );").c_str());
  }
  const std::string message = FormatOutputFileMessage(*this);
  // After a failure the files hold what was computed before it and the error: they are not
  // offered as the program's output.
  if (!message.empty()) {
    WriteRaw(("\n\tif( isPrintToFile && !errorMessage ) printf( " + CLiteral("\n " + message, true) + " );").c_str());
    // No file was opened: an older one of the name is not this run's.
    if (problemKind == kProblemOde) {
      WriteRaw("\n\tif( !isPrintToFile && !errorMessage ) printf( \"\\n No output file is written (printIntFile is 0).\" );");
    }
  }
  WriteRaw("\n\tprintf( \"\\n\" );");
  WriteRaw("\n\treturn errorMessage;\n}\n");

  // OutputToScreenOrFile: file 1's row to the screen, each file's row to its file.
  WriteRaw(("\n\n" + DefinitionHead(PrototypeOf("OutputToScreenOrFile"), qualifier)).c_str());
  // A value that is no finite number (a logarithm of 0, a root of a negative number) is
  // no result: nothing of the point is written, and the program says which output it was.
  {
    std::string names;
    size_t longest = 0;
    for (const ProgramOutputFile& f : plan_.files) {
      for (const ProgramOutputValue& v : f.values) {
        names += std::string(names.empty() ? "\n\t   " : ",\n\t   ") + CLiteral(v.name, false);
        longest = std::max(longest, v.name.size());
      }
    }
    std::snprintf(line, sizeof line, "\n\tstatic const char* const outputNames[%zu] = {", plan_.outputCount);
    WriteRaw(line);
    WriteRaw((names + " };").c_str());
    std::snprintf(line, sizeof line, "\n\tstatic char  outputFailure[%zu];\n\tint  i;", longest + 64);
    WriteRaw(line);
  }
  if (ode) WriteRaw(("\n\tCalculateOutput( " + plan_.time + " );").c_str());
  // A nonlinear problem's row is its solution, at the end of the path from the guesses: the
  // start of the path (tau = 0) is the guesses, no solution, so one row per solve.
  if (problemKind == kProblemNonlinear) WriteRaw(("\n\tif( " + plan_.time + " == 0.0 ) return;").c_str());
  std::snprintf(line, sizeof line,
                "\n\tfor( i = 0;  i < %zu;  i++ )\n\t  if( !isfinite( Output[i] ) )\n\t  {"
                "\n\t    snprintf( outputFailure, sizeof outputFailure, \"Error: The output %%s is not a finite real number.\", "
                "outputNames[i] );\n\t    myOutputFailure = outputFailure;\n\t    return;\n\t  }",
                plan_.outputCount);
  WriteRaw(line);
  size_t offset = 0;
  for (size_t k = 0; k < fileCount; ++k) {
    std::string blanks;
    for (unsigned b : plan_.files[k].blanks) blanks += std::to_string(b) + ", ";
    // One blank count per column: as long as the file is wide.
    const std::string tail = "Output + " + std::to_string(offset) + ", " + blanks + "0 );";
    if (k == 0) WriteRaw(("\n\tif( isPrintToScreen ) OutputFormattedNumbers( stdout, " + tail).c_str());
    const std::string file = "myFptr[" + std::to_string(k) + "]";
    WriteRaw(("\n\tif( isPrintToFile && " + file + " ) OutputFormattedNumbers( " + file + ", " + tail).c_str());
    offset += plan_.files[k].values.size();
  }
  WriteRaw("\n}\n");
}

bool CSyntaxWriter::WriteWithinWidth(const std::function<void()>& write) {
  MemoryTextStream memory;
  std::FILE* file = outputStream;
  if (!memory.file()) {
    write();  // as it comes, then
    return true;
  }
  {
    ScopedValue<std::FILE*> output(outputStream, memory.file());
    write();
  }
  const std::string text = WrapCLines(memory.Take(), EffectiveLineWidth());
  // A write that falls short (a full disk, a size limit) leaves the stream's error set: the
  // file is reported as not written when it is closed, as any other failed write.
  if (file) std::fwrite(text.data(), 1, text.size(), file);
  return file != nullptr;
}

bool CSyntaxWriter::Generate() {
  PlanProgram();
  if (!WriteInputFile()) return false;
  const bool written = WriteWithinWidth([&] {
    WriteFileHeader();
    WriteSessionComments();
    WriteIncludes();
    WritePrototypes("static ", false);
    WriteHelperFunctions();
    WriteGlobalDeclarations("");
    WriteMainFunction("");
    WriteDefinitions("");
    if (plan_.readsInput) WriteInputUnitTable();
  });
  if (!written) return false;
  if (plan_.readsInput || plan_.argumentCount) CopyProgramFile("StringToDouble.c", 2);
  if (plan_.readsInput) CopyProgramFile("ReadFormattedNumbers.c", 2);
  // A nonlinear problem solves with the routine whatever the number of unknowns.
  if (problemKind == kProblemNonlinear && subs && !NeedsLinearSolverRoutine()) CopyProgramFile("KtSolveLinearEquation.c", 1);
  return WriteAuxiliaryFiles();
}

void CSyntaxWriter::WriteInputUnitTable() {
  // Within the program's width like the rest of its own text: one entry a line, wrapped.
  WriteCommentLine("\n\nThe units an input file may give its values in: factors into kg, meter, second, radian, Coulomb,"
                   " and the exponents of those dimensions.", false);
  WriteRaw("\nstatic const struct KtUnitName {\n\tconst char*  name;\n\tint  row;\n\tdouble  factor;\n\tdouble  exps[5];"
           "\n} KtUnitNames[] = {");
  char line[256];
  for (const ProgramUnitName& u : GetProgramUnitNames()) {
    std::snprintf(line, sizeof line, "\n\t{ \"%s\", %d, %.17g, { %g, %g, %g, %g, %g } },", u.name.c_str(), u.row, u.factor,
                  u.exponents[0], u.exponents[1], u.exponents[2], u.exponents[3], u.exponents[4]);
    WriteText(line);
  }
  WriteRaw("\n};\nstatic const struct KtUnitPrefix {\n\tconst char*  name;\n\tconst char*  symbol;\n\tdouble  factor;"
           "\n} KtUnitPrefixes[] = {");
  for (const UnitPrefix& p : GetUnitPrefixTable()) {
    std::snprintf(line, sizeof line, "\n\t{ \"%s\", \"%s\", %.17g },", p.name, p.symbol, p.factor);
    WriteText(line);
  }
  WriteRaw("\n};\n");
}

void CSyntaxWriter::WriteNonlinearSolve() {
  // At the start the equations' values at the guesses, with the sign the solve needs:
  // J dx/dtau = -f(guess); then the Jacobian at the current point and the solve.
  const uint32_t n = plan_.coupled;
  ScopedValue<int32_t> operation(walkOperation, kWalkOutputExpressions);
  WriteText(("\n\tif( isIntegratorBoundary && " + plan_.time + " == 0.0 )\n\t{").c_str());
  for (uint32_t i = 0; i < n && equations && i < CountMatrixCells(*equations); ++i) {
    WriteText(("\n\t  RHSGUESS[" + std::to_string(i) + "] = -(").c_str());
    WriteExpression(equations->value.cells[i], OutputStream());
    WriteText(");");
  }
  WriteText("\n\t}");
  for (uint32_t i = 0; i < n && equations && i < CountMatrixCells(*equations); ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      // The partial derivative (the equations are not linear: no coefficient warning).
      ExprNode* d = Differentiate(equations->value.cells[i], plan_.states[j], nullptr, 0, false, true);
      if (d && !IsZeroSentinel(d)) d = SimplifyDeep(d);
      WriteText(("\n\tCOEF[" + std::to_string(i) + "][" + std::to_string(j) + "] = ").c_str());
      if (d) {
        WriteExpression(d, OutputStream());
      } else {
        WriteText("0.0");
      }
      WriteText(";");
    }
  }
  // An equation that is no finite number, or a Jacobian that cannot be solved with, ends
  // the way to the solution (the integrator would name a step that became too small).
  char line[512];
  std::snprintf(line, sizeof line,
                "\n\tfor( equationIndex = 0;  equationIndex < %u;  equationIndex++ )\n\t  if( !isfinite( RHSGUESS[equationIndex] ) )"
                "\n\t    return errorMessage = myEquationsFailure = (char*)\"an equation is not a finite number\";", n);
  WriteRaw(line);
  std::snprintf(line, sizeof line,
                "\n\tif( (errorMessage = KtSolveLinearEquation( %u, COEF, RHSGUESS, VARp )) != NULL )"
                "\n\t  return myEquationsFailure = strstr( errorMessage, \"singular\" ) ? (char*)\"their Jacobian is singular\""
                "\n\t                                                         : (char*)\"their Jacobian is not a finite number\";"
                "\n\treturn NULL;\n}\n", n);
  WriteRaw(line);
}

void CSyntaxWriter::WriteNonlinearFailure() {
  // The integrator's error (its step, its t) is no word of a nonlinear problem: the error
  // says that no solution was reached, why, and where the unknowns were.
  std::string names;
  const std::string format = "Error: No solution of the nonlinear equations was found from the guesses (%s" +
                             NamedValuesFormat(" at ", plan_.states, &names) + ").";
  // The unknowns where the integration stopped are those of its array.
  std::string values;
  for (size_t i = 0; i < plan_.states.size(); ++i) values += ", varArrayToIntegrate[" + std::to_string(i) + "]";
  char line[96];
  std::snprintf(line, sizeof line, "\n\t\tstatic char  nonlinearFailure[%zu];", format.size() + 24 * plan_.states.size() + 64);
  WriteRaw("\n\tif( errorMessage && myOutputFailure ) errorMessage = myOutputFailure;\n\telse if( errorMessage )\n\t{");
  WriteRaw(line);
  WriteText(("\n\t\tsnprintf( nonlinearFailure, sizeof nonlinearFailure, " + CLiteral(format, false) +
             ", myEquationsFailure ? myEquationsFailure : \"their Jacobian is singular or nearly so\"" + values + " );")
                .c_str());
  WriteRaw("\n\t\terrorMessage = nonlinearFailure;\n\t}");
}

void CSyntaxWriter::WriteAppendLoopValues(const std::string& qualifier) {
  if (!loopRanges) return;
  std::string values;
  const std::string format = "%.*s" + NamedValuesFormat(" for ", LoopVariables(), &values) + ".";
  WriteRaw(("\n\n" + DefinitionHead(PrototypeOf("AppendLoopValues"), qualifier)).c_str());
  char line[160];
  std::snprintf(line, sizeof line, "\n\tstatic char  withLoopValues[%zu];\n\tint  messageLength = (int)strlen( errorMessage );",
                format.size() + 512);
  WriteRaw(line);
  WriteRaw("\n\tif( errorMessage == withLoopValues ) return errorMessage;"
           "\n\tif( messageLength > 0 ) {\n\t   if( errorMessage[messageLength-1] == '.' )\n\t      messageLength--;\n\t}");
  WriteText(("\n\tsnprintf( withLoopValues, sizeof withLoopValues, " + CLiteral(format, false) + ", messageLength, errorMessage" +
             values + " );").c_str());
  WriteRaw("\n\treturn withLoopValues;\n}\n");
}
