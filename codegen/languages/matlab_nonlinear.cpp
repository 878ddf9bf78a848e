// The MATLAB writer's nonlinear program: the unknowns start at their guesses and a damped
// Newton iteration with a line search moves them to the root. The main function solves and
// writes the outputs; the subfunctions evaluate the equations, their Newton step, the error
// norm and the best step length.
#include <string>

#include "codegen/languages/matlab_syntax_writer.h"
#include "codegen/programs/program_output_columns.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/simplifier.h"

namespace {

constexpr int32_t kClassUnused = 18;

}  // namespace

void MatlabSyntaxWriter::WriteNonlinearFunctions() {
  const unsigned n = plan_.stateCount;
  const std::string size = std::to_string(n);
  const uint64_t count = equations ? CountMatrixCells(*equations) : 0;
  ScopedValue<int32_t> operation(walkOperation, kWalkOutputExpressions);

  // The equations' values at X (a column or a row): the unknowns are set from it, so the
  // quantities that depend on them are those of the point X.
  OpenFunction("function RHS = CalculateFunctionEvaluatedAtX( VAR )");
  for (unsigned i = 0; i < n; ++i) {
    WriteRaw(("\n" + GetVariableName(*plan_.states[i]) + " = VAR(" + std::to_string(i + 1) + ");").c_str());
  }
  WriteClassAssignments(8);
  WriteSpecifiedGroup(true);
  WriteSpecifiedGroup(false);
  WriteRaw(("\nRHS = zeros( 1, " + size + " );").c_str());
  for (unsigned i = 0; i < n && i < count; ++i) {
    WriteAssignment(("RHS(" + std::to_string(i + 1) + ")").c_str(), equations->value.cells[i], OutputStream());
  }
  WriteFunctionEnd();

  // The Newton step at X: the Jacobian's pseudo-inverse times the equations' values (the
  // step itself is its negative).
  OpenFunction("function GradientAtX = CalculateGradientAtX( VAR )");
  WriteRaw("\nRHS = CalculateFunctionEvaluatedAtX( VAR );\n");
  std::vector<ExprNode*> jacobian(static_cast<size_t>(n) * n, nullptr);
  unsigned zeros = 0;
  for (unsigned i = 0; i < n; ++i) {
    for (unsigned j = 0; j < n; ++j) {
      // The partial derivative (the equations are not linear: no coefficient warning).
      ExprNode* d = i < count ? Differentiate(equations->value.cells[i], plan_.states[j], nullptr, 0, false, true) : nullptr;
      if (d && !IsZeroSentinel(d)) d = SimplifyDeep(d);
      if (d && IsZeroSentinel(d)) d = nullptr;
      jacobian[static_cast<size_t>(i) * n + j] = d;
      if (!d) ++zeros;
    }
  }
  WriteMatrixZeros("COEF", n, n, zeros);
  const bool together = IsZeroFillWorthwhile(zeros, n * n);
  for (unsigned i = 0; i < n; ++i) {
    for (unsigned j = 0; j < n; ++j) {
      const std::string element = "COEF(" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ")";
      if (ExprNode* d = jacobian[static_cast<size_t>(i) * n + j]) {
        WriteAssignment(element.c_str(), d, OutputStream());
      } else if (!together) {
        WriteRaw(("\n" + element + " = 0;").c_str());
      }
    }
  }
  WriteRaw("\nGradientAtX = pinv(COEF) * transpose(RHS);");
  WriteFunctionEnd();

  // The solver and its line search. The lines, in order:
  //   alphaBest = 0.1;
  //   up to 100 gradient calculations:
  //      error = norm of the equations at X;  error < AbsoluteError: X is the root, return;
  //      dX = -CalculateGradientAtX( X );  dX all 0 (or no numbers): no solution, the
  //         Jacobian is singular there;
  //      alphaBest = CalculateBestValueOfAlpha( X, alphaBest, dX, error );
  //      alphaBest == 0: no solution, no step reduces the error;
  //      X = X + alphaBest*dX;
  //   the error at the last X below AbsoluteError: return; else no solution within 100
  //   steps. Each failure is an error that names where the unknowns were: the program
  //   writes no result for it (a value the iteration stopped at is no solution).
  std::string names;
  const std::string at = NamedValuesFormat(" at ", plan_.states, &names);
  // The unknowns where the iteration stopped are those of X.
  std::string values;
  for (unsigned i = 0; i < n; ++i) values += ", X(" + std::to_string(i + 1) + ")";
  auto failure = [&](const std::string& reason, const std::string& where) {
    std::string text = "No solution of the nonlinear equations was found from the guesses (" + reason + where + ")";
    std::string quoted = "'";
    for (char c : text) {
      quoted += c;
      if (c == '\'') quoted += '\'';
    }
    return "error( 'Kinetra:failure', " + quoted + "'" + values + " );";
  };
  OpenFunction("function X = SolveSetOfNonlinearAlgebraicEquations( X, AbsoluteError )");
  WriteRaw(("\nalphaBest = 0.1;"
            "\nfor( numberOfGradientCalculations = 1:100 ),"
            "\n   magErrorInSetOfFunctions = CalculateErrorInSetOfFunctions( X );"
            "\n   if( magErrorInSetOfFunctions < AbsoluteError ),  return;  end"
            "\n   dX = -CalculateGradientAtX( X );"
            "\n   if( ~(max(abs(dX)) > 0) ),  " + failure("their Jacobian is singular", at) + "  end"
            "\n   alphaBest = CalculateBestValueOfAlpha( X, alphaBest, dX, magErrorInSetOfFunctions );"
            "\n   if( alphaBest == 0 ),  " + failure("no step along the Newton direction reduces their error", at) + "  end"
            "\n   X = X + alphaBest * dX;"
            "\nend"
            "\nif( ~(CalculateErrorInSetOfFunctions( X ) < AbsoluteError) ),"
            "\n   " + failure("the iteration did not converge in 100 steps; it stopped", at) +
            "\nend").c_str());
  WriteFunctionEnd();

  // The line search. Four trial steps alpha = [0 0.8 1.2 2.0]*min(alphaLastIteration, 0.5)
  // with their error norms e (e(1) is the error at X). Up to 20 refinements, each adding one
  // trial at newAlpha and dropping one so that four remain, in increasing order:
  //   e(2) > e(1) or e(3) > e(2): the minimum is near 0: newAlpha = (alpha(1)+alpha(2))/2,
  //      drop alpha(4) (the trials move toward 0, the second is the midpoint of the first two);
  //   else e(4) > e(3): the minimum lies between alpha(2) and alpha(4); halve the widest gap
  //      g = diff(alpha): g(1) >= 0.99*g(2) and g(1) >= 0.99*g(3): newAlpha = (alpha(1)+alpha(2))/2,
  //      drop alpha(4); else g(3) >= 0.99*g(2): newAlpha = (alpha(3)+alpha(4))/2, drop alpha(2);
  //      else newAlpha = (alpha(2)+alpha(3))/2, drop alpha(4);
  //   else (the errors fall from trial to trial): e(4) < e(1): alphaBest = alpha(4), return;
  //      otherwise stop refining.
  // After the refinements: alphaBest is the trial of the smallest error when that error is
  // below e(1), else 0 (no trial improved).
  OpenFunction("function alphaBest = CalculateBestValueOfAlpha( X, alphaLastIteration, dX, "
               "magErrorInSetOfFunctionsAtAlpha0 )");
  WriteRaw("\nalpha = min( alphaLastIteration, 0.5 ) * [0, 0.8, 1.2, 2.0];"
           "\nerrorAtAlpha = [magErrorInSetOfFunctionsAtAlpha0, 0, 0, 0];"
           "\nfor( trial = 2:4 ),  errorAtAlpha(trial) = CalculateErrorInSetOfFunctions( X + alpha(trial)*dX );  end"
           "\nfor( numberOfRefinements = 1:20 ),"
           "\n   if( errorAtAlpha(2) > errorAtAlpha(1) || errorAtAlpha(3) > errorAtAlpha(2) ),"
           "\n      newAlpha = 0.5*( alpha(1) + alpha(2) );  dropped = 4;"
           "\n   elseif( errorAtAlpha(4) > errorAtAlpha(3) ),"
           "\n      gap = diff( alpha );"
           "\n      if( gap(1) >= 0.99*gap(2) && gap(1) >= 0.99*gap(3) ),  newAlpha = 0.5*( alpha(1) + alpha(2) );  dropped = 4;"
           "\n      elseif( gap(3) >= 0.99*gap(2) ),  newAlpha = 0.5*( alpha(3) + alpha(4) );  dropped = 2;"
           "\n      else  newAlpha = 0.5*( alpha(2) + alpha(3) );  dropped = 4;  end"
           "\n   else"
           "\n      if( errorAtAlpha(4) < errorAtAlpha(1) ),  alphaBest = alpha(4);  return;  end"
           "\n      break;"
           "\n   end"
           "\n   newError = CalculateErrorInSetOfFunctions( X + newAlpha*dX );"
           "\n   alpha(dropped) = [];  errorAtAlpha(dropped) = [];"
           "\n   [alpha, order] = sort( [alpha, newAlpha] );"
           "\n   errorAtAlpha = [errorAtAlpha, newError];"
           "\n   errorAtAlpha = errorAtAlpha(order);"
           "\nend"
           "\n[smallestError, best] = min( errorAtAlpha );"
           "\nalphaBest = 0;"
           "\nif( smallestError < errorAtAlpha(1) ),  alphaBest = alpha(best);  end");
  WriteFunctionEnd();

  OpenFunction("function ErrorInSetOfFunctions = CalculateErrorInSetOfFunctions( X )");
  WriteRaw("\nErrorInSetOfFunctions = norm( CalculateFunctionEvaluatedAtX( X ) );");
  WriteFunctionEnd();
}

bool MatlabSyntaxWriter::GenerateNonlinearProgram() {
  const unsigned n = plan_.stateCount;
  WriteFunctionHead(plan_.outputCount ? "Output" : "");
  WriteFileHeader();
  WriteSessionComments();
  WriteMainGlobals();
  WriteInputSection();
  WriteUnitConversions("\n");
  if (plan_.zCount) {
    std::string stem;
    MakeLoopIndexName(stem);
    WriteRaw(("\n" + stem + " = zeros( 1, " + std::to_string(plan_.zCount) + " );").c_str());
  }
  // A failure (no solution, an output that is no finite real number) ends the program with
  // its error in every file.
  WriteRaw("\ntry");
  WriteLoopHeaders();
  WriteConstantsComment();
  WriteClassAssignments(4);
  WriteRaw(("\nVAR = zeros( 1, " + std::to_string(n) + " );").c_str());
  for (unsigned i = 0; i < n; ++i) {
    WriteRaw(("\nVAR(" + std::to_string(i + 1) + ") = " + GetVariableName(*plan_.states[i]) + ";").c_str());
  }
  WriteRaw("\nVAR = SolveSetOfNonlinearAlgebraicEquations( transpose(VAR), absError );");
  // The unknowns (and what depends on them) are set to the solution by this last evaluation.
  WriteRaw("\nErrorInConvergenceOfSolution = CalculateFunctionEvaluatedAtX( VAR );");
  WriteRaw("\nMaxErrorInConvergence = max( abs(ErrorInConvergenceOfSolution) );\n");
  if (plan_.outputCount) {
    WriteRaw("\nOutput = CalculateOutput( MaxErrorInConvergence );");
    WriteRaw("\noutputFailure = FindOutputFailure( Output );"
             "\nif( ~isempty(outputFailure) ),  error( 'Kinetra:failure', '%s', outputFailure );  end");
    WriteRaw("\nOutputToScreenOrFile( Output, shouldPrintToScreen, shouldPrintToFile );");
  }
  WriteLoopClosers();
  WriteFailureHandler();
  if (plan_.outputCount) WriteRaw("\nOutputToScreenOrFile( [], 0, 0 );   % Close output files.");
  WriteFunctionEnd();

  WriteNonlinearFunctions();
  if (plan_.outputCount) {
    OpenFunction("function Output = CalculateOutput( MaxErrorInConvergence )");
    WriteClassAssignments(kClassUnused);
    WriteOutputAssignments();
    WriteFunctionEnd();
    WriteOutputFunctions();
    WriteOutputCheckFunction();
  }
  WriteHelperFunctions();
  SubclassOperation();
  return true;
}
