// The MATLAB writer's program: one function file with the input values as statements, the
// computations, the direct solution (algebraic) or ode45 (ODE), and output to the screen and
// to numbered files in the common layout. Every function shares the program's quantities
// through global declarations, which MATLAB and Octave treat alike.
#include <cstring>
#include <string>
#include <vector>

#include "codegen/languages/matlab_syntax_writer.h"
#include "codegen/output/output_column_units.h"
#include "codegen/output/output_file_format.h"
#include "codegen/output/output_requests.h"
#include "codegen/programs/program_output_columns.h"
#include "codegen/programs/quantity_walk.h"
#include "interpreter/input/input_defaults.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/input/input_units.h"
#include "interpreter/input/input_values.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/expr/builtin_symbols.h"

namespace {

constexpr int32_t kClassInput = 3;
constexpr int32_t kClassIndependent = 5;
constexpr int32_t kClassState = 6;
constexpr int32_t kClassUnused = 18;

// A MATLAB character literal: apostrophes doubled.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}


}  // namespace

void MatlabSyntaxWriter::PlanProgram() {
  plan_ = ProgramPlan{};
  plan_.files = CollectProgramOutputFiles(*this);
  for (const ProgramOutputFile& f : plan_.files) plan_.outputCount += f.values.size();
  plan_.stateCount = odeStates && odeStates->value.cells ? odeStates->rows : 0;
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
  if (problemKind == kProblemNonlinear) {
    for (uint64_t i = 0; solvedFor && i < CountMatrixCells(*solvedFor); ++i) {
      if (Symbol* u = GetMatrixCellSymbol(*solvedFor, i)) plan_.states.push_back(u);
    }
    plan_.stateCount = static_cast<uint32_t>(plan_.states.size());
  }
  const Symbol* t = GetIndependentVariableSymbol();
  plan_.time = t ? GetVariableName(*t) : std::string("t");
}

void MatlabSyntaxWriter::WriteGlobals(bool withParameters) {
  // A global declaration is no expression that can be continued: each line is a
  // declaration of its own, kept within the width.
  const size_t width = EffectiveLineWidth();
  std::string line = "\nglobal  ";
  auto add = [&](const std::string& name) {
    if (line.size() > 9 && line.size() + 1 + name.size() + 1 > width + 1) {
      WriteRaw((line + ";").c_str());
      line = "\nglobal  ";
    }
    line += " " + name;
  };
  if (withParameters && problemKind == kProblemOde && UsesIntegrationParameters()) {
    for (const char* name : {"tInitial", "tFinal", "tStep", "absError", "relError"}) add(name);
  }
  for (const Symbol* s : plan_.globals) add(GetVariableName(*s));
  add("DEGtoRAD");
  add("RADtoDEG");
  if (plan_.zCount) {
    std::string stem;
    MakeLoopIndexName(stem);
    add(stem);
  }
  if (CountCoupledEquations()) {
    for (const char* name : {"COEF", "RHS", "SolutionToAlgebraicEquations"}) add(name);
  }
  WriteRaw((line + ";").c_str());
}

void MatlabSyntaxWriter::WriteFunctionHead(const std::string& results) {
  const std::string name = FunctionFileName();
  std::string head = results.empty() ? "function " + name : "function " + results + " = " + name;
  unsigned count = 0;
  for (const CodeArgument* a = codeArguments; a; a = a->next) {
    head += count++ == 0 ? "( " : ", ";
    head += GetVariableName(*a->symbol);
  }
  if (count) {
    // The name is a MATLAB name (the file name was checked), so it can stand in the format.
    char check[256];
    std::snprintf(check, sizeof check,
                  " )\nif( nargin ~= %u ) error( '%s expects %u (not %%d) command line arguments.', nargin ),  end", count,
                  name.c_str(), count);
    head += check;
    // Each argument must be one real number (a text or a complex number gives no value).
    for (const CodeArgument* a = codeArguments; a; a = a->next) {
      const std::string argument = GetVariableName(*a->symbol);
      head += "\nif( ~isnumeric(" + argument + ") || ~isscalar(" + argument + ") || ~isreal(" + argument +
              ") || ~isfinite(" + argument + ") ),  error( '%s', " +
              Quoted(std::string("The program argument ") + (a->symbol->name ? a->symbol->name : argument.c_str()) +
                     " is not a number.") + " ),  end";
    }
  }
  WriteRaw((head + "\n").c_str());
}

void MatlabSyntaxWriter::WriteMainGlobals() {
  // The program's arguments are shared with its functions as globals like every other
  // input. A name cannot be declared global while an argument of that name exists, so the
  // values are kept aside, the arguments cleared, and the globals take the values.
  std::string names;
  for (const CodeArgument* a = codeArguments; a; a = a->next) names += (names.empty() ? "" : ", ") + GetVariableName(*a->symbol);
  if (names.empty()) {
    WriteGlobals();
    return;
  }
  std::string blankSeparated = names;
  for (char& c : blankSeparated) {
    if (c == ',') c = ' ';
  }
  WriteRaw(("\nprogramArgumentValues = { " + names + " };").c_str());
  WriteRaw(("\nclear " + blankSeparated + ";").c_str());
  WriteGlobals();
  WriteRaw(("\n[" + names + "] = programArgumentValues{:};").c_str());
}

void MatlabSyntaxWriter::WriteInputRow(const std::string& name, const std::string& value, const std::string& units,
                                       const std::string& description) {
  char row[512];
  std::snprintf(row, sizeof row, "\n%-32s= %-24s %-2s%-16s    %s", name.c_str(), (value + ";").c_str(), "% ",
                units.c_str(), description.c_str());
  WriteRaw(row);
}

void MatlabSyntaxWriter::WriteInputSection() {
  // The table of input values as statements of the program itself.
  WriteRaw("\n");
  WriteInputFileBorder('+');
  char header[256];
  std::snprintf(header, sizeof header, "%-2s%-30s| %-24s | %-17s | %s\n", "%", "Quantity", "Value", "Units",
                "Description");
  WriteRaw(header);
  WriteInputFileBorder('|');
  auto row = [&](const Symbol* s, const char* name, const char* description, const char* defaultValue) {
    const char* value = GetInputValueTextOfQuantity(s, s ? nullptr : name);
    const char* units = GetQuantityUnitsText(s, s ? nullptr : name, true);
    WriteInputRow(s ? GetVariableName(*s) : name, value ? value : defaultValue, units ? units : "", description);
  };
  for (const Symbol* s : plan_.constants) row(s, nullptr, "Constant", "0.0");
  const bool nonlinear = problemKind == kProblemNonlinear;
  for (const Symbol* s : plan_.states) row(s, nullptr, nonlinear ? "Guess" : "Initial Value", "0.0");
  const BuiltinSymbols& b = GetBuiltinSymbols();
  if (problemKind == kProblemOde && !IsSFunctionWriter()) {
    WriteRaw("\n");
    row(b.tInitial, "tInitial", "Initial Time", "0.0");
    row(b.tFinal, "tFinal", "Final Time", "10.0");
    const char* step = GetInputValueText(b.tStep, nullptr, nullptr, InputTextMode::kDefault, nullptr);
    row(b.tStep, "tStep", "Integration Step", step ? step : "0.05");
    const char* vs = GetInputValueTextOfQuantity(nullptr, "printIntScreen");
    const char* vf = GetInputValueTextOfQuantity(nullptr, "printIntFile");
    WriteInputRow("printIntScreen", vs ? vs : "1", "0 or +integer", "0 is NO screen output");
    WriteInputRow("printIntFile", vf ? vf : "1", "0 or +integer", "0 is NO file   output");
    // The defaults of the in-program run and of the other languages' input files.
    const char* abs = GetInputValueTextOfQuantity(b.absError, nullptr);
    const char* rel = GetInputValueTextOfQuantity(b.relError, nullptr);
    WriteInputRow("absError", abs ? abs : "1.0E-05", "", "Absolute Error");
    WriteInputRow("relError", rel ? rel : GetDefaultRelErrorText().c_str(), "", "Relative Error");
  } else {
    if (nonlinear) {
      WriteRaw("\n");
      const char* abs = GetInputValueTextOfQuantity(b.absError, nullptr);
      WriteInputRow("absError", abs ? abs : "1.0E-09", "", "Absolute Error");
    }
    if (plan_.outputCount) {
      WriteInputRow("shouldPrintToScreen", "1", "NoUnits", "0 or 1");
      WriteInputRow("shouldPrintToFile", "1", "NoUnits", "0 or 1");
    }
  }
  WriteRaw("\n");
  WriteInputFileBorder('+');
  for (const std::string& note : InputFileNoteLines()) WriteRaw((note.empty() ? "%\n" : "% " + note + "\n").c_str());
  WriteInputFileBorder('-');
}

void MatlabSyntaxWriter::WriteOutputFunctions() {
  const std::string base = fileBaseName ? fileBaseName : "";
  WriteRaw("\n\n%===========================================================================");
  WriteRaw("\nfunction OutputToScreenOrFile( Output, shouldPrintToScreen, shouldPrintToFile )");
  // BytesWritten: what each file should hold, in bytes (a line end counts twice where text
  // files end their lines with two characters).
  WriteRaw("\npersistent FileIdentifier hasHeaderInformationBeenWritten BytesWritten hasFailed;");
  // Closing compares what was written to each file with what the file holds: a write that
  // failed (a full disk, a size limit) is named, and the program ends with it.
  WriteRaw("\nif( isempty(Output) ),"
           "\n   if( ~isempty(FileIdentifier) ),"
           "\n      writeFailure = '';"
           "\n      for( nFile = 1:length(FileIdentifier) ),");
  WriteRaw(("\n         fileName = sprintf( '%s.%d', " + Quoted(base) + ", nFile );").c_str());
  WriteRaw("\n         fclose( FileIdentifier(nFile) );"
           "\n         fileOnDisk = dir( fileName );"
           "\n         if( isempty(writeFailure) && ( isempty(fileOnDisk) || fileOnDisk(1).bytes ~= BytesWritten(nFile) ) ),"
           "\n            writeFailure = sprintf( 'Writing the file %s failed (the disk may be full); the file is incomplete.', fileName );"
           "\n         end"
           "\n      end"
           "\n      if( ~isempty(writeFailure) ),"
           "\n         FileIdentifier = [];\n         hasHeaderInformationBeenWritten = [];\n         BytesWritten = [];\n         hasFailed = [];"
           "\n         error( '%s', writeFailure );"
           "\n      end");
  // After a failure the files hold what was computed before it and the error: they are not
  // offered as the program's output.
  const std::string message = FormatOutputFileMessage(*this);
  const std::vector<std::string> hint = PlotHintLines();
  if (!message.empty() || !hint.empty()) WriteRaw("\n      if( isempty(hasFailed) ),");
  if (!message.empty()) WriteRaw(("\n         fprintf( 1, '\\n%s\\n', " + Quoted(message) + " );").c_str());
  for (const std::string& line : hint) WriteRaw(("\n         fprintf( 1, '%s\\n', " + Quoted(line) + " );").c_str());
  if (!message.empty() || !hint.empty()) WriteRaw("\n      end");
  if (!hint.empty() && GetWriterSessionState().plotHintNotes < 2) {
    ++GetWriterSessionState().plotHintNotes;
    PrintMessage("800", {"OutputPlot"});
  }
  WriteRaw("\n   end");
  if (problemKind != kProblemOde) {
    // What the program's function returns: each quantity of Output with its units.
    std::string returned;
    for (const ProgramOutputFile& f : plan_.files) {
      for (const OutputColumn& c : f.columns) {
        std::string title = c.title, units = c.units;
        while (!title.empty() && title.front() == ' ') title.erase(0, 1);
        while (!title.empty() && title.back() == ' ') title.pop_back();
        while (!units.empty() && units.front() == ' ') units.erase(0, 1);
        while (!units.empty() && units.back() == ' ') units.pop_back();
        returned += title + " " + units + "    ";
      }
    }
    WriteRaw(("\n   if( isempty(hasFailed) ),\n      fprintf( 1, '\\nOutput returned to the calling function:\\n%s\\n', " +
              Quoted(returned) + " );\n   end").c_str());
  }
  WriteRaw("\n   FileIdentifier = [];\n   hasHeaderInformationBeenWritten = [];\n   BytesWritten = [];\n   hasFailed = [];\n   return;\nend");
  WriteRaw("\nif( isempty(hasHeaderInformationBeenWritten) ),");
  for (size_t k = 0; k < plan_.files.size(); ++k) {
    const std::string name = base + "." + std::to_string(k + 1);
    const std::string header = FormatOutputFileHeader(name, plan_.files[k].columns);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p; (p = header.find('\n', start)) != std::string::npos; start = p + 1) lines.push_back(header.substr(start, p - start));
    if (k == 0) {
      WriteRaw("\n   if( shouldPrintToScreen ),");
      for (size_t i = 2; i < lines.size(); ++i) WriteRaw(("\n      fprintf( 1, '%s\\n', " + Quoted(lines[i]) + " );").c_str());
      WriteRaw("\n   end");
    }
    WriteRaw("\n   if( shouldPrintToFile ),");
    WriteRaw(("\n      FileIdentifier(" + std::to_string(k + 1) + ") = fopen( " + Quoted(name) + ", 'wt' );").c_str());
    // The file name is an argument of the format, not a part of it. The files opened before
    // it get the error, as at every other failure.
    const std::string failure = Quoted("Error: unable to open file " + name + ".");
    WriteRaw(("\n      if( FileIdentifier(" + std::to_string(k + 1) + ") == -1 ),").c_str());
    if (k > 0) {
      WriteRaw(("\n         for( nFile = 1:" + std::to_string(k) + " ),  fprintf( FileIdentifier(nFile), '\\n%% %s\\n', " +
                failure + " );  fclose( FileIdentifier(nFile) );  end").c_str());
    }
    WriteRaw(("\n         FileIdentifier = [];  hasHeaderInformationBeenWritten = [];  BytesWritten = [];  hasFailed = [];"
              "\n         error( '%s', " + failure + " );\n      end").c_str());
    size_t bytes = 0;
    for (const std::string& line : lines) {
      WriteRaw(("\n      fprintf( FileIdentifier(" + std::to_string(k + 1) + "), '%s\\n', " + Quoted(line) + " );").c_str());
      bytes += line.size() + 1;
    }
    WriteRaw(("\n      BytesWritten(" + std::to_string(k + 1) + ") = " + std::to_string(bytes) + " + " +
              std::to_string(lines.size()) + "*ispc;").c_str());
    WriteRaw("\n   end");
  }
  WriteRaw("\n   hasHeaderInformationBeenWritten = 1;\nend");
  if (!IsSFunctionWriter()) {
    // A text in place of the numbers is the program's error: it ends every file, the files
    // opened for it when it comes before any row.
    WriteRaw("\nif( ischar(Output) ),"
             "\n   hasFailed = 1;"
             "\n   if( shouldPrintToFile ),"
             "\n      for( nFile = 1:length(FileIdentifier) ),"
             "\n         fprintf( FileIdentifier(nFile), '\\n%% %s\\n', Output );"
             "\n         BytesWritten(nFile) = BytesWritten(nFile) + length(Output) + 4 + 2*ispc;"
             "\n      end"
             "\n   end"
             "\n   if( shouldPrintToScreen ),  fprintf( 1, '\\n%% %s\\n', Output );  end"
             "\n   return;\nend");
  }
  size_t first = 1;
  for (size_t k = 0; k < plan_.files.size(); ++k) {
    const size_t last = first + plan_.files[k].values.size() - 1;
    const std::string slice = "Output(" + std::to_string(first) + ":" + std::to_string(last) + ")";
    if (k == 0) WriteRaw(("\nif( shouldPrintToScreen ),  WriteNumericalData( 1, " + slice + " );  end").c_str());
    WriteRaw(("\nif( shouldPrintToFile ),  BytesWritten(" + std::to_string(k + 1) + ") = BytesWritten(" +
              std::to_string(k + 1) + ") + WriteNumericalData( FileIdentifier(" + std::to_string(k + 1) + "), " + slice +
              " );  end").c_str());
    first = last + 1;
  }
  WriteFunctionEnd();

  WriteRaw("\n\n%===========================================================================");
  // The row is made first, so that its length is what the file should get.
  WriteRaw("\nfunction bytesInRow = WriteNumericalData( fileIdentifier, Output )");
  WriteRaw(("\nrowText = [sprintf( ' " + MakeNumberColumnFormat() + "', Output ), sprintf( '\\n' )];"
            "\nfprintf( fileIdentifier, '%s', rowText );\nbytesInRow = length(rowText) + ispc;").c_str());
  WriteFunctionEnd();
}

std::vector<std::string> MatlabSyntaxWriter::PlotHintLines() const {
  // A program whose numbers run over a range (an ODE, or loops) and that draws nothing
  // itself says how its first file of two or more columns is drawn. A Simulink block is
  // drawn by Simulink.
  std::vector<std::string> lines;
  if (IsSFunctionWriter() || (problemKind != kProblemOde && !loopRanges)) return lines;
  if (CountOutputPlotRequests() != 0) return lines;
  const std::string base = fileBaseName ? fileBaseName : "";
  for (size_t k = 0; k < plan_.files.size(); ++k) {
    if (plan_.files[k].columns.size() < 2) continue;
    const std::string file = base + "." + std::to_string(k + 1);
    lines.push_back("To plot the output file, type for example");
    lines.push_back("   data = load( " + Quoted(file) + " );  plot( data(:,1), data(:,2) );");
    lines.push_back("To automate plotting, issue the command OutputPlot in Kinetra.");
    break;
  }
  return lines;
}

void MatlabSyntaxWriter::WriteOutputAssignments() {
  ScopedValue<int32_t> operation(walkOperation, kWalkOutputExpressions);
  WriteText(("\nOutput = zeros( 1, " + std::to_string(plan_.outputCount) + " );").c_str());
  unsigned index = 1;
  for (const ProgramOutputFile& f : plan_.files) {
    for (const ProgramOutputValue& v : f.values) {
      WriteText(("\nOutput(" + std::to_string(index++) + ") = ").c_str());
      if (v.residual) {
        WriteText("MaxErrorInConvergence");
      } else if (!v.expression) {
        WriteText("0");
      } else if (v.scale != 1.0) {
        WriteText("(");
        WriteExpression(v.expression, OutputStream());
        WriteText((")*" + FormatNumber(v.scale, false, true, false)).c_str());
      } else {
        WriteExpression(v.expression, OutputStream());
      }
      WriteText(";");
      if (v.scale != 1.0 && !v.units.empty()) {
        WriteTrailingComment(("Converted to " + v.units).c_str(), 59, CommentPlacement::kEndsAt);
      }
    }
  }
}

void MatlabSyntaxWriter::OpenFunction(const std::string& head, bool withParameters) {
  WriteRaw("\n\n%===========================================================================");
  WriteRaw(("\n" + head).c_str());
  WriteGlobals(withParameters);
}

void MatlabSyntaxWriter::WriteOdeProgram(bool withIntegrator) {
  const std::string& t = plan_.time;
  const std::string n = std::to_string(plan_.stateCount);
  OpenFunction("function sys = mdlDerivatives( " + t + ", VAR, uSimulink )");
  WriteRaw("\nSetNamedQuantitiesFromMatrix( VAR );");
  WriteClassAssignments(8);
  WriteSpecifiedGroup(true);
  WriteSpecifiedGroup(false);
  {
    ScopedValue<int32_t> limit(classLimit, 15);
    WriteCoupledEquations();
  }
  WriteClassAssignments(16);
  WriteRaw("\nsys = transpose( SetMatrixOfDerivativesPriorToIntegrationStep );");
  // A derivative that is no finite real number ends the integration, as in the other
  // languages (ode45 would go on with complex values or give up without a word).
  WriteRaw("\nif( ~isreal(sys) || ~all(isfinite(sys)) ),"
           "\n   error( 'Kinetra:failure', 'a derivative is not a finite real number' );\nend");
  WriteFunctionEnd();

  OpenFunction("function VAR = SetMatrixFromNamedQuantities");
  WriteRaw(("\nVAR = zeros( 1, " + n + " );").c_str());
  WriteArrayCopies(0, false);
  WriteFunctionEnd();
  OpenFunction("function SetNamedQuantitiesFromMatrix( VAR )");
  WriteArrayCopies(1, false);
  WriteFunctionEnd();
  OpenFunction("function VARp = SetMatrixOfDerivativesPriorToIntegrationStep");
  WriteRaw(("\nVARp = zeros( 1, " + n + " );").c_str());
  WriteArrayCopies(2, false);
  WriteFunctionEnd();

  // The outputs of a point: the derivative evaluation sets every quantity of the point
  // (ode45's last evaluation need not have been at this point), then the outputs.
  OpenFunction("function Output = mdlOutputs( " + t + ", VAR, uSimulink )");
  WriteRaw(("\nmdlDerivatives( " + t + ", VAR, 0 );").c_str());
  WriteClassAssignments(kClassUnused);
  WriteOutputAssignments();
  WriteFunctionEnd();

  OpenFunction("function [functionsToEvaluateForEvent, eventTerminatesIntegration1Otherwise0ToContinue, "
               "eventDirection_AscendingIs1_CrossingIs0_DescendingIsNegative1] = EventDetection( " + t +
               ", VAR, uSimulink )");
  WriteRaw("\n% To detect an event during the integration:"
           "\n%   1. Put the functions whose zero marks the event in functionsToEvaluateForEvent, one per row."
           "\n%   2. For each, set eventTerminatesIntegration1Otherwise0ToContinue to 1 to stop there, else 0."
           "\n%   3. For each, set the direction: 1 ascending, 0 any crossing, -1 descending."
           "\n%   4. Leave all three empty when no event is to be detected."
           "\n%   5. EventDetectedByIntegrator decides what happens at a detected event."
           "\nfunctionsToEvaluateForEvent = [];"
           "\neventTerminatesIntegration1Otherwise0ToContinue = [];"
           "\neventDirection_AscendingIs1_CrossingIs0_DescendingIsNegative1 = [];");
  WriteFunctionEnd();
  OpenFunction("function [isIntegrationFinished, VAR] = EventDetectedByIntegrator( " + t + ", VAR, nIndexOfEvents )");
  WriteRaw("\nisIntegrationFinished = 1;");
  WriteFunctionEnd();

  if (withIntegrator) MatlabIntegrationLoop();
}

// The integration loop. The lines, in order:
//   OdeMatlabOptions = odeset( 'RelTol',relError, 'AbsTol',absError, 'MaxStep',abs(tStep), 'Events',@EventDetection );
//   (a step toward an earlier tFinal is negative: ode45 bounds its steps by the magnitude)
//   epsilonT = 0.001*abs(tStep);  isForward = tFinal >= tInitial;  counters = 0;  t = tInitial;
//   mdlDerivatives( t, VAR, 0 );
//   loop:  finished = t has reached tFinal - epsilonT (forward) or tFinal + epsilonT (backward);
//          screen (file) due when its interval is non-zero and (finished or its counter <= 0.01);
//          when anything is due: Output = mdlOutputs; OutputToScreenOrFile; due counters = intervals;
//          leave after the finished point;
//          tEnd = t + tStep, clamped to tFinal in the direction of integration;
//          [tV, VM, tE, VE, iE] = ode45( @mdlDerivatives, [t tEnd], VAR, OdeMatlabOptions );
//          a step below 1e-7*tStep (not the last one, which may be cut short to end the
//            interval) ends tV and VM at its start, with the events after it dropped;
//          no event: t = tV(end), VAR = VM(end,:); t short of tEnd (by more than rounding):
//            warning 'numerical integration failed', that point (unless ode45 did not leave
//            the point just written) and the error text written, and leave;
//          event: t = tE(1), VAR = VE(1,:); EventDetectedByIntegrator decides whether to finish
//            (a finish writes that point and leaves);
//          both counters decrease by one.
void MatlabSyntaxWriter::MatlabIntegrationLoop() {
  const std::string& t = plan_.time;
  // The error names the point in the units of the files' t column.
  const double scale = GetErrorLineTimeScale(HasDefaultOutputFile());
  const std::string failedAt = scale == 1.0 ? t : t + "*" + FormatNumber(scale, false, true, false);
  OpenFunction("function [" + t + ", VAR, Output, errorMessage] = IntegrateForwardOrBackward( tInitial, tFinal, tStep, "
               "absError, relError, VAR, printIntScreen, printIntFile )",
               false);
  WriteRaw("\nOdeMatlabOptions = odeset( 'RelTol',relError, 'AbsTol',absError, 'MaxStep',abs(tStep), 'Events',@EventDetection, "
           "'OutputFcn',@RecordAcceptedPoint );"
           "\nepsilonT = 0.001*abs(tStep);"
           "\nisIntegrationForward = tFinal >= tInitial;"
           "\nprintCounterScreen = 0;"
           "\nprintCounterFile = 0;");
  // A failure at the first point is reported with its row (EvaluateOutputs below).
  WriteRaw(("\n" + t + " = tInitial;\nOutput = [];\nerrorMessage = '';\ntry\n   mdlDerivatives( " + t + ", VAR, 0 );\ncatch\nend").c_str());
  WriteRaw("\nisEventFinish = 0;\nwhile 1,");
  WriteRaw(("\n   if( isIntegrationForward ),  isIntegrationFinished = " + t + " >= tFinal - epsilonT;"
            "\n   else                         isIntegrationFinished = " + t + " <= tFinal + epsilonT;  end").c_str());
  WriteRaw("\n   isIntegrationFinished = isIntegrationFinished || isEventFinish;"
           "\n   shouldPrintToScreen = printIntScreen ~= 0 && ( isIntegrationFinished || printCounterScreen <= 0.01 );"
           "\n   shouldPrintToFile   = printIntFile   ~= 0 && ( isIntegrationFinished || printCounterFile   <= 0.01 );"
           "\n   if( shouldPrintToScreen || shouldPrintToFile ),");
  const std::string loops = LoopValuesExpression();
  // An output that is no finite real number, or a point whose quantities cannot be
  // computed, ends the integration there.
  WriteRaw(("\n      [Output, outputFailure] = EvaluateOutputs( " + t + ", VAR );"
            "\n      if( ~isempty(outputFailure) ),"
            "\n         errorMessage = sprintf( 'Error: Numerical integration failed at t = %15.8E (%s)%s.', " + failedAt +
            ", outputFailure, " + loops + " );"
            "\n         OutputToScreenOrFile( errorMessage, printIntScreen ~= 0, printIntFile ~= 0 );"
            "\n         break;"
            "\n      end").c_str());
  WriteRaw("\n      OutputToScreenOrFile( Output, shouldPrintToScreen, shouldPrintToFile );"
           "\n      if( shouldPrintToScreen ),  printCounterScreen = printIntScreen;  end"
           "\n      if( shouldPrintToFile ),    printCounterFile   = printIntFile;    end"
           "\n   end"
           "\n   if( isIntegrationFinished ),  break;  end");
  WriteRaw(("\n   tEndOfStep = " + t + " + tStep;").c_str());
  WriteRaw("\n   if( isIntegrationForward ),  tEndOfStep = min( tEndOfStep, tFinal );"
           "\n   else                         tEndOfStep = max( tEndOfStep, tFinal );  end");
  // A failure the derivatives report (Kinetra:failure, or an error of MATLAB's own there)
  // ends the call: the integration stopped at the last point ode45 accepted.
  WriteRaw(("\n   failureReason = 'the step would fall below its minimum';"
            "\n   try"
            "\n      [tVector, VARMatrix, tEvent, VAREvent, nIndexOfEvents] = ode45( @mdlDerivatives, [" + t +
            " tEndOfStep], VAR, OdeMatlabOptions );"
            + std::string(IsModernMatlab() ? "\n   catch failure" : "\n   catch\n      failure = lasterror;") +
            "\n      failureReason = failure.message;"
            "\n      [isStopped, tAccepted, VARAccepted] = RecordAcceptedPoint( [], [], 'query' );"
            "\n      tVector = [" + t + "; tAccepted];"
            "\n      VARMatrix = [VAR; VARAccepted];"
            "\n      tEvent = [];  VAREvent = [];  nIndexOfEvents = [];"
            "\n   end").c_str());
  // Octave's ode45 goes on with ever smaller steps where MATLAB's gives up: a step below
  // the smallest one the other programs' integrator takes is a failure at the point it
  // started from, so no row is written past it.
  WriteRaw("\n   nStepTooSmall = find( abs(diff(tVector(1:end-1))) < 1.0E-7*abs(tStep), 1 );"
           "\n   if( ~isempty(nStepTooSmall) ),"
           "\n      tVector = tVector(1:nStepTooSmall);"
           "\n      VARMatrix = VARMatrix(1:nStepTooSmall,:);"
           "\n      if( isIntegrationForward ),  isEventBefore = tEvent <= tVector(end);"
           "\n      else                         isEventBefore = tEvent >= tVector(end);  end"
           "\n      tEvent = tEvent(isEventBefore);"
           "\n      VAREvent = VAREvent(isEventBefore,:);"
           "\n   end");
  WriteRaw("\n   if( isempty(tEvent) ),");
  WriteRaw(("\n      " + t + " = tVector(end);\n      VAR = VARMatrix(end,:);").c_str());
  // ode45 ends a successful call at the end of its interval; short of it, it failed. The
  // point it reached is written as every other point (unless it is the point it started
  // from, whose row was just written), then the error into every file.
  WriteRaw(("\n      if( abs(tEndOfStep - " + t + ") > 8*eps(tEndOfStep) ),"
            "\n         warning( 'numerical integration failed' );"
            "\n         errorMessage = sprintf( 'Error: Numerical integration failed at t = %15.8E (%s)%s.', " + failedAt +
            ", failureReason, " + loops + " );"
            "\n         shouldPrintToScreen = printIntScreen ~= 0 && ~( " + t + " == tVector(1) && shouldPrintToScreen );"
            "\n         shouldPrintToFile   = printIntFile   ~= 0 && ~( " + t + " == tVector(1) && shouldPrintToFile );"
            // The point's row, unless its quantities cannot be computed or are no numbers.
            "\n         if( shouldPrintToScreen || shouldPrintToFile ),"
            "\n            [Output, outputFailure] = EvaluateOutputs( " + t + ", VAR );"
            "\n            if( isempty(outputFailure) ),  OutputToScreenOrFile( Output, shouldPrintToScreen, shouldPrintToFile );  end"
            "\n         end"
            "\n         OutputToScreenOrFile( errorMessage, printIntScreen ~= 0, printIntFile ~= 0 );"
            "\n         break;"
            "\n      end").c_str());
  WriteRaw("\n   else");
  WriteRaw(("\n      " + t + " = tEvent(1);\n      VAR = VAREvent(1,:);").c_str());
  WriteRaw(("\n      [isEventFinish, VAR] = EventDetectedByIntegrator( " + t + ", VAR, nIndexOfEvents );").c_str());
  WriteRaw("\n   end"
           "\n   printCounterScreen = printCounterScreen - 1;"
           "\n   printCounterFile = printCounterFile - 1;"
           "\nend");
  WriteFunctionEnd();

  // The outputs of a point, or why there are none: a failure the derivatives report, or an
  // output that is no finite real number.
  WriteRaw("\n\n%===========================================================================");
  WriteRaw(("\nfunction [Output, failure] = EvaluateOutputs( " + t + ", VAR )").c_str());
  WriteRaw(("\ntry\n   Output = mdlOutputs( " + t + ", VAR, 0 );\n   failure = FindOutputFailure( Output );" +
            std::string(IsModernMatlab() ? "\ncatch failure" : "\ncatch\n   failure = lasterror;") +
            "\n   Output = [];\n   failure = failure.message;\nend").c_str());
  WriteFunctionEnd();

  // The last point ode45 accepted (its output function), asked for after a failure.
  WriteRaw("\n\n%===========================================================================");
  WriteRaw(("\nfunction [stop, tAccepted, VARAccepted] = RecordAcceptedPoint( " + t + ", VAR, flag )").c_str());
  WriteRaw("\npersistent acceptedTime acceptedVAR;");
  WriteRaw(("\nif( strcmp( flag, 'init' ) ),  acceptedTime = " + t + "(1);  acceptedVAR = transpose( VAR(:) );"
            "\nelseif( isempty(flag) ),  acceptedTime = " + t + "(end);  acceptedVAR = transpose( VAR(:,end) );  end").c_str());
  WriteRaw("\nstop = 0;\ntAccepted = acceptedTime;\nVARAccepted = acceptedVAR;");
  WriteFunctionEnd();
}

std::vector<size_t> MatlabSyntaxWriter::PlotFileIndices() const {
  // The files of OutputPlot requests that hold scalar quantities (index into plan_.files).
  std::vector<size_t> plotted;
  if (IsSFunctionWriter() || problemKind == kProblemNonlinear) return plotted;
  const auto& requests = GetOutputRequestLists().outputs;
  const size_t first = HasDefaultOutputFile() ? 1 : 0;
  for (size_t k = first; k < plan_.files.size(); ++k) {
    const size_t r = k - first;
    if (r < requests.size() && requests[r].type == kOutputPlotRequest && !plan_.files[k].values.empty()) {
      plotted.push_back(k);
    }
  }
  return plotted;
}

void MatlabSyntaxWriter::WritePlotCall() {
  if (PlotFileIndices().empty()) return;
  WriteRaw(problemKind == kProblemOde ? "\nif( printIntFile ~= 0 ),  PlotOutputFiles;  end"
                                      : "\nif( shouldPrintToFile ~= 0 ),  PlotOutputFiles;  end");
}

void MatlabSyntaxWriter::WritePlotOutputFiles() {
  const std::vector<size_t> plotted = PlotFileIndices();
  if (plotted.empty()) return;
  auto trimmed = [](std::string text) {
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  // A column's title with its units, as a character literal.
  auto label = [&](const OutputColumn& c) { return Quoted(trimmed(trimmed(c.title) + " " + trimmed(c.units))); };
  static constexpr const char* kStyles[] = {"-", "-.", "--"};
  static constexpr char kColours[] = {'b', 'g', 'r', 'm', 'k'};
  OpenFunction("function PlotOutputFiles");
  for (size_t k : plotted) {
    const auto& columns = plan_.files[k].columns;
    WriteRaw("\nfigure;");
    // The file the program wrote, by the name it opened it with.
    WriteRaw(("\ndata = load( " + Quoted(std::string(fileBaseName ? fileBaseName : "") + "." + std::to_string(k + 1)) +
              " ); ").c_str());
    std::string plot = "plot";
    std::string legend = "\nlegend( ";
    if (columns.size() == 1) {
      plot += "( [1:length(data)], data(:,1), '-b'";
      legend += label(columns[0]);
    } else {
      for (size_t c = 1; c < columns.size(); ++c) {
        plot += c == 1 ? "(" : ",";
        plot += " data(:,1),data(:," + std::to_string(c + 1) + ")";
        plot += ",'" + std::string(kStyles[(c - 1) % 3]) + kColours[(c - 1) % 5] + "'";
        legend += (c == 1 ? "" : ", ") + label(columns[c]);
      }
    }
    plot += ", 'LineWidth',3 );";
    WriteRaw(plot.c_str());
    WriteRaw((legend + " );").c_str());
    const std::string x = columns.size() == 1 ? std::string("'index'") : label(columns[0]);
    if (columns.size() == 2) {
      WriteRaw(("\nxlabel(" + x + ");   ylabel(" + label(columns[1]) + ");   % title('Some plot title');").c_str());
    } else {
      WriteRaw(("\nxlabel(" + x + ");   % ylabel('Some y-axis label');   title('Some plot title');").c_str());
    }
    WriteRaw("\nclear data;");
  }
  WriteFunctionEnd();
}

bool MatlabSyntaxWriter::WriteProgram() {
  PlanProgram();
  if (problemKind == kProblemNonlinear) return GenerateNonlinearProgram();
  const bool ode = problemKind == kProblemOde;
  const bool unknowns = !ode && CountCoupledEquations();
  std::string results;
  if (ode) results = plan_.time + ",VAR";
  if (unknowns) results = DerivativeArrayName();
  if (plan_.outputCount) results += results.empty() ? "Output" : ",Output";
  WriteFunctionHead(results.empty() ? results : "[" + results + "]");
  WriteFileHeader();
  WriteSessionComments();
  WriteMainGlobals();
  // The input values come first: the loop bounds may use them. Every pass of a looped ODE
  // starts from the initial values, kept before the first; constants are evaluated inside
  // the loops in both kinds, as they may depend on the loop variables.
  WriteInputSection();
  WriteUnitConversions("\n");
  if (plan_.zCount) {
    std::string stem;
    MakeLoopIndexName(stem);
    WriteRaw(("\n" + stem + " = zeros( 1, " + std::to_string(plan_.zCount) + " );").c_str());
  }
  const bool keepInitial = ode && loopRanges && plan_.stateCount;
  if (keepInitial) WriteRaw("\ninitialValuesOfVariables = SetMatrixFromNamedQuantities;");
  // A failure of the computation (equations that cannot be solved, an output that is no
  // finite real number) ends the program with its error in every file; an ODE's
  // integration function handles its own.
  if (!ode) WriteRaw("\ntry");
  WriteLoopHeaders();
  if (keepInitial) WriteRaw("\nSetNamedQuantitiesFromMatrix( initialValuesOfVariables );");
  WriteConstantsComment();
  WriteClassAssignments(4);
  if (ode) {
    WriteRaw("\nVAR = SetMatrixFromNamedQuantities;");
    WriteRaw(("\n[" + plan_.time + ",VAR,Output,errorMessage] = IntegrateForwardOrBackward( tInitial, tFinal, tStep, "
              "absError, relError, VAR, printIntScreen, printIntFile );").c_str());
    // A failed integration ends the program, as it ends the loops of the other languages,
    // with the error (a non-zero exit status where it runs on its own).
    WriteRaw("\nif( ~isempty(errorMessage) ),  OutputToScreenOrFile( [], 0, 0 );  error( '%s', errorMessage );  end");
    WriteLoopClosers();
    WriteRaw("\nOutputToScreenOrFile( [], 0, 0 );   % Close output files.");
    WritePlotCall();
    WriteFunctionEnd();
    WriteOdeProgram(true);
  } else {
    WriteRaw(plan_.outputCount ? "\nOutput = DoCalculations;" : "\nDoCalculations;");
    if (plan_.outputCount) {
      WriteRaw("\noutputFailure = FindOutputFailure( Output );"
               "\nif( ~isempty(outputFailure) ),  error( 'Kinetra:failure', '%s', outputFailure );  end"
               "\nOutputToScreenOrFile( Output, shouldPrintToScreen, shouldPrintToFile );");
    }
    WriteLoopClosers();
    WriteFailureHandler();
    if (plan_.outputCount) WriteRaw("\nOutputToScreenOrFile( [], 0, 0 );   % Close output files.");
    if (plan_.outputCount) WritePlotCall();
    WriteFunctionEnd();
    OpenFunction(plan_.outputCount ? "function Output = DoCalculations" : "function DoCalculations");
    WriteClassAssignments(8);
    WriteSpecifiedGroup(true);
    WriteSpecifiedGroup(false);
    {
      ScopedValue<int32_t> limit(classLimit, 15);
      WriteCoupledEquations();
    }
    WriteClassAssignments(kClassUnused);
    if (plan_.outputCount) WriteOutputAssignments();
    WriteFunctionEnd();
  }
  if (plan_.outputCount) WriteOutputFunctions();
  if (plan_.outputCount) WriteOutputCheckFunction();
  if (NeedsLinearSolverRoutine() && CountCoupledEquations()) WriteLinearSolver();
  WritePlotOutputFiles();
  WriteHelperFunctions();
  SubclassOperation();
  return true;
}

std::string MatlabSyntaxWriter::LoopValuesExpression() {
  if (!loopRanges) return "''";
  std::string values;
  const std::string format = NamedValuesFormat(" for ", LoopVariables(), &values);
  return "sprintf( " + Quoted(format) + values + " )";
}

void MatlabSyntaxWriter::WriteFailureHandler() {
  // The reasons are written as the other parts of a message are ("the coefficient matrix
  // ..."): the error begins with a capital, and names the loop values it happened at. An
  // error of MATLAB's own (factorial of -1) ends the program the same way, in its words.
  WriteRaw(IsModernMatlab() ? "\ncatch failure" : "\ncatch\n   failure = lasterror;");
  WriteRaw(("\n   failureText = [failure.message, ' '];"
            "\n   failureText = failureText(1:find( failureText ~= '.' & failureText ~= ' ', 1, 'last' ));"
            "\n   errorMessage = sprintf( 'Error: %s%s%s.', upper( failureText(1) ), failureText(2:end), " +
            LoopValuesExpression() + " );").c_str());
  if (plan_.outputCount) {
    WriteRaw("\n   OutputToScreenOrFile( errorMessage, shouldPrintToScreen, shouldPrintToFile );"
             "\n   OutputToScreenOrFile( [], 0, 0 );");
  }
  WriteRaw("\n   error( '%s', errorMessage );\nend");
}

void MatlabSyntaxWriter::WriteOutputCheckFunction() {
  WriteRaw("\n\n%===========================================================================");
  WriteRaw("\nfunction failure = FindOutputFailure( Output )");
  WriteRaw("\n% The first output that is no finite real number (a logarithm of 0, a root of a negative"
           "\n% number), named, or empty.");
  std::string names = "\noutputNames = {";
  for (const ProgramOutputFile& f : plan_.files) {
    for (const ProgramOutputValue& v : f.values) names += " ...\n   " + Quoted(v.name);
  }
  WriteRaw((names + " };").c_str());
  WriteRaw("\nfailure = '';"
           "\nnFailed = find( ~isfinite(Output) | imag(Output) ~= 0, 1 );"
           "\nif( ~isempty(nFailed) )"
           "\n   failure = ['the output ' outputNames{nFailed} ..."
           "\n              ' is not a finite real number'];"
           "\nend");
  WriteFunctionEnd();
}

void MatlabSyntaxWriter::WriteLinearSolver() {
  // The elimination of the other languages' solver, step by step (the same pivots, the
  // same sums), so that they decide singularity alike.
  WriteRaw("\n\n%===========================================================================");
  WriteRaw("\nfunction [solution, failure] = KtSolveLinearEquation( coefficients, rightSide )"
           "\n% Solves coefficients * solution = rightSide by Gaussian elimination with partial pivoting"
           "\n% scaled by each equation's largest coefficient (the first row on ties). The matrix is"
           "\n% singular when a pivot is not above 1.0E-14 times the largest coefficient of its equation"
           "\n% as given, the rule of Kinetra's own runs; failure then says so (or that a coefficient is"
           "\n% no finite number)."
           "\nsolution = rightSide(:);"
           "\nfailure = '';"
           "\nequationCount = length(solution);"
           "\nif( ~all(isfinite(coefficients(:))) ),"
           "\n   failure = 'a coefficient of the linear equations is not a finite number';"
           "\n   return;"
           "\nend"
           "\nrowScale = max( abs(coefficients), [], 2 );"
           "\nfor( column = 1:equationCount ),"
           "\n   pivotRow = column;  largestRatio = -1;"
           "\n   for( row = column:equationCount ),"
           "\n      ratio = 0;"
           "\n      if( rowScale(row) > 0 ),  ratio = abs(coefficients(row,column))/rowScale(row);  end"
           "\n      if( ratio > largestRatio ),  largestRatio = ratio;  pivotRow = row;  end"
           "\n   end"
           "\n   if( ~(abs(coefficients(pivotRow,column)) > 1.0E-14*rowScale(pivotRow)) ),"
           "\n      failure = 'the coefficient matrix of the linear equations is singular';"
           "\n      return;"
           "\n   end"
           "\n   exchanged = [column pivotRow];"
           "\n   coefficients(exchanged,:) = coefficients(fliplr(exchanged),:);"
           "\n   solution(exchanged) = solution(fliplr(exchanged));"
           "\n   rowScale(exchanged) = rowScale(fliplr(exchanged));"
           "\n   for( row = column+1:equationCount ),"
           "\n      factor = coefficients(row,column)/coefficients(column,column);"
           "\n      if( factor ~= 0 ),"
           "\n         solution(row) = solution(row) - factor*solution(column);"
           "\n         for( other = column+1:equationCount ),"
           "\n            coefficients(row,other) = coefficients(row,other) - factor*coefficients(column,other);"
           "\n         end"
           "\n      end"
           "\n   end"
           "\nend"
           "\nfor( row = equationCount:-1:1 ),"
           "\n   total = solution(row);"
           "\n   for( other = row+1:equationCount ),  total = total - coefficients(row,other)*solution(other);  end"
           "\n   solution(row) = total/coefficients(row,row);"
           "\nend");
  WriteFunctionEnd();
}
