// The pieces every generated program is assembled from: the classification of quantities
// into groups computed once, per step or after solving, assignments in dependency order,
// the coupled linear equations, the input file of numerical values, comments, unit
// conversions, loops, array copies and outputs. Each language shapes them through its slots;
// the in-program run compiles the same assignments into instructions.
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "codegen/run/coupled_linear_solve.h"
#include "codegen/languages/fortran_syntax_writer.h"
#include "codegen/languages/matlab_syntax_writer.h"
#include "codegen/output/output_column_units.h"
#include "codegen/output/output_requests.h"
#include "codegen/programs/input_file_units.h"
#include "codegen/programs/pending_program_files.h"
#include "codegen/programs/quantity_walk.h"
#include "interpreter/input/input_defaults.h"
#include "interpreter/input/input_state.h"
#include "interpreter/input/input_units.h"
#include "interpreter/input/input_values.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_reports.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/units/unit_format.h"
#include "interpreter/units/unit_system.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/display/console_transcripts.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/scanner/expression_text.h"
#include "symbolic/solve/solve_equations.h"
#include "symbolic/writer/syntax_writer.h"

namespace {

// Classes a quantity can hold during a Code command.
constexpr int32_t kClassWritten = 1;
constexpr int32_t kClassWrittenEarly = 2;
constexpr int32_t kClassInput = 3;
constexpr int32_t kClassIndependent = 5;
constexpr int32_t kClassState = 6;
constexpr int32_t kClassPreviouslySpecified = 9;
constexpr int32_t kClassToBeSpecified = 11;
constexpr int32_t kClassSolvedFor = 13;
constexpr int32_t kClassStateDerivative = 14;
constexpr int32_t kClassAfterStep = 16;
constexpr int32_t kClassUnused = 18;
constexpr int32_t kClassBeingWritten = 19;

// A defined quantity takes the class of the highest class its definition uses, rounded up to
// the next group boundary. Every class below 16 lands in a group: numbers alone and quantities
// already written count as the constants group.
int32_t RoundDependencyClass(int32_t c) {
  if (c <= 4) return 4;
  if (c <= 8) return 8;
  if (c <= 10) return 10;
  if (c <= 12) return 12;
  if (c <= 15) return 15;
  return c;
}

// Classes the assignment writer never writes: the program reads, integrates, solves or
// leaves them to the user.
bool IsProvidedClass(int32_t c) {
  return c == kClassInput || c == kClassIndependent || c == kClassState || c == kClassToBeSpecified ||
         c == kClassSolvedFor || c == kClassStateDerivative;
}

bool IsWrittenClass(int32_t c) { return c == kClassWritten || c == kClassWrittenEarly; }

Symbol* ReferencedScalar(const ExprNode* node) {
  if (!IsSymbolNodeKind(node->kind) || IsObjectNodeKind(node->kind) || node == GetZeroNode()) return nullptr;
  Symbol* s = node->GetSymbol();
  return s && IsScalarKind(s->kind) ? s : nullptr;
}

// A quantity without a definition whose Input value gives its number: it is read with the
// constants and keeps that value through the run.
bool HasInputValue(const Symbol& symbol) {
  const char* text = GetInputValueTextOfQuantity(&symbol, nullptr);
  return text && *text;
}

bool AppendToStateList(Symbol* list, Symbol& symbol) {
  if (!list || !list->value.cells) return false;
  list->value.cells[list->rows++] = NewSymbolNode(&symbol);
  return true;
}

std::string FormatProgramDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[32];
  std::snprintf(text, sizeof text, "%s %d, %d", kMonths[local.tm_mon % 12], local.tm_mday, local.tm_year + 1900);
  return text;
}

std::string Cut(const char* text, size_t n) {
  std::string s = text ? text : "";
  if (s.size() > n) s.resize(n);
  return s;
}

}  // namespace

// ---- Quantity classes ------------------------------------------------------------------

bool SyntaxWriter::IsProgramArgumentOrLoopVariable(const Symbol& symbol) const {
  for (const CodeArgument* a = codeArguments; a; a = a->next) {
    if (a->symbol == &symbol) return true;
  }
  for (const LoopRange* r = loopRanges; r; r = r->next) {
    if (r->variable == &symbol) return true;
  }
  return false;
}

bool SyntaxWriter::CollectOdeStates() {
  bool found = false;
  ForEachProgramQuantity([&](Symbol& s) {
    if (s.codeGenClass != 0) return;
    if (IsProgramArgumentOrLoopVariable(s)) {
      if (SymbolHasValue(s)) PrintMessage("085", {s.name});
      s.codeGenClass = kClassInput;
      return;
    }
    if (!IsPlainVariableKind(s.kind) && !IsGeneralizedSpeedKind(s.kind)) return;
    if (SymbolHasValue(s)) return;
    // Follow the derivatives while they are undefined: each undefined link is a state whose
    // derivative is the next link, once the chain reaches a definition (or a derivative the
    // coupled equations solve for).
    std::vector<Symbol*> chain{&s};
    Symbol* reached = nullptr;
    for (Symbol* d = GetDerivativeSymbol(s); d && chain.size() < 16; d = GetDerivativeSymbol(*d)) {
      if (SymbolHasValue(*d) || d->codeGenClass == kClassStateDerivative) {
        reached = d;
        break;
      }
      if (d->codeGenClass != 0) break;
      chain.push_back(d);
    }
    if (reached) {
      chain.push_back(reached);
    } else {
      // No definition down the chain: a derivative given an Input value holds that value
      // through the run (it is read with the constants), and the links above it integrate it.
      size_t held = chain.size() - 1;
      while (held > 0 && !HasInputValue(*chain[held])) --held;
      if (held == 0) {
        if (chain.size() > 1) PrintMessage("141", {s.name});
        return;
      }
      chain.resize(held + 1);
    }
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
      if (chain[i]->codeGenClass != 0) continue;
      if (!AppendToStateList(odeStates, *chain[i]) || !AppendToStateList(odeDerivatives, *chain[i + 1])) return;
      chain[i]->codeGenClass = kClassState;
      ++counters[kClassState];
      found = true;
    }
  });
  return found;
}

int32_t SyntaxWriter::ClassifyExpression(const ExprNode* expression) {
  int32_t highest = 0;
  for (const ExprNode* p = expression; p; p = p->next) {
    if (p->kind >= 20 && p->kind <= 28) helperFunctionFlags[p->kind - 20] = true;
    Symbol* r = ReferencedScalar(p);
    if (!r) continue;
    const int32_t c = ClassifyQuantity(*r);
    // Quantities already written by an earlier section count as constants.
    if (c != kClassBeingWritten && !IsWrittenClass(c) && c > highest) highest = c;
  }
  return highest;
}

int32_t SyntaxWriter::ClassifyQuantity(Symbol& s) {
  if (s.codeGenClass != 0) return s.codeGenClass;
  if (!IsScalarKind(s.kind) || s.kind == kKindBoolean || s.kind == kKindImaginary) return 0;
  // Outside an ODE the independent variable has a value only as a loop variable or a
  // program argument, which the program reads as any other.
  if (&s == GetIndependentVariableSymbol() && (problemKind == kProblemOde || !IsProgramArgumentOrLoopVariable(s))) {
    return s.codeGenClass = kClassIndependent;
  }
  if (IsProgramArgumentOrLoopVariable(s)) {
    ++counters[kClassInput];
    return s.codeGenClass = kClassInput;
  }
  const ExprNode* value = GetSymbolValue(s);
  int32_t c;
  if (value) {
    s.codeGenClass = kClassBeingWritten;
    c = RoundDependencyClass(ClassifyExpression(value));
    if (IsSpecifiedKind(s.kind) && UsesIntegratorRoutine()) c = kClassPreviouslySpecified;
    // Reached first from the outputs: needed only once a step is finished.
    if (walkOperation == kWalkOutputExpressions && c >= 8 && c < kClassAfterStep) c = kClassAfterStep;
  } else if (problemKind == kProblemOde && IsSpecifiedOrVariableKind(s.kind) && !HasInputValue(s)) {
    // Only a quantity that has no number at all is left to the program's user; one with an
    // Input value is read with the constants, as an ODE constant is.
    c = kClassToBeSpecified;
  } else {
    c = kClassInput;
  }
  ++counters[c];
  return s.codeGenClass = c;
}

void SyntaxWriter::ClassifyProgramQuantities() {
  walkMode = 2;
  // The constants of the loop bounds are read with the other input values, before the loops.
  for (const LoopRange* r = loopRanges; r; r = r->next) {
    for (const ExprNode* bound : {r->start, r->stop, r->step}) ClassifyExpression(bound);
  }
  // A loop variable or a program argument is read by the program (its loop header counts
  // with it) even where nothing it computes uses the value.
  for (const LoopRange* r = loopRanges; r; r = r->next) ClassifyQuantity(*r->variable);
  for (const CodeArgument* a = codeArguments; a; a = a->next) ClassifyQuantity(*a->symbol);
  if (odeDerivatives && odeDerivatives->value.cells) {
    for (uint32_t i = 0; i < odeDerivatives->rows; ++i) {
      if (Symbol* d = odeDerivatives->value.cells[i]->GetSymbol()) ClassifyQuantity(*d);
    }
  }
  for (const Symbol* m : {coefficientMatrix, rightHandSide}) {
    if (!m || !m->value.cells) continue;
    for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) ClassifyExpression(m->value.cells[i]);
  }
  // The equations themselves too: a quantity they hold whose value was written out into the
  // coefficients (x'' = -R*w' after SolveDt) is used by the program, and is written after
  // the unknowns it holds are solved for.
  if (equations && equations->value.cells && (problemKind == kProblemNonlinear || coefficientMatrix)) {
    for (uint64_t i = 0; i < CountMatrixCells(*equations); ++i) ClassifyExpression(equations->value.cells[i]);
  }
  PrepareOutputQuantities(0);
  ForEachProgramQuantity([&](Symbol& s) {
    if (s.codeGenClass == 0 && IsEncodedInputQuantity(s)) ClassifyQuantity(s);
  });
  ForEachProgramQuantity([&](Symbol& s) {
    if (s.codeGenClass == 0 && IsScalarKind(s.kind)) s.codeGenClass = kClassUnused;
  });
  toBeSpecifiedPending = counters[kClassToBeSpecified] > 0 && LanguageId() != kLanguageOdeRun;
  walkMode = 0;
}

int32_t SyntaxWriter::WriteQuantityAssignmentOnce(Symbol& s) {
  const int32_t c = s.codeGenClass;
  if (IsWrittenClass(c) || IsProvidedClass(c) || c == 0 || c == kClassUnused) return c;
  if (c == kClassBeingWritten) {
    ReportRecursiveDefinition(s);  // in the user's names, not the program's
    return c;
  }
  if (c > classLimit) return c;
  ExprNode* value = GetSymbolValue(s);
  if (!value) return c;
  s.codeGenClass = kClassBeingWritten;
  const Symbol* missing = nullptr;
  for (const ExprNode* p = value; p; p = p->next) {
    Symbol* r = ReferencedScalar(p);
    if (!r || r == &s) continue;
    const int32_t rc = WriteQuantityAssignmentOnce(*r);
    // A quantity to be specified has its value once its group has set it (a previously
    // specified quantity may be defined through one).
    const bool unset = rc == kClassToBeSpecified && toBeSpecifiedPending && classLimit < kClassUnused;
    if (!unset && (IsWrittenClass(rc) || IsProvidedClass(rc) || rc == kClassBeingWritten || rc == 0)) continue;
    if (classLimit < kClassUnused) {
      s.codeGenClass = c;  // postponed to a later section
      return c;
    }
    if (!missing) missing = r;
  }
  if (missing) PrintMessage("040", {GetVariableNameText(s), GetVariableName(*missing).c_str()});
  const std::string name = GetVariableName(s);
  {
    ScopedValue<Symbol*> target(assignmentTarget, &s);
    ScopedValue<bool> reported(orderCheck.reported, missing != nullptr);
    WriteAssignment(name.c_str(), value, OutputStream());
  }
  orderCheck.NoteAssigned(s);
  return s.codeGenClass = missing ? kClassWrittenEarly : kClassWritten;
}

void SyntaxWriter::WriteClassAssignments(int32_t limit) {
  ScopedValue<int32_t> scopedLimit(classLimit, limit);
  ForEachProgramQuantity([&](Symbol& s) {
    if (s.codeGenClass != 0 && s.codeGenClass <= limit) WriteQuantityAssignmentOnce(s);
  });
}

void SyntaxWriter::WriteQuantitiesUsedBy(const ExprNode* expression) {
  for (const ExprNode* p = expression; p; p = p->next) {
    if (Symbol* r = ReferencedScalar(p)) WriteQuantityAssignmentOnce(*r);
  }
}

// ---- Coupled linear equations ------------------------------------------------------------

bool SyntaxWriter::BuildCoupledCoefficientMatrices() {
  if (!equations || !solvedFor || problemKind == kProblemNonlinear) return true;
  bool ok = true;
  for (uint64_t i = 0; i < CountMatrixCells(*solvedFor); ++i) {
    const Symbol* u = GetMatrixCellSymbol(*solvedFor, i);
    if (u && SymbolHasValue(*u)) {
      PrintMessage(equationsGiven ? "431" : "430", {u->name});
      ok = false;
    }
  }
  if (!ok) return false;
  // A quantity whose value holds an unknown (x'' = -R*w' after SolveDt) is written out in the
  // equations: the coefficients of the unknowns are what the equations say through it, and
  // nothing is evaluated from the unknowns before they are solved for.
  const Symbol* source = equations;
  Symbol* written = nullptr;
  for (uint64_t i = 0; i < CountMatrixCells(*equations); ++i) {
    const ExprNode* cell = equations->value.cells[i];
    if (!cell || IsZeroSentinel(cell)) continue;
    ExprNode* w = SubstituteSymbolValues(cell, SubstitutionMode::kVariableValuesInvolving, solvedFor, nullptr);
    if (!w) return false;
    if (CompareExpressions(w, nullptr, cell, nullptr) == 0) continue;
    if (!written) {
      written = NewMatrix(equations->rows, equations->cols);
      for (uint64_t k = 0; k < CountMatrixCells(*equations); ++k) written->value.cells[k] = equations->value.cells[k];
    }
    written->value.cells[i] = w;
  }
  if (written) source = written;
  Symbol* rhs = nullptr;
  coefficientMatrix = ExtractLinearCoefficients(*source, *solvedFor, false, 0, true, &rhs, false, nullptr);
  rightHandSide = rhs;
  return coefficientMatrix && rightHandSide;
}

bool SyntaxWriter::UsesIntegrationParameters() const {
  const BuiltinSymbols& b = GetBuiltinSymbols();
  for (const Symbol* s : {b.tInitial, b.tFinal, b.tStep, b.absError, b.relError}) {
    if (s && s->codeGenClass != 0) return true;
  }
  return false;
}

uint32_t SyntaxWriter::CountCoupledEquations() const { return coefficientMatrix ? coefficientMatrix->rows : 0; }

void SyntaxWriter::WriteCoupledEquations() {
  if (!coefficientMatrix || !rightHandSide || !solvedFor) return;
  const uint32_t n = coefficientMatrix->rows;
  const uint32_t m = coefficientMatrix->cols;
  const std::string end = GetStatementEnd();
  const bool matlab = IsMatlabFamilyWriter();
  const char* coef = CoefficientMatrixName();
  const char* rhsName = problemKind == kProblemNonlinear && LanguageId() != kLanguageFortran ? "RHSGUESS" : RhsName();
  char line[160];
  // What the coefficients and right-hand sides use comes first: a quantity that holds part of
  // them (an intermediate variable of a specified torque or a prescribed motion) is computed
  // before the solve reads it, wherever the sections before left it.
  for (const Symbol* m : {coefficientMatrix, rightHandSide}) {
    for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) WriteQuantitiesUsedBy(m->value.cells[i]);
  }
  // Every element is set at every call: the linear solve eliminates in place, and the C and
  // Fortran matrices live between calls, so a "zero" left out would hold the last call's
  // leftovers. MATLAB starts each call from zeros() and sets the zero elements together
  // when there are many of them; the other languages set them one by one.
  bool zerosTogether = false;
  if (matlab) {
    if (Column() != 0) WriteText("\n");
    std::snprintf(line, sizeof line, "%s = zeros( %u, %u );\n", coef, n, m);
    WriteText(line);
    unsigned zeros = 0;
    for (uint64_t i = 0; i < static_cast<uint64_t>(n) * m; ++i) {
      const ExprNode* cell = coefficientMatrix->value.cells[i];
      if (!cell || IsZeroSentinel(cell)) ++zeros;
    }
    zerosTogether = IsZeroFillWorthwhile(zeros, n * m);
    if (zerosTogether) {
      std::snprintf(line, sizeof line, "%s(:) = 0;\n", coef);
      WriteText(line);
    }
  }
  std::string element;
  for (uint32_t r = 0; r < n; ++r) {
    for (uint32_t c = 0; c < m; ++c) {
      ExprNode* cell = coefficientMatrix->value.cells[r * m + c];
      if (!cell || IsZeroSentinel(cell)) {
        if (!zerosTogether) {
          ElementName(element, coef, false, r + IndexOrigin(), c + IndexOrigin());
          if (Column() != 0) WriteText("\n");
          WriteText(("\t" + element + " = 0" + end).c_str());
        }
        continue;
      }
      ElementName(element, coef, false, r + IndexOrigin(), c + IndexOrigin());
      WriteAssignment(element.c_str(), cell, OutputStream());
    }
  }
  for (uint32_t r = 0; r < n; ++r) {
    ElementName(element, rhsName, true, r + IndexOrigin(), 0);
    WriteAssignment(element.c_str(), rightHandSide->value.cells[r], OutputStream());
  }
  const char* solution = DerivativeArrayName();
  if (NeedsLinearSolverRoutine() && LinearSolveStatement()) {
    char statement[256];
    std::snprintf(statement, sizeof statement, LinearSolveStatement(), n, rhsName, solution);
    WriteText(statement);
    if (matlab) {
      WriteText(("\n\tif( ~isempty(solveFailure) ),  " + MatlabFailureCall("%s", "solveFailure") + "  end").c_str());
    }
  }
  if (!NeedsLinearSolverRoutine() && problemKind != kProblemNonlinear && n <= 2) WriteClosedFormCheck(n);
  WriteSectionComment("\n\tUpdate variables after uncoupling equations");
  for (uint32_t i = 0; i < n && i < CountMatrixCells(*solvedFor); ++i) {
    const Symbol* u = GetMatrixCellSymbol(*solvedFor, i);
    if (!u) continue;
    std::string text = "\t";
    text += GetVariableName(*u);
    text += " = ";
    if (NeedsLinearSolverRoutine()) {
      ElementName(element, solution, true, i + IndexOrigin(), 0);
      text += element;
    } else if (n == 1) {
      ElementName(element, rhsName, true, IndexOrigin(), 0);
      text += element + "/";
      ElementName(element, coef, false, IndexOrigin(), IndexOrigin());
      text += element;
    } else {
      // Two equations in closed form with the determinant of the coefficient matrix.
      std::string a11, a12, a21, a22, b1, b2;
      const unsigned o = IndexOrigin();
      ElementName(a11, coef, false, o, o);
      ElementName(a12, coef, false, o, o + 1);
      ElementName(a21, coef, false, o + 1, o);
      ElementName(a22, coef, false, o + 1, o + 1);
      ElementName(b1, rhsName, true, o, 0);
      ElementName(b2, rhsName, true, o + 1, 0);
      const std::string det = "(" + a11 + "*" + a22 + "-" + a12 + "*" + a21 + ")";
      text += i == 0 ? "(" + b1 + "*" + a22 + "-" + a12 + "*" + b2 + ")/" + det
                     : "(" + a11 + "*" + b2 + "-" + b1 + "*" + a21 + ")/" + det;
    }
    text += end;
    WriteText(text.c_str());
    orderCheck.NoteAssigned(*u);
  }
  // A MATLAB algebraic program returns the solution array, which the solver routine fills;
  // the one equation solved in closed form fills it too.
  if (matlab && problemKind == kProblemAlgebraic && !NeedsLinearSolverRoutine() && n == 1 && CountMatrixCells(*solvedFor)) {
    if (const Symbol* u = GetMatrixCellSymbol(*solvedFor, 0)) {
      WriteText(("\n\t" + std::string(solution) + " = " + GetVariableName(*u) + end).c_str());
    }
  }
}

void SyntaxWriter::WriteClosedFormCheck(uint32_t n) {
  // The closed forms divide by the coefficient or the determinant: a singular matrix is
  // decided as the solver routine and the in-program run decide it (a pivot of the
  // elimination against the largest coefficient of its equation), and is an error, not
  // numbers that are no numbers or huge. For two equations the pivot row is the one whose
  // first coefficient is the larger part of its equation (the first on ties); the second
  // pivot is the determinant over the first.
  const unsigned o = IndexOrigin();
  const char* coef = CoefficientMatrixName();
  std::string a[4];
  ElementName(a[0], coef, false, o, o);
  if (n == 2) {
    ElementName(a[1], coef, false, o, o + 1);
    ElementName(a[2], coef, false, o + 1, o);
    ElementName(a[3], coef, false, o + 1, o + 1);
  }
  const unsigned cells = n == 2 ? 4 : 1;
  const std::string tolerance = kSingularPivotRatioText;
  if (IsCOrCppWriter()) {
    const char* notFinite = "(char*)\"Error: A coefficient of the linear equations is not a finite number.\"";
    const char* singular = "(char*)\"Error: The coefficient matrix of the linear equations is singular.\"";
    std::string finite;
    for (unsigned i = 0; i < cells; ++i) finite += std::string(i ? " || " : "") + "!isfinite(" + a[i] + ")";
    WriteText(("\n\tif( " + finite + " ) return " + notFinite + ";").c_str());
    if (n == 1) {
      WriteText(("\n\tif( !(fabs(" + a[0] + ") > 0.0) ) return " + singular + ";").c_str());
      return;
    }
    // Each equation is scaled by the power of 2 nearest its largest coefficient: the
    // determinant of well-conditioned equations of any scale (1e-300, 1e300) stays within
    // the range of a double, and a scaling by a power of 2 changes no digit of a solution.
    std::string b1, b2;
    ElementName(b1, RhsName(), true, o, 0);
    ElementName(b2, RhsName(), true, o + 1, 0);
    WriteText(("\n\t{\n\t\tdouble coefScale1 = fmax( fabs(" + a[0] + "), fabs(" + a[1] + ") ), coefScale2 = fmax( fabs(" +
               a[2] + "), fabs(" + a[3] + ") );\n\t\tint    coefExponent, isFirstPivot;\n\t\tdouble coefPivot;"
               "\n\t\tfrexp( coefScale1, &coefExponent );\n\t\tcoefScale1 = ldexp( coefScale1, -coefExponent );"
               "\n\t\t" + a[0] + " = ldexp( " + a[0] + ", -coefExponent );\n\t\t" + a[1] + " = ldexp( " + a[1] +
               ", -coefExponent );\n\t\t" + b1 + " = ldexp( " + b1 + ", -coefExponent );"
               "\n\t\tfrexp( coefScale2, &coefExponent );\n\t\tcoefScale2 = ldexp( coefScale2, -coefExponent );"
               "\n\t\t" + a[2] + " = ldexp( " + a[2] + ", -coefExponent );\n\t\t" + a[3] + " = ldexp( " + a[3] +
               ", -coefExponent );\n\t\t" + b2 + " = ldexp( " + b2 + ", -coefExponent );"
               "\n\t\tisFirstPivot = (coefScale1 > 0.0 ? fabs(" + a[0] + ")/coefScale1 : 0.0) >= (coefScale2 > 0.0 ? fabs(" +
               a[2] + ")/coefScale2 : 0.0);"
               "\n\t\tcoefPivot = fabs( isFirstPivot ? " + a[0] + " : " + a[2] + " );"
               "\n\t\tif( !(coefPivot > " + tolerance + "*(isFirstPivot ? coefScale1 : coefScale2)) || !(fabs(" + a[0] + "*" +
               a[3] + "-" + a[1] + "*" + a[2] + ") > " + tolerance + "*(isFirstPivot ? coefScale2 : coefScale1)*coefPivot) ) return " +
               singular + ";\n\t}").c_str());
    return;
  }
  if (LanguageId() == kLanguageFortran) {
    // The reason is kept for the program to write; the derivatives or outputs computed from
    // the unknowns are not looked at once it is there.
    // The texts are kept in short statements: no literal is broken across fixed-form lines.
    const std::string notFinite = FortranTextAssignment("KTMSG", "a coefficient of the linear equations is not a finite number", "    ");
    const std::string singular = FortranTextAssignment("KTMSG", "the coefficient matrix of the linear equations is singular", "    ");
    std::string finite;
    for (unsigned i = 0; i < cells; ++i) finite += std::string(i ? " .OR. " : "") + ".NOT.(ABS(" + a[i] + ") .LE. HUGE(Pi))";
    WriteText(("\n\tIF( KTMSG .EQ. ' ' ) THEN\n\t  IF( " + finite + " ) THEN" + notFinite + "\n\t  ENDIF\n\tENDIF").c_str());
    if (n == 1) {
      WriteText(("\n\tIF( KTMSG .EQ. ' ' ) THEN\n\t  IF( .NOT.(ABS(" + a[0] + ") .GT. 0.0D0) ) THEN" + singular +
                 "\n\t  ENDIF\n\tENDIF").c_str());
      return;
    }
    // Each equation scaled by the power of 2 nearest its largest coefficient, as in C.
    std::string rhs[2];
    ElementName(rhs[0], RhsName(), true, o, 0);
    ElementName(rhs[1], RhsName(), true, o + 1, 0);
    WriteText(("\n\tcoefScale1 = MAX( ABS(" + a[0] + "), ABS(" + a[1] + ") )\n\tcoefScale2 = MAX( ABS(" + a[2] + "), ABS(" +
               a[3] + ") )").c_str());
    for (unsigned r = 0; r < 2; ++r) {
      const std::string scale = r ? "coefScale2" : "coefScale1";
      WriteText(("\n\tIF( " + scale + " .GT. 0.0D0 .AND. " + scale + " .LE. HUGE(Pi) ) THEN\n\t  coefScaleP = SCALE(1.0D0, EXPONENT(" +
                 scale + "))\n\t  " + a[2 * r] + " = " + a[2 * r] + "/coefScaleP\n\t  " + a[2 * r + 1] + " = " + a[2 * r + 1] +
                 "/coefScaleP\n\t  " + rhs[r] + " = " + rhs[r] + "/coefScaleP\n\t  " + scale + " = " + scale +
                 "/coefScaleP\n\tENDIF").c_str());
    }
    WriteText(("\n\tcoefRatio1 = 0.0D0\n\tcoefRatio2 = 0.0D0"
               "\n\tIF( coefScale1 .GT. 0.0D0 ) coefRatio1 = ABS(" + a[0] + ")/coefScale1"
               "\n\tIF( coefScale2 .GT. 0.0D0 ) coefRatio2 = ABS(" + a[2] + ")/coefScale2"
               "\n\tIF( coefRatio1 .GE. coefRatio2 ) THEN\n\t  coefPivot = ABS(" + a[0] + ")\n\t  coefScaleP = coefScale1\n\t  coefScaleQ = coefScale2"
               "\n\tELSE\n\t  coefPivot = ABS(" + a[2] + ")\n\t  coefScaleP = coefScale2\n\t  coefScaleQ = coefScale1\n\tENDIF"
               "\n\tIF( KTMSG .EQ. ' ' ) THEN"
               "\n\t  IF( .NOT.(coefPivot .GT. 1.0D-14*coefScaleP) .OR. .NOT.(ABS(" + a[0] + "*" + a[3] + "-" + a[1] + "*" + a[2] +
               ") .GT. 1.0D-14*coefScaleQ*coefPivot) ) THEN" + singular + "\n\t  ENDIF\n\tENDIF").c_str());
    return;
  }
  if (IsMatlabFamilyWriter() && n == 1) {
    WriteText(("\nif( ~isfinite(" + a[0] + ") ),  " + MatlabFailureCall("a coefficient of the linear equations is not a finite number") +
               "  end\nif( ~(abs(" + a[0] + ") > 0) ),  " + MatlabFailureCall("the coefficient matrix of the linear equations is singular") +
               "  end").c_str());
  }
}

std::string SyntaxWriter::MatlabFailureCall(const std::string& format, const std::string& arguments) {
  // The reason ends the computation (the error's identifier tells it from MATLAB's own); in
  // an ODE it names the point where it was met, in the units of the t column.
  const std::string listed = arguments.empty() ? std::string() : ", " + arguments;
  if (problemKind != kProblemOde) return "error( 'Kinetra:failure', '" + format + "'" + listed + " );";
  const Symbol* t = GetIndependentVariableSymbol();
  const std::string time = t ? GetVariableName(*t) : std::string("t");
  const double scale = GetErrorLineTimeScale(HasDefaultOutputFile());
  const std::string at = scale == 1.0 ? time : time + "*" + FormatNumber(scale, false, true, false);
  return "error( 'Kinetra:failure', '" + format + " at t = %.8E'" + listed + ", " + at + " );";
}

// ---- Program text sections ----------------------------------------------------------------

void SyntaxWriter::WriteFileHeader() {
  WriteSeparatorLine(0, 1);
  char line[512];
  std::snprintf(line, sizeof line, "File: %s.%s created %s by %s %u.%u.", fileBaseName ? fileBaseName : "",
                extension ? extension : "", FormatProgramDate().c_str(), "Kinetra", 6u, 5u);
  WriteCommentLine(line, true);
  WriteSeparatorLine(1, 0);
}

void SyntaxWriter::WriteSessionComments() {
  if (!IsCFamilyOrFortranWriter() && !IsMatlabFamilyWriter()) return;
  bool any = false;
  // Every line of the session's input, typed or read from a command file (where a comment
  // shares its number with the command after it).
  for (const std::string& line : ReadTranscriptInputLines()) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.compare(start, 2, "%%") != 0) continue;
    std::string text = line.substr(start + 2);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    WriteCommentLine(("\n" + text).c_str(), true);
    any = true;
  }
  if (any) WriteSeparatorLine(1, 0);
}

bool SyntaxWriter::ProgramReadsInputFile() const {
  if (IsOdeOrNonlinearProblem()) return true;
  bool inputs = false;
  ForEachProgramQuantity([&](Symbol& s) {
    if ((s.codeGenClass == kClassInput || s.codeGenClass == kClassState) && !IsProgramArgumentOrLoopVariable(s)) {
      inputs = true;
    }
  });
  if (inputs) return true;
  return IsMatlabFamilyWriter() && SumOutputRequestCounts(kCountScalars) + CountOutputEncodeQuantities(kCountScalars) > 0;
}

void SyntaxWriter::WriteInputFileRow(const char* description, const char* quantity, const char* units,
                                     const char* value) {
  if (!inputFileStream) return;
  std::string shown = value ? value : "";
  if (!shown.empty() && shown[0] != '-' && (std::isdigit(static_cast<unsigned char>(shown[0])) || shown[0] == '.')) {
    shown = " " + shown;
  }
  std::fprintf(inputFileStream, "%-21s%-21s%-16s| %s\n", description, Cut(quantity, 21).c_str(),
               Cut(units, 16).c_str(), shown.c_str());
}

std::string SyntaxWriter::InputRowName(const Symbol* s, const char* name) {
  return Cut(s ? GetVariableNameText(*s) : name, 21);
}

std::string SyntaxWriter::InputRowUnits(const Symbol* s, const char* name) const {
  const char* units = GetQuantityUnitsText(s, s ? nullptr : name, true);
  const std::string full = units ? units : "";
  return InputRowUnitsArgument(Cut(full.c_str(), 16), full);
}

bool SyntaxWriter::OpenInputFile() {
  if (!fileBaseName) return false;
  const std::string name = std::string(fileBaseName) + ".in";
  inputFileStream = OpenProgramOutputFile(name);
  if (!inputFileStream) return false;
  std::fprintf(inputFileStream, "File: %s\n", name.c_str());
  return true;
}

std::vector<std::string> SyntaxWriter::InputFileNoteLines() const {
  std::vector<std::string> lines;
  if (inputUnitFlags[kUnitMass] || inputUnitFlags[kUnitLength] || inputUnitFlags[kUnitTime]) {
    const UnitSystem& system = GetActiveUnitSystem();
    lines.push_back(std::string("Note: UnitSystem: ") + GetSystemUnitNameByIndex(system, 0) + ", " +
                    GetSystemUnitNameByIndex(system, 1) + ", " + GetSystemUnitNameByIndex(system, 2));
  }
  lines.emplace_back("Note: Use spaces not tabs while editing this file.");
  auto group = [&](std::initializer_list<const char*> text) {
    lines.emplace_back();
    lines.insert(lines.end(), text.begin(), text.end());
  };
  if (problemKind == kProblemOde && (IsCSFunctionOrCOrCppWriter() || LanguageId() == kLanguageFortran)) {
    group({"      printIntScreen * tStep  is the interval for writing output to the screen.",
           "      printIntFile   * tStep  is the interval for writing output to files.",
           "               printIntScreen = 0  suppresses writing output to the screen.",
           "               printIntFile   = 0  suppresses writing output to files."});
  }
  // A Simulink block has no tolerances of its own to set: Simulink integrates it.
  if (problemKind == kProblemOde && !IsSFunctionWriter()) {
    group({"      absError should be set equal to 10^(-8)*Xsmall, where Xsmall is the estimated",
           "               smallest maximum absolute value of the variables being integrated."});
    group({"      relError should be set equal to 10^(-d), where d is no less than the desired",
           "               number of significant digits of numerical integration results."});
  } else if (problemKind == kProblemNonlinear) {
    group({"      absError affects solution accuracy and should be small relative to the",
           "               absolute value of the variables (and equations) being solved."});
  }
  return lines;
}

void SyntaxWriter::WriteInputFileNotes() {
  if (!inputFileStream) return;
  for (const std::string& line : InputFileNoteLines()) {
    std::fputs(line.c_str(), inputFileStream);
    std::fputc('\n', inputFileStream);
  }
}

bool SyntaxWriter::WriteInputFile() {
  if (!ProgramReadsInputFile()) return true;
  if (!OpenInputFile()) return false;
  WriteInputFileBorder('+');
  WriteInputFileRow("Description", "Quantity", "Units", "Value");
  WriteInputFileBorder('|');
  // An empty line separates two groups only after a group that wrote rows, so a reader that
  // reads the values row by row finds them at the same places whichever groups are empty.
  bool groupHadRows = false;
  auto separate = [&] {
    if (groupHadRows && inputFileStream) std::fputc('\n', inputFileStream);
    groupHadRows = false;
  };
  // The integration parameters' rows spell one unit alike: "s" typed for tFinal is the
  // "second" tInitial takes from the unit system (a unit that converts by another factor,
  // such as min, stays as typed).
  auto row = [&](const char* description, Symbol* s, const char* name, const char* defaultValue,
                 bool systemSpelling = false) {
    const char* value = GetInputValueTextOfQuantity(s, s ? nullptr : name);
    const char* units = GetQuantityUnitsText(s, s ? nullptr : name, true);
    std::string shown = units ? units : "";
    if (systemSpelling && !shown.empty()) {
      QuietMessagesScope quiet;
      const std::string system = GetSystemUnitName(shown);
      if (!system.empty() && GetUnitsTextConversionFactor(shown, false) == 1.0) shown = system;
    }
    WriteInputFileRow(description, s ? GetVariableNameText(*s) : name, shown.c_str(), value ? value : defaultValue);
    groupHadRows = true;
  };
  ForEachProgramQuantity([&](Symbol& s) {
    if (s.codeGenClass == kClassInput && !IsProgramArgumentOrLoopVariable(s)) row("Constant", &s, nullptr, "0.0");
  });
  separate();
  if (odeStates && odeStates->value.cells) {
    const char* description = problemKind == kProblemNonlinear ? "Guess" : "Initial Value";
    for (uint32_t i = 0; i < odeStates->rows; ++i) {
      if (Symbol* s = odeStates->value.cells[i]->GetSymbol()) row(description, s, nullptr, "0.0");
    }
  } else if (problemKind == kProblemNonlinear && solvedFor) {
    for (uint64_t i = 0; i < CountMatrixCells(*solvedFor); ++i) {
      if (Symbol* s = GetMatrixCellSymbol(*solvedFor, i)) row("Guess", s, nullptr, "0.0");
    }
  }
  const BuiltinSymbols& b = GetBuiltinSymbols();
  if (problemKind == kProblemOde && !IsSFunctionWriter()) {
    separate();
    row("Initial Time", b.tInitial, "tInitial", "0.0", true);
    row("Final Time", b.tFinal, "tFinal", "10.0", true);
    const char* step = GetInputValueText(b.tStep, nullptr, nullptr, InputTextMode::kDefault, nullptr);
    row("Integration Step", b.tStep, "tStep", step ? step : "0.05", true);
    // Every language of a name reads the same file: both intervals, whichever wrote it.
    const bool matlab = IsMatlabFamilyWriter();
    const char* vs = GetInputValueTextOfQuantity(nullptr, "printIntScreen");
    const char* vf = GetInputValueTextOfQuantity(nullptr, "printIntFile");
    WriteInputFileRow(matlab ? "0 is NO screen output" : "Print-Integer", "printIntScreen", "0 or +integer",
                      vs ? vs : "1");
    WriteInputFileRow(matlab ? "0 is NO file   output" : "Print-Integer", "printIntFile", "0 or +integer",
                      vf ? vf : "1");
    const char* abs = GetInputValueTextOfQuantity(b.absError, nullptr);
    const char* rel = GetInputValueTextOfQuantity(b.relError, nullptr);
    WriteInputFileRow("Absolute Error", "absError", "", abs ? abs : "1.0E-05");
    WriteInputFileRow("Relative Error", "relError", "", rel ? rel : GetDefaultRelErrorText().c_str());
  } else if (problemKind == kProblemNonlinear) {
    separate();
    const char* abs = GetInputValueTextOfQuantity(b.absError, nullptr);
    WriteInputFileRow("Absolute Error", "absError", "", abs ? abs : "1.0E-09");
  }
  if (IsMatlabFamilyWriter() && problemKind != kProblemOde &&
      SumOutputRequestCounts(kCountScalars) + CountOutputEncodeQuantities(kCountScalars) > 0) {
    WriteInputFileRow("0 or 1", "shouldPrintToScreen", "NoUnits", "1");
    WriteInputFileRow("0 or 1", "shouldPrintToFile", "NoUnits", "1");
  }
  WriteInputFileBorder('+');
  WriteInputFileNotes();
  WriteInputFileBorder('-');
  CloseProgramOutputFile(inputFileStream);
  inputFileStream = nullptr;
  return true;
}

void SyntaxWriter::WriteConstantsComment() {
  bool any = false;
  ForEachProgramQuantity([&](Symbol& s) { any = any || s.codeGenClass == 4; });
  if (any) WriteCommentLine("\n\nEvaluate constants", false);
}

void SyntaxWriter::WriteSpecifiedGroup(bool previously) {
  char comment[128];
  bool commented = false;
  const std::string end = StatementEnd();
  ForEachProgramQuantity([&](Symbol& s) {
    const int32_t c = s.codeGenClass;
    if (previously ? c != kClassPreviouslySpecified : c != kClassToBeSpecified) return;
    if (!commented) {
      std::snprintf(comment, sizeof comment,
                    previously ? "\tQuantities previously specified in %s." : "\n\tQuantities to be specified (not assigned in %s).",
                    "Kinetra");
      // The comment is a line of its own, also after a statement that ends without one.
      if (previously && Column() != 0) WriteText("\n");
      WriteCommentLine(comment, false);
      commented = true;
    }
    if (previously) {
      ScopedValue<int32_t> limit(classLimit, kClassPreviouslySpecified);
      WriteQuantityAssignmentOnce(s);
      return;
    }
    std::string line = "\n\t" + GetVariableName(s) + " = 0" + end;
    WriteText(line.c_str());
    orderCheck.NoteAssigned(s);
    const bool derivative = problemKind == kProblemOde && s.name && std::strchr(s.name, '\'');
    PrintMessage(derivative ? "039" : "038", {s.name});
  });
  if (!commented) return;
  if (!previously) toBeSpecifiedPending = false;
  // The quantities computed from the group's (intermediate variables that hold a specified
  // torque, a prescribed angle's sine, a dependent speed of a prescribed motion), and those
  // of the group that waited for them: the coupled equations that follow read them.
  WriteClassAssignments(previously ? 10 : 12);
}

void SyntaxWriter::WriteArrayCopies(int direction, bool withComment) {
  if (!odeStates || !odeStates->value.cells) return;
  const std::string end = StatementEnd();
  const bool fortranWithLoops = LanguageId() == kLanguageFortran && problemKind == kProblemOde && loopRanges;
  const char* var = direction == 0 && fortranWithLoops ? "varsave" : "VAR";
  if (direction == 1 && withComment) WriteCommentLine("\n\tUpdate variables with new values", false);
  for (uint32_t i = 0; i < odeStates->rows; ++i) {
    const Symbol* s = (direction == 2 ? odeDerivatives : odeStates)->value.cells[i]->GetSymbol();
    if (!s) continue;
    if (direction == 2) orderCheck.CheckRead(*s, nullptr);
    const unsigned index = i + IndexOrigin();
    const std::string name = GetVariableName(*s);
    char line[512];
    if (direction == 0) {
      std::snprintf(line, sizeof line, "\n\t%s%s%u%s = %s%s", var, IndexOpen(), index, IndexClose(), name.c_str(), end.c_str());
    } else if (direction == 1) {
      std::snprintf(line, sizeof line, "\n\t%s = VAR%s%u%s%s", name.c_str(), IndexOpen(), index, IndexClose(), end.c_str());
    } else {
      std::snprintf(line, sizeof line, "\n\tVARp%s%u%s = %s%s", IndexOpen(), index, IndexClose(), name.c_str(), end.c_str());
    }
    WriteText(line);
  }
}

void SyntaxWriter::WriteAngleConstants(const char* prefix) {
  const std::string end = StatementEnd();
  char line[256];
  if (LanguageId() == kLanguageFortran) {
    char pi[kNumberTextSize];
    FormatNumber(pi, 3.141592653589793, false, true, false);
    std::snprintf(line, sizeof line, "\n\t%s = %s%s", PiName(), pi, end.c_str());
    WriteText(line);
  }
  if (NeedsDegToRad()) {
    std::snprintf(line, sizeof line, "%sDEGtoRAD = %s / 180.0%s", prefix, PiName(), end.c_str());
    WriteText(line);
  }
  if (NeedsRadToDeg()) {
    std::snprintf(line, sizeof line, "%sRADtoDEG = 180.0 / %s%s", prefix, PiName(), end.c_str());
    WriteText(line);
  }
}

void SyntaxWriter::WriteUnitConversions(const char* prefix) {
  const bool anyInputUnit = std::memchr(inputUnitFlags, 1, sizeof inputUnitFlags) != nullptr;
  const bool legacyFortran = LanguageId() == kLanguageFortran && GetSettings().legacyDefaults;
  if (!anyInputUnit && !(NeedsRadToDeg() && !IsCOrCppWriter()) && !legacyFortran) return;
  uint8_t inputsBefore[5];
  uint8_t outputsBefore[5];
  std::memcpy(inputsBefore, inputUnitFlags, 5);
  std::memcpy(outputsBefore, outputUnitFlags, 5);
  std::string comment = std::string(prefix) + "Unit conversions";
  const bool unitsInUse = inputUnitFlags[kUnitMass] || inputUnitFlags[kUnitLength] || inputUnitFlags[kUnitTime];
  if (unitsInUse) {
    const UnitSystem& system = GetActiveUnitSystem();
    comment += ".  UnitSystem: ";
    comment += GetSystemUnitNameByIndex(system, 0);
    comment += ", ";
    comment += GetSystemUnitNameByIndex(system, 1);
    comment += ", ";
    comment += GetSystemUnitNameByIndex(system, 2);
    comment += ".";
  }
  WriteCommentLine(comment.c_str(), false);
  // MATLAB converts before its loops as well: the angle constants are defined there too.
  if (LanguageId() == kLanguageFortran || IsMatlabFamilyWriter()) WriteAngleConstants(prefix);
  const std::string end = StatementEnd();
  auto convert = [&](Symbol* s, const char* name) {
    const char* units = GetQuantityUnitsText(s, s ? nullptr : name, true);
    if (!units) return;
    const double factor = GetUnitsTextConversionFactor(units, true);
    if (factor == 0.0 || factor == 1.0) return;
    char number[kNumberTextSize];
    FormatNumber(number, factor, false, true, true);
    const std::string quantity = s ? GetVariableName(*s) : name;
    char line[512];
    if (IsCOrCppWriter()) {
      std::snprintf(line, sizeof line, "\n\t%s *= %s%s", quantity.c_str(), number, end.c_str());
    } else {
      std::snprintf(line, sizeof line, "\n\t%s = %s * %s%s", quantity.c_str(), quantity.c_str(), number, end.c_str());
    }
    WriteText(line);
    if (unitsInUse) {
      const std::string note = std::string("Converted from ") + units;
      WriteTrailingComment(note.c_str(), IsCOrCppWriter() ? 54 : 59, CommentPlacement::kEndsAt);
    }
  };
  ForEachProgramQuantity([&](Symbol& s) {
    const bool loopVariable = [&] {
      for (const LoopRange* r = loopRanges; r; r = r->next) {
        if (r->variable == &s) return true;
      }
      return false;
    }();
    if (loopVariable) return;
    if (s.codeGenClass == kClassInput || s.codeGenClass == kClassState) convert(&s, nullptr);
  });
  const BuiltinSymbols& b = GetBuiltinSymbols();
  if (problemKind == kProblemOde) {
    convert(b.tInitial, "tInitial");
    convert(b.tFinal, "tFinal");
    convert(b.tStep, "tStep");
  }
  if (IsOdeOrNonlinearProblem()) convert(b.absError, "absError");
  if (std::memcmp(inputsBefore, inputUnitFlags, 5) != 0 || std::memcmp(outputsBefore, outputUnitFlags, 5) != 0) {
    PrintMessage("782");
  }
}

namespace {

// A loop bound as one factor: in parentheses when it is compound.
std::string LoopBoundText(SyntaxWriter& writer, ExprNode* bound) {
  std::string text = writer.WriteExpressionToText(bound);
  if (bound && bound->next) text = "(" + text + ")";
  return text;
}

}  // namespace

std::string SyntaxWriter::NamedValuesFormat(const char* lead, const std::vector<Symbol*>& quantities, std::string* names) {
  std::string format;
  for (size_t i = 0; i < quantities.size(); ++i) {
    const std::string name = GetVariableName(*quantities[i]);
    format += std::string(i ? ", " : lead) + (quantities[i]->name ? quantities[i]->name : name.c_str()) + " = %.8E";
    *names += ", " + name;
  }
  return format;
}

std::vector<Symbol*> SyntaxWriter::LoopVariables() const {
  std::vector<Symbol*> variables;
  for (const LoopRange* r = loopRanges; r; r = r->next) variables.push_back(r->variable);
  return variables;
}

unsigned SyntaxWriter::CountLoopRanges() const {
  unsigned count = 0;
  for (const LoopRange* r = loopRanges; r; r = r->next) ++count;
  return count;
}

void SyntaxWriter::WriteLoopHeaders() {
  if (!loopRanges) return;
  if (const char* comment = LoopsComment()) WriteCommentLine(comment, false);
  const bool cFamily = IsCFamilyOrFortranWriter() && LanguageId() != kLanguageFortran;
  unsigned depth = 0;
  if (cFamily) {
    // Every C program with loops has an error message: the loops end at the first failure.
    std::string declarations = "\n\tdouble ";
    for (const LoopRange* r = loopRanges; r; r = r->next, ++depth) {
      const std::string n = std::to_string(depth + 1);
      declarations += (depth ? ", loopIndex" : "loopIndex") + n + ", loopCount" + n;
    }
    WriteText((declarations + ";").c_str());
    depth = 0;
  }
  for (const LoopRange* r = loopRanges; r; r = r->next, ++depth) {
    const std::string name = GetVariableName(*r->variable);
    const std::string start = LoopBoundText(*this, r->start);
    const std::string stop = LoopBoundText(*this, r->stop);
    const std::string step = LoopBoundText(*this, r->step);
    // The bounds are in the loop's units: their ratio counts the values, and each value is
    // converted.
    // The step multiplies the index: one factor (in parentheses when negative or converted).
    std::string startValue = start, stepValue = step.empty() || step[0] != '-' ? step : "(" + step + ")";
    const double factor = r->units ? GetUnitsTextConversionFactor(r->units, true) : 0.0;
    if (factor != 0.0 && factor != 1.0) {
      const std::string f = " * " + FormatNumber(factor, false, true, true);
      if (startValue != "0") startValue += f;
      stepValue = "(" + step + f + ")";
    }
    // Each value is start + i*step for i = 0, 1, ... as long as it has not passed the stop
    // (a billionth of a step of rounding allowed there), counted as the in-program run counts
    // them: adding the step up drifts ([x = 0, 100, 0.001] lost its last value). A step of
    // 0 (an edited input file) takes no value rather than never ending.
    const std::string n = std::to_string(depth + 1);
    const std::string index = "loopIndex" + n;
    const std::string count = "loopCount" + n;
    std::string line;
    if (LanguageId() == kLanguageFortran) {
      // The Fortran program counts its passes itself (WriteFortranLoopHeaders): this is the
      // plain DO loop of the shared sections, labelled up to 4000 for the innermost.
      line = "\n\tDO " + std::to_string(4000 - CountLoopRanges() + depth + 1) + "  " + name + " = " + start + ", " + stop +
             ", " + step;
    } else if (cFamily) {
      // One clause a line: the line-width pass never cuts the condition of a for, and so
      // the whole header keeps within the narrowest width.
      line = "\n\tfor( " + index + " = 0,\n\t     " + count + " = (" + step + " != 0 ?\n\t       floor( ((" + stop +
             ") - (" + start + "))/" + step + " + 1.0E-09 ) + 1 : 0);\n\t     " + index + " < " + count +
             " && !errorMessage;\n\t     " + index + "++ ) {\n\t" + name + " = " + startValue + " + " + index + "*" +
             stepValue + ";";
    } else {
      const std::string indent = "\n" + std::string(3 * depth, ' ');
      line = indent + count + " = floor( ((" + stop + ") - (" + start + "))/" + step + " + 1.0E-09 ) + 1;" + indent +
             "if( " + step + " == 0 || ~(" + count + " >= 1) ),  " + count + " = 0;  end" + indent + "for( " + index +
             " = 0:" + count + "-1 )," + indent + "   " + name + " = " + startValue + " + " + index + "*" + stepValue + ";";
    }
    WriteText(line.c_str());
    if (factor != 0.0 && factor != 1.0 && r->units) {
      const std::string note = std::string("Converted from ") + r->units;
      WriteTrailingComment(note.c_str(), 70, CommentPlacement::kStartsAt);
    }
  }
}

void SyntaxWriter::WriteLoopClosers() {
  if (!loopRanges) return;
  unsigned loopCount = 0;
  for (const LoopRange* r = loopRanges; r; r = r->next) ++loopCount;
  for (unsigned i = 0; i < loopCount; ++i) {
    std::string line;
    if (LanguageId() == kLanguageFortran) {
      line = "\n" + std::to_string(4000 - i) + "  CONTINUE";
    } else if (IsMatlabFamilyWriter()) {
      line = "\n" + std::string(3 * (loopCount - 1 - i), ' ') + "end   % End for-loop";
    } else {
      line = "\n\t} /* End FOR-loop */";
    }
    WriteText(line.c_str());
  }
  if (LanguageId() == kLanguageFortran) WriteText("\n\tGOTO 5930");
}

void SyntaxWriter::PrepareOutputQuantities(int mode) {
  ScopedValue<int32_t> operation(walkOperation, kWalkOutputExpressions);
  const std::string end = StatementEnd();
  unsigned index = IndexOrigin();
  auto visitRequest = [&](const OutputRequest& request) {
    for (const OutputRequestItem& item : SplitOutputRequestItems(request.text)) {
      Symbol* s = FindSymbol(item.name.c_str(), false, false);
      if (s && s->kind == kKindMatrix) {
        for (uint64_t i = 0; i < CountMatrixCells(*s); ++i) {
          ExprNode* cell = s->value.cells ? s->value.cells[i] : nullptr;
          if (mode == 0) {
            ClassifyExpression(cell);
          } else if (mode == 2 && cell) {
            std::string element;
            ElementName(element, "Output", true, index++, 0);
            WriteAssignment(element.c_str(), cell, OutputStream());
          }
        }
        continue;
      }
      ExprNode* expression = s && IsScalarKind(s->kind) ? NewSymbolNode(s)
                                                         : EvaluateExpressionCopy(item.name.c_str(), true, nullptr, 'M',
                                                                                  ReportMode::kSilent);
      if (mode == 0) {
        if (!item.units.empty()) ParseUnitsTextFactor(item.units, this, false);
        ClassifyExpression(expression);
      } else if (mode == 2 && expression) {
        std::string element;
        ElementName(element, "Output", true, index++, 0);
        WriteAssignment(element.c_str(), expression, OutputStream());
      }
    }
  };
  for (const OutputRequest& r : GetOutputRequestLists().outputs) visitRequest(r);
  for (const OutputRequest& r : GetOutputRequestLists().encodes) visitRequest(r);
}

void SyntaxWriter::WriteResidualSum(unsigned equationCount) {
  if (IsMatlabFamilyWriter()) {
    WriteText("\n\tOutput(1) = MaxErrorInConvergence;");
    return;
  }
  if (!IsCSFunctionOrCOrCppWriter() || equationCount == 0) return;
  switch (equationCount) {
    case 1:
      WriteText("\n\tOutput[0] = fabs(Output[0]);");
      return;
    case 2:
      WriteText("\n\tOutput[0] = fabs(Output[0]) + fabs(Output[1]);");
      return;
    case 3:
      WriteText("\n\tOutput[0] = fabs(Output[0]) + fabs(Output[1]) + fabs(Output[2]);");
      return;
    default: {
      // The first residual enters the sum once, as its absolute value; the loop adds the rest.
      char line[160];
      std::snprintf(line, sizeof line,
                    "\n    { int i;  Output[0] = fabs( Output[0] );  for( i=1;  i < %u;  i++ ) Output[0] += fabs( Output[i] ); }\n",
                    equationCount);
      WriteText(line);
    }
  }
}
