#include "codegen/languages/msfunction_syntax_writer.h"

#include <cstdio>
#include <cstring>
#include <string>

// Simulink calls the function with a flag: sizes and initial values, derivatives, update,
// outputs, next sample time, termination. The methods are the ODE program's own, so the
// S-function and the program compute alike.
bool MSFunctionSyntaxWriter::WriteProgram() {
  if (problemKind != kProblemOde) return false;
  PlanProgram();
  const std::string name = FunctionFileName();
  WriteFileHeader();
  WriteSessionComments();
  WriteRaw(("\nfunction [sys,x0,str,ts] = " + name + "(t,x,u,flag)").c_str());
  // Each output point Simulink asks for is a row of the output files (the screen is left to
  // Simulink's own displays); the files are closed when the simulation ends.
  const bool files = plan_.outputCount != 0;
  char dispatch[1024];
  std::snprintf(dispatch, sizeof dispatch, "\nswitch flag,"
           "\n  case 0,  [sys,x0,str,ts] = mdlInitializeSizes;"
           "\n  case 1,  sys = mdlDerivatives( t, x, u );"
           "\n  case 2,  sys = mdlUpdate( t, x, u );"
           "\n  case 3,  sys = mdlOutputs( t, x, u );%s"
           "\n  case 4,  sys = mdlGetTimeOfNextVarHit( t, x, u );"
           "\n  case 9,  sys = mdlTerminate( t, x, u );"
           "\n  otherwise  error( ['Unhandled flag = ', num2str(flag)] );"
           "\nend", files ? "  OutputToScreenOrFile( sys, 0, 1 );" : "");
  WriteRaw(dispatch);
  WriteFunctionEnd();
  OpenFunction("function [sys,VAR,stateOrderingStrings,timeSampling] = mdlInitializeSizes");
  char line[128];
  WriteRaw("\nsizes = simsizes;");
  std::snprintf(line, sizeof line, "\nsizes.NumContStates  = %-4u;", plan_.stateCount);
  WriteRaw(line);
  WriteRaw("\nsizes.NumDiscStates  = 0   ;");
  std::snprintf(line, sizeof line, "\nsizes.NumOutputs     = %-4zu;", plan_.outputCount);
  WriteRaw(line);
  WriteRaw("\nsizes.NumInputs      = 0   ;"
           "\nsizes.DirFeedthrough = 0   ;"
           "\nsizes.NumSampleTimes = 1   ;"
           "\nsys = simsizes(sizes);"
           "\nstateOrderingStrings = [];"
           "\ntimeSampling         = [0 0];"
           "\nVAR = GetUserDefinedInitialValues;");
  WriteFunctionEnd();
  OpenFunction("function VAR = GetUserDefinedInitialValues");
  WriteInputSection();
  WriteUnitConversions("\n");
  WriteConstantsComment();
  WriteClassAssignments(4);
  WriteRaw("\nVAR = SetMatrixFromNamedQuantities;");
  WriteFunctionEnd();
  WriteOdeProgram(false);
  if (files) WriteOutputFunctions();
  const std::string& t = plan_.time;
  for (const char* method : {"mdlUpdate", "mdlGetTimeOfNextVarHit", "mdlTerminate"}) {
    OpenFunction(std::string("function sys = ") + method + "( " + t + ", VAR, uSimulink )");
    if (files && std::strcmp(method, "mdlTerminate") == 0) WriteRaw("\nOutputToScreenOrFile( [], 0, 0 );   % Close output files.");
    WriteRaw("\nsys = [];");
    WriteFunctionEnd();
  }
  if (NeedsLinearSolverRoutine() && CountCoupledEquations()) WriteLinearSolver();
  WriteHelperFunctions();
  SubclassOperation();
  return true;
}
