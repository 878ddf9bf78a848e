// The Fortran writer's program: the main program (input, headings, the integration or the
// evaluation, the formats), the subroutine EQNS1 (equations and derivatives) and the
// subroutine IO (outputs), sharing the quantities through COMMON blocks.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "codegen/languages/fortran_syntax_writer.h"
#include "codegen/output/output_column_units.h"
#include "codegen/output/output_file_format.h"
#include "codegen/programs/input_file_units.h"
#include "codegen/programs/program_output_columns.h"
#include "codegen/programs/quantity_walk.h"
#include "interpreter/input/input_units.h"
#include "interpreter/input/input_values.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/units/unit_table.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/simplifier.h"

namespace {

constexpr int32_t kClassInput = 3;
constexpr int32_t kClassIndependent = 5;
constexpr int32_t kClassState = 6;
constexpr int32_t kClassUnused = 18;

// A Fortran character literal: apostrophes doubled.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

}  // namespace

void FortranSyntaxWriter::PlanProgram() {
  plan_ = ProgramPlan{};
  plan_.files = CollectProgramOutputFiles(*this);
  // The result table of a nonlinear program holds the unknowns and the requested quantities:
  // it is file 1, the only file such a program writes.
  if (problemKind == kProblemNonlinear && plan_.files.size() > 1) plan_.files.resize(1);
  plan_.readsInput = ProgramReadsInputFile();
  plan_.stateCount = odeStates && odeStates->value.cells ? odeStates->rows : 0;
  plan_.coupled = CountCoupledEquations();
  for (const ProgramOutputFile& f : plan_.files) {
    plan_.outputCount += f.values.size();
    if (f.values.size() > plan_.widestFile) plan_.widestFile = f.values.size();
  }
  ForEachProgramQuantity([&](Symbol& s) {
    const int32_t c = s.codeGenClass;
    if (c == 0 || c == kClassUnused || c == kClassIndependent) return;
    if (s.name == kZeeVariableName) {
      if (s.rows > plan_.zCount) plan_.zCount = s.rows;
      return;
    }
    if (c == kClassInput) {
      plan_.constants.push_back(&s);
    } else if (c == kClassState) {
      // in state order below
    } else if (c >= 9 && c <= 12) {
      plan_.specified.push_back(&s);
    } else {
      plan_.computed.push_back(&s);
    }
  });
  for (uint32_t i = 0; i < plan_.stateCount; ++i) {
    if (Symbol* s = odeStates->value.cells[i]->GetSymbol()) plan_.states.push_back(s);
  }
  const Symbol* t = GetIndependentVariableSymbol();
  plan_.time = t ? GetVariableName(*t) : std::string("t");
  // An expression that uses an integration parameter is evaluated outside the main program.
  plan_.sharedParameters = problemKind == kProblemOde && UsesIntegrationParameters();
  if (problemKind == kProblemNonlinear) {
    // The unknowns are integrated from their guesses along f(x(tau)) = (1 - tau) f(guess),
    // tau from 0 to 1: J dx/dtau = -f(guess), a linear solve at every step.
    plan_.time = "INTEGTAU";
    for (uint64_t i = 0; solvedFor && i < CountMatrixCells(*solvedFor); ++i) {
      if (Symbol* u = GetMatrixCellSymbol(*solvedFor, i)) plan_.states.push_back(u);
    }
    plan_.stateCount = static_cast<uint32_t>(plan_.states.size());
  }
}

void FortranSyntaxWriter::WriteCommonBlocks() {
  // Every quantity a program unit may read goes through COMMON, so EQNS1 and IO see the
  // values the other computed.
  auto block = [&](const char* name, const std::vector<Symbol*>& list) {
    if (list.empty()) return;
    std::string line = std::string("\n\tCOMMON/") + name + "/ ";
    for (size_t i = 0; i < list.size(); ++i) {
      if (i) line += ",";
      line += GetVariableName(*list[i]);
    }
    WriteText(line.c_str());
  };
  std::vector<Symbol*> constants;
  for (Symbol* s : plan_.constants) {
    // Program arguments and loop variables are not read, but they are shared all the same.
    constants.push_back(s);
  }
  block("CONSTNTS", constants);
  block("SPECFIED", plan_.specified);
  block("VARIBLES", plan_.states);
  block("ALGBRAIC", plan_.computed);
  if (plan_.sharedParameters) WriteText("\n\tCOMMON/INTEGPRM/ tInitial,tFinal,tStep,absError,relError");
  std::string misc = std::string("\n\tCOMMON/MISCLLNS/ ") + PiName() + ",DEGtoRAD,RADtoDEG";
  char text[96];
  if (plan_.zCount) {
    std::string stem;
    MakeLoopIndexName(stem);
    std::snprintf(text, sizeof text, ",%s(%u)", stem.c_str(), plan_.zCount);
    misc += text;
  }
  if (plan_.coupled) {
    std::snprintf(text, sizeof text, ",COEF(%u,%u),RHS(%u)", plan_.coupled, plan_.coupled, plan_.coupled);
    misc += text;
  }
  if (problemKind == kProblemNonlinear && plan_.stateCount) {
    const unsigned n = plan_.stateCount;
    std::snprintf(text, sizeof text, ",COEF(%u,%u),RHS(%u),RHSGUESS(%u),GUESS(%u)", n, n, n, n, n);
    misc += text;
  }
  if (plan_.outputCount) {
    std::snprintf(text, sizeof text, ",Output(%zu)", plan_.outputCount);
    misc += text;
  }
  WriteText(misc.c_str());
  // The print intervals, and whether the point IO is asked to write goes to the screen and
  // to the files.
  if (problemKind == kProblemOde) WriteText("\n\tINTEGER          IPRSCR, IPRFIL, KTOSCR, KTOFIL\n\tCOMMON/KTPRNT/ IPRSCR, IPRFIL, KTOSCR, KTOFIL");
  // Why the program failed, for its output files (SOLVE and the integrator share it).
  WriteText("\n\tCHARACTER*240    KTMSG\n\tCOMMON/KTFAIL/ KTMSG");
}

void FortranSyntaxWriter::WriteMainProgram() {
  const bool ode = problemKind == kProblemOde;
  const bool nonlinear = problemKind == kProblemNonlinear;
  const std::string base = fileBaseName ? fileBaseName : "";
  const std::string inputName = base + ".in";
  char line[512];
  WriteText("\n\tIMPLICIT         DOUBLE PRECISION (A - Z)");
  // Only what the main program uses is declared: ILOOP counts the copy of the initial values
  // of a looped ODE and the store of a nonlinear program's guesses; IPRINT and printInt
  // count output points.
  const bool counts = (ode && loopRanges) || nonlinear;
  if (counts || ode) {
    WriteText((std::string("\n\tINTEGER          ") + (counts ? "ILOOP" : "") + (counts && ode ? ", " : "") +
               (ode ? "IPRINT, KTCSCR, KTCFIL" : "")).c_str());
  }
  if (plan_.stateCount) {
    std::snprintf(line, sizeof line, "\n\tEXTERNAL         EQNS1\n\tDIMENSION        VAR(%u)", plan_.stateCount);
    WriteText(line);
    if (ode && loopRanges) {
      std::snprintf(line, sizeof line, ", varsave(%u)", plan_.stateCount);
      WriteText(line);
    }
  }
  unsigned loops = 0;
  for (const LoopRange* r = loopRanges; r; r = r->next) ++loops;
  for (unsigned i = 1; i <= loops; ++i) {
    std::snprintf(line, sizeof line, "\n\tINTEGER          ILOOP%u, NLOOP%u", i, i);
    WriteText(line);
  }
  // IFAIL: 1 after a failure of the computation, 2 after a failed write; either ends the
  // program with a non-zero status. IPOS and ISIZE compare what was written to a file with
  // what it holds; IOERR is the status of an OPEN. KTCODE and KTTIME say why and where the
  // integrator stopped; KTNUM, KTNOTE and KTLOOP make the error's text.
  // (A program that opens no file, solved equations without a request, has no OPEN.)
  const bool opens = plan_.readsInput || !plan_.files.empty();
  WriteText(problemKind == kProblemOde ? "\n\tINTEGER          IFAIL, IOERR"
            : opens                    ? "\n\tINTEGER          IFAIL, IOERR, ICAP"
                                       : "\n\tINTEGER          IFAIL, ICAP");
  if (!plan_.files.empty()) WriteText("\n\tINTEGER(KIND=8)  IPOS, ISIZE");
  if (UsesIntegratorRoutine()) WriteText("\n\tINTEGER          KTCODE, KTPVAL\n\tCOMMON/KTSTOP/ KTTIME, KTCODE, KTPVAL");
  WriteText("\n\tCHARACTER*24     KTNUM\n\tCHARACTER*240    KTNOTE, KTLOOP");
  WriteCommonBlocks();

  // The input is read before an output file is opened: a file that cannot be read changes
  // none of them, and ends the program with a non-zero status.
  WriteCommentLine("\n\nOpen input and output files", false);
  WriteText("\n\tIFAIL = 0\n\tKTMSG = ' '\n\tKTNOTE = ' '\n\tKTLOOP = ' '\n\tKTNUM = ' '");
  // A file-size limit (ulimit -f) must be a write the end finds short, reported with exit
  // status 1 as every other failed write, not the signal SIGXFSZ (25 on Linux), whose
  // handler the Fortran run-time library installs and which would kill the program.
  if (!plan_.files.empty()) {
    WriteCommentLine("\n\nA full file is a failed write, not a signal (SIGXFSZ is ignored)", false);
    WriteText("\n\tCALL SIGNAL(25, 1)");
  }
  if (UsesIntegratorRoutine()) WriteText("\n\tKTCODE = 0\n\tKTPVAL = 0\n\tKTTIME = 0.0D0");
  if (plan_.readsInput) {
    WriteText(("\n\tOPEN(UNIT=20, FILE=" + Quoted(inputName) + ", STATUS='OLD', IOSTAT=IOERR)").c_str());
    WriteText("\n\tIF( IOERR .NE. 0 ) GOTO 7102");
  }
  if (plan_.readsInput) {
    WriteCommentLine("\n\nRead top of input file", false);
    WriteText("\n\tREAD(20,7000,END=7100,ERR=7101)");
    // Each row by its quantity's name and units, as the C program of the name reads it: a
    // row out of place, a value that is no number and units edited into the file are read
    // for what they say.
    auto readRow = [&](const std::string& rowName, const std::string& units, bool readUnits, const std::string& target) {
      const bool fixed = !units.empty() && units[0] == '=';
      const std::string mode = !readUnits ? "0" : fixed ? "2" : "1";
      WriteText(("\n\tCALL KTROW(20, " + Quoted(rowName) + ", " + Quoted(fixed ? units.substr(1) : units) + ", " + mode +
                 ", " + target + ")\n\tIF( KTMSG .NE. ' ' ) GOTO 7103").c_str());
    };
    auto readList = [&](const char* comment, const std::vector<Symbol*>& list) {
      if (list.empty()) return;
      WriteCommentLine(comment, false);
      for (Symbol* q : list) readRow(InputRowName(q, nullptr), InputRowUnits(q, nullptr), true, GetVariableName(*q));
    };
    std::vector<Symbol*> read;
    for (Symbol* s : plan_.constants) {
      if (!IsProgramArgumentOrLoopVariable(*s)) read.push_back(s);
    }
    readList("\n\nRead values of constants from input file", read);
    readList("\n\nRead the initial value of each variable from input file", plan_.states);
    const BuiltinSymbols& b = GetBuiltinSymbols();
    if (ode) {
      WriteCommentLine("\n\nRead integration parameters from input file", false);
      readRow(InputRowName(b.tInitial, "tInitial"), InputRowUnits(b.tInitial, "tInitial"), true, "tInitial");
      readRow(InputRowName(b.tFinal, "tFinal"), InputRowUnits(b.tFinal, "tFinal"), true, "tFinal");
      readRow(InputRowName(b.tStep, "tStep"), InputRowUnits(b.tStep, "tStep"), true, "tStep");
      readRow("printIntScreen", "", false, "KTPRIN");
      WriteText("\n\tIF( KTPRIN .LT. 0.0D0 .OR. KTPRIN .GT. 2.0D9 .OR. KTPRIN .NE. AINT(KTPRIN) ) GOTO 7104"
                "\n\tIPRSCR = INT(KTPRIN)");
      readRow("printIntFile", "", false, "KTPRIN");
      WriteText("\n\tIF( KTPRIN .LT. 0.0D0 .OR. KTPRIN .GT. 2.0D9 .OR. KTPRIN .NE. AINT(KTPRIN) ) GOTO 7105"
                "\n\tIPRFIL = INT(KTPRIN)");
      readRow("absError", "", true, "absError");
      readRow("relError", "", true, "relError");
    } else if (nonlinear) {
      readRow("absError", "", true, "absError");
    }
    WriteText("\n\tCLOSE(UNIT=20)");
  }
  // With printIntFile 0 an ODE program writes no file at all: an older one of the name is
  // left as it was, as by the C program of the name.
  const std::string fileGuard = ode ? "IF( IPRFIL .NE. 0 ) " : "";
  if (ode && !plan_.files.empty()) WriteText("\n\tIF( IPRFIL .NE. 0 ) THEN");
  for (size_t k = 0; k < plan_.files.size(); ++k) {
    // Stream access keeps the position the writes reached, which the end compares with the
    // size of the file: a write the run-time library could not make is found there. A file
    // that cannot be opened is named, and the files opened before it get the error.
    const std::string name = base + "." + std::to_string(k + 1);
    std::snprintf(line, sizeof line, "\n\tOPEN(UNIT=%zu, FILE=", 21 + k);
    WriteText((line + Quoted(name) + ",  STATUS='UNKNOWN', ACCESS='STREAM', FORM='FORMATTED', IOSTAT=IOERR)").c_str());
    WriteText("\n\tIF( IOERR .NE. 0 ) THEN");
    WriteText(FortranTextAssignment("KTMSG", "Error: Unable to open/write to file " + name + ".", "  ").c_str());
    WriteText("\n\t  WRITE(*,*) TRIM(KTMSG)");
    for (size_t j = 0; j < k; ++j) {
      std::snprintf(line, sizeof line, "\n\t  WRITE(%zu,6990) TRIM(KTMSG)", 21 + j);
      WriteText(line);
    }
    WriteText("\n\t  STOP 1\n\tENDIF");
  }
  if (ode && !plan_.files.empty()) WriteText("\n\tENDIF");
  if (!plan_.files.empty()) {
    WriteCommentLine("\n\nWrite heading(s) to output file(s)", false);
    WriteText(ode ? "\n\tIF( IPRSCR .NE. 0 ) WRITE(*, 6021)" : "\n\tWRITE(*, 6021)");
    // A nonlinear program writes its result table to file 1 only.
    const size_t headed = nonlinear ? 1 : plan_.files.size();
    for (size_t k = 0; k < headed; ++k) {
      std::snprintf(line, sizeof line, "\n\t%sWRITE(%zu,%zu)", fileGuard.c_str(), 21 + k, 6021 + k);
      WriteText(line);
    }
  }
  char pi[kNumberTextSize];
  FormatNumber(pi, 3.141592653589793, false, true, false);
  WriteText(("\n\t" + std::string(PiName()) + " = " + pi).c_str());
  WriteUnitConversions("\n\t");
  if (ode && plan_.readsInput) {
    // What the integrator cannot do, in the units it integrates in: the error, as the C
    // program of the name gives it, on the screen and in every output file.
    WriteText("\n\tIF( .NOT.(absError .GT. 0.0D0) .OR. .NOT.(relError .GE. 0.0D0) .OR. tStep .EQ. 0.0D0"
              " .OR. (tStep .GT. 0.0D0 .NEQV. tFinal .GE. tInitial) ) THEN");
    WriteText(FortranTextAssignment("KTMSG", "Error: Invalid integration parameters (absError > 0, relError >= 0 "
                                    "and a tStep towards tFinal are needed).", "  ").c_str());
    WriteText("\n\t  WRITE(*,*) TRIM(KTMSG)");
    for (size_t k = 0; k < plan_.files.size(); ++k) {
      std::snprintf(line, sizeof line, "\n\t  IF( IPRFIL .NE. 0 ) WRITE(%zu,6990) TRIM(KTMSG)", 21 + k);
      WriteText(line);
    }
    WriteText("\n\t  IFAIL = 1\n\t  GOTO 5930\n\tENDIF");
  }
  // With loops every pass starts from the initial values, kept in varsave.
  if (ode && loopRanges) WriteArrayCopies(0, false);
  WriteFortranLoopHeaders();
  const bool loopsOpen = loopRanges != nullptr;
  if (ode) {
    WriteConstantsComment();
    WriteClassAssignments(4);
    WriteCommentLine("\n\nInitialize time, print counter, variables array for integrator", false);
    // tLastRow: the point of the row written last, so that a failure right there (the next
    // interval failed before its first step) does not write the row again.
    WriteText(("\n\t" + plan_.time + "      = tInitial\n\tIPRINT = 0\n\tKTCSCR = 0\n\tKTCFIL = 0\n\ttLastRow = HUGE(tLastRow)").c_str());
    if (loopsOpen) {
      std::snprintf(line, sizeof line, "\n\tDO 3000 ILOOP = 1, %u\n\t  VAR(ILOOP) = varsave(ILOOP)\n3000  CONTINUE\n",
                    plan_.stateCount);
      WriteText(line);
    } else {
      WriteArrayCopies(0, false);
    }
    WriteCommentLine("\n\nInitialize numerical integrator with call to EQNS1 at t=tInitial", false);
    std::snprintf(line, sizeof line, "\n\tCALL KUTTA(EQNS1, %u, VAR, %s, tStep,absError,relError,0, *5920)",
                  plan_.stateCount, plan_.time.c_str());
    WriteText(line);
    WriteCommentLine("\n\nNumerically integrate; print results", false);
    // The integrator puts the output points at exact multiples of tStep from tInitial; the
    // final point is reached (either direction) once t is within the smallest step (1.0D-7
    // of tStep) of tFinal. An output point that would pass tFinal is replaced by tFinal
    // itself: the last interval is shortened.
    const std::string& t = plan_.time;
    WriteText(("\n5900  IF( (" + t + " - tFinal + 1.0D-7*tStep)*tStep .GT. 0.0D0 ) IPRINT = -7").c_str());
    // An output that is no finite number ends the program at its point.
    // Screen and files each at their own interval (0: never), both at the final point.
    WriteText("\n\tIF( IPRINT .EQ. -7 ) KTCSCR = 0\n\tIF( IPRINT .EQ. -7 ) KTCFIL = 0"
              "\n\tKTCSCR = KTCSCR - 1\n\tKTCFIL = KTCFIL - 1\n\tKTOSCR = 0\n\tKTOFIL = 0"
              "\n\tIF( IPRSCR .NE. 0 .AND. KTCSCR .LE. 0 ) KTOSCR = 1\n\tIF( IPRFIL .NE. 0 .AND. KTCFIL .LE. 0 ) KTOFIL = 1"
              "\n\tIF( KTOSCR .NE. 0 ) KTCSCR = IPRSCR\n\tIF( KTOFIL .NE. 0 ) KTCFIL = IPRFIL");
    WriteText(("\n\tIF( KTOSCR + KTOFIL .GT. 0 ) THEN\n\t  CALL IO(" + t + ")\n\t  IF( KTMSG .NE. ' ' ) GOTO 5925\n\t  tLastRow = " + t +
               "\n\tENDIF").c_str());
    WriteText(loopsOpen ? "\n\tIF( IPRINT .EQ. -7 ) GOTO 4000" : "\n\tIF( IPRINT .EQ. -7 ) GOTO 5930");
    WriteText(("\n\tIF( (" + t + " + 1.0000001D0*tStep - tFinal)*tStep .GE. 0.0D0 ) THEN").c_str());
    std::snprintf(line, sizeof line, "\n\t  CALL KUTTA(EQNS1, %u, VAR, %s, tFinal - %s,absError,relError,1, *5920)",
                  plan_.stateCount, t.c_str(), t.c_str());
    WriteText(line);
    WriteText("\n\tELSE");
    std::snprintf(line, sizeof line, "\n\t  CALL KUTTA(EQNS1, %u, VAR, %s, tStep,absError,relError,2, *5920)",
                  plan_.stateCount, t.c_str());
    WriteText(line);
    WriteText("\n\tENDIF\n\tGOTO 5900");
    WriteLoopClosers();
    WriteCommentLine("\n\nPrint message if numerical integration fails to converge", false);
    // The point is named in the units of the files' t column, and so is the point where
    // the equations reported what stopped it.
    const double scale = GetErrorLineTimeScale(HasDefaultOutputFile());
    const std::string factor = scale == 1.0 ? std::string() : "*" + FormatNumber(scale, false, true, false);
    const std::string failedAt = t + factor;
    WriteText("\n5920  IF( KTCODE .EQ. 3 .AND. KTMSG .NE. ' ' ) THEN");
    WriteText(("\n\t  WRITE(KTNUM,'(1PE15.8)') KTTIME" + factor).c_str());
    WriteText("\n\t  KTMSG = TRIM(KTMSG)//' at t = '//TRIM(ADJUSTL(KTNUM))"
              "\n\tELSE IF( KTCODE .EQ. 3 ) THEN\n\t  KTMSG = 'a derivative is not a finite number'"
              "\n\tELSE IF( KTCODE .EQ. 4 ) THEN\n\t  KTMSG = 'the step would fall below its minimum'"
              "\n\tELSE IF( KTCODE .EQ. 5 ) THEN\n\t  KTMSG = 'the step no longer changes t'"
              "\n\tELSE\n\t  KTMSG = 'the integration parameters are not valid'\n\tENDIF");
    // The point it stopped at is written unless its derivatives could not be evaluated.
    WriteText("\n\tKTOSCR = MIN(IPRSCR, 1)\n\tKTOFIL = MIN(IPRFIL, 1)");
    WriteText(("\n\tIF( " + t + " .NE. tLastRow .AND. KTPVAL .EQ. 0 ) CALL IO(" + t + ")").c_str());
    WriteText("\n5925  CONTINUE");
    WriteLoopValuesText();
    WriteText(("\n\tWRITE(*, 6997) " + failedAt + ", TRIM(KTMSG), TRIM(KTLOOP)").c_str());
    for (size_t k = 0; k < plan_.files.size(); ++k) {
      std::snprintf(line, sizeof line, "\n\tIF( IPRFIL .NE. 0 ) WRITE(%zu,6996) ", 21 + k);
      WriteText((line + failedAt + ", TRIM(KTMSG), TRIM(KTLOOP)").c_str());
    }
    WriteText("\n\tIFAIL = 1");
  } else if (nonlinear) {
    WriteNonlinearIntegration();
  } else {
    // Equations that cannot be solved, or an output that is no finite number, end the
    // program with the error in every file.
    WriteCommentLine("\n\nEvaluate output quantities", false);
    WriteText("\n\tCALL EQNS1()\n\tIF( KTMSG .NE. ' ' ) GOTO 5925\n\tCALL IO()\n\tIF( KTMSG .NE. ' ' ) GOTO 5925");
    WriteLoopClosers();
    if (!loopRanges) WriteText("\n\tGOTO 5930");
    WriteText("\n5925  CONTINUE");
    WriteFailureLines();
  }
  WriteCommentLine("\n\nInform user of input and output filename(s).  Close output files.", false);
  // The label is the target of the jumps out of the integration, the loops and the
  // computation.
  WriteText("\n5930  CONTINUE");
  if (ode && !plan_.files.empty()) WriteText("\n\tIF( IPRFIL .NE. 0 ) THEN");
  for (size_t k = 0; k < plan_.files.size(); ++k) {
    const std::string name = base + "." + std::to_string(k + 1);
    std::snprintf(line, sizeof line, "\n\tINQUIRE(UNIT=%zu, POS=IPOS)\n\tCLOSE(UNIT=%zu)", 21 + k, 21 + k);
    WriteText(line);
    WriteText(("\n\tINQUIRE(FILE=" + Quoted(name) + ", SIZE=ISIZE)").c_str());
    WriteText("\n\tIF( ISIZE .NE. IPOS - 1 ) THEN");
    WriteText(("\n\t  WRITE(*,*) " + Quoted("Error: Writing the file " + name +
                                            " failed (the disk may be full); the file is incomplete.")).c_str());
    WriteText("\n\t  IFAIL = 2\n\tENDIF");
  }
  if (ode && !plan_.files.empty()) WriteText("\n\tENDIF");
  // After a failure the files hold what was computed before it and the error: they are not
  // offered as the program's output.
  if (ode && !plan_.files.empty()) {
    // Without rows the files hold their headings only: say so rather than offer them.
    WriteText("\n\tIF( IFAIL .EQ. 0 .AND. IPRFIL .EQ. 0 ) THEN");
    WriteText(FortranTextAssignment("KTNOTE", "No output file is written (printIntFile is 0).", "  ").c_str());
    WriteText("\n\t  WRITE(*,*) TRIM(KTNOTE)\n\tELSE IF( IFAIL .EQ. 0 ) THEN\n\t  WRITE(*,6999)\n\tENDIF");
  } else {
    WriteText("\n\tIF( IFAIL .EQ. 0 ) WRITE(*,6999)");
  }
  WriteText("\n\tIF( IFAIL .NE. 0 ) STOP 1\n\n");
  WriteFormats();
  WriteRaw("\n\tSTOP");
  if (plan_.readsInput) {
    // Each failure has one message (the premature end does not fall into the next) and a
    // non-zero status.
    WriteText(("\n7100  WRITE(*,*) " + Quoted("Premature end of file while reading " + inputName)).c_str());
    WriteText("\n\tSTOP 1");
    WriteText(("\n7101  WRITE(*,*) " + Quoted("Error while reading file " + inputName)).c_str());
    WriteText("\n\tSTOP 1");
    WriteText(("\n7102  WRITE(*,*) " + Quoted("Error: unable to open input file " + inputName + ".")).c_str());
    WriteText("\n\tSTOP 1");
    // A row the reader refused: its message names the row.
    if (ode) {
      WriteText("\n7104  CONTINUE");
      WriteText(FortranTextAssignment("KTMSG", "Error: printIntScreen in the input file must be 0 or a positive integer.", "").c_str());
      WriteText("\n\tGOTO 7103\n7105  CONTINUE");
      WriteText(FortranTextAssignment("KTMSG", "Error: printIntFile in the input file must be 0 or a positive integer.", "").c_str());
    }
    WriteText(("\n7103  WRITE(*,*) TRIM(KTMSG)\n\tWRITE(*,*) " + Quoted("File: " + inputName) + "\n\tSTOP 1").c_str());
  }
  WriteText("\n\tEND");
  WriteSeparatorLine(1, 1);
}

void FortranSyntaxWriter::WriteLoopValuesText() {
  WriteText("\n\tKTLOOP = ' '");
  bool first = true;
  for (const LoopRange* r = loopRanges; r; r = r->next) {
    const std::string name = GetVariableName(*r->variable);
    WriteText(("\n\tWRITE(KTNUM,'(1PE15.8)') " + name).c_str());
    const std::string shown = r->variable->name ? r->variable->name : name;
    WriteText(("\n\tKTLOOP = " + std::string(first ? "" : "TRIM(KTLOOP)//") +
               Quoted((first ? " for " : ", ") + shown + " = ") + "//TRIM(ADJUSTL(KTNUM))").c_str());
    first = false;
  }
}

void FortranSyntaxWriter::WriteFailureLines() {
  // The reasons are kept as the other parts of a message are written ("the coefficient
  // matrix ..."): the error begins with a capital.
  WriteText("\n\tKTNOTE = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'\n\tICAP = INDEX('abcdefghijklmnopqrstuvwxyz', KTMSG(1:1))"
            "\n\tIF( ICAP .GT. 0 ) KTMSG(1:1) = KTNOTE(ICAP:ICAP)");
  WriteLoopValuesText();
  WriteText("\n\tWRITE(*, 6994) TRIM(KTMSG), TRIM(KTLOOP)");
  char line[64];
  for (size_t k = 0; k < plan_.files.size(); ++k) {
    std::snprintf(line, sizeof line, "\n\tWRITE(%zu,6995) TRIM(KTMSG), TRIM(KTLOOP)", 21 + k);
    WriteText(line);
  }
  WriteText("\n\tIFAIL = 1");
}

void FortranSyntaxWriter::WriteFortranLoopHeaders() {
  if (!loopRanges) return;
  if (const char* comment = LoopsComment()) WriteCommentLine(comment, false);
  unsigned count = 0;
  for (const LoopRange* r = loopRanges; r; r = r->next) ++count;
  unsigned label = 4000 - count;
  unsigned index = 0;
  for (const LoopRange* r = loopRanges; r; r = r->next) {
    ++label;
    ++index;
    // A compound bound or a negative one is one factor in parentheses: Fortran takes no
    // sign right after an operator ("/-1").
    auto bound = [&](ExprNode* e) {
      std::string text = WriteExpressionToText(e);
      return (e && e->next) || (!text.empty() && text[0] == '-') ? "(" + text + ")" : text;
    };
    const std::string name = GetVariableName(*r->variable);
    const std::string start = bound(r->start), stop = bound(r->stop), step = bound(r->step);
    // An integer counter: a real DO variable is a deleted feature of the language. The
    // count includes the stop value when rounding leaves it a hair short.
    // A step of 0 (an edited input file) takes no value, and one that leads away from the
    // stop none either, as in the in-program run.
    char line[64];
    std::snprintf(line, sizeof line, "\n\tNLOOP%u = -1\n\tIF( ", index);
    WriteText((line + step + " .NE. 0.0D0 ) NLOOP" + std::to_string(index) + " = FLOOR( (" + stop + " - " + start + ")/" +
               step + " + 1.0D-9 )").c_str());
    std::snprintf(line, sizeof line, "\n\tDO %u  ILOOP%u = 0, NLOOP%u", label, index, index);
    WriteText(line);
    std::string value = start + " + ILOOP" + std::to_string(index) + "*" + step;
    // The bounds are in the loop's units: the count is their ratio, the value is converted.
    const double factor = r->units ? GetUnitsTextConversionFactor(r->units, true) : 0.0;
    if (factor != 0.0 && factor != 1.0) value = "(" + value + ")*" + FormatNumber(factor, false, true, true);
    WriteText(("\n\t  " + name + " = " + value).c_str());
  }
}

void FortranSyntaxWriter::WriteFormats() {
  // The files are named as the program opens them, folder and all (an apostrophe doubled
  // inside the FORMAT's literal).
  const std::string quoted = Quoted(fileBaseName ? fileBaseName : "");
  const std::string base = quoted.substr(1, quoted.size() - 2);
  for (size_t k = 0; k < plan_.files.size(); ++k) {
    std::string number = std::to_string(k + 1);
    number.resize(std::max<size_t>(number.size(), 2), ' ');
    const std::string format =
        std::to_string(6021 + k) + "  FORMAT('% FILE: " + base + "." + number + "',/,'%',/,'%',";
    WriteText(format.c_str());
    // The title and units lines as blank counts and quoted texts, centred as in every
    // output file.
    for (int units = 0; units < 2; ++units) {
      unsigned leftOver = 0;
      const auto& columns = plan_.files[k].columns;
      for (size_t c = 0; c < columns.size(); ++c) {
        const std::string& text = units ? columns[c].units : columns[c].title;
        const unsigned f = columns[c].field;
        const unsigned g = static_cast<unsigned>(text.size());
        const unsigned half = (f + 1) / 2;
        const unsigned lead = half > g / 2 ? half - g / 2 : 0;
        WriteIndentedText(leftOver + (c ? 1 : 0) + lead, text.c_str());
        leftOver = f > lead + g ? f - lead - g : 0;
      }
      if (!units) WriteText("/,'%',");
    }
    WriteText("/)\n");
  }
  // In an output file the error is a '%' line, as every reader of the files skips (a
  // program without output files has none to write it to): the point where an integration
  // stopped with the reason and the loop values, or the error of the computation.
  if (problemKind == kProblemOde) {
    if (!plan_.files.empty()) WriteText("6996  FORMAT(/'% Error: Numerical integration failed at t = ',1PE16.8E3,' (',A,')',A,'.')\n");
    WriteText("6997  FORMAT(/7X,'Error: Numerical integration failed at t = ',1PE16.8E3,' (',A,')',A,'.',/)\n");
  } else {
    if (!plan_.files.empty()) WriteText("6995  FORMAT(/'% Error: ',A,A,'.')\n");
    WriteText("6994  FORMAT(/1X,'Error: ',A,A,'.',/)\n");
  }
  if (plan_.files.size() > 1 || (problemKind == kProblemOde && !plan_.files.empty())) WriteText("6990  FORMAT(/'% ',A)\n");
  std::string files;
  if (const std::string message = FormatOutputFileMessage(*this); !message.empty()) {
    files = ",//1X," + Quoted(message);
  }
  if (plan_.readsInput) {
    WriteText(("6999  FORMAT(//1X," + Quoted("Input is in the file " + std::string(fileBaseName ? fileBaseName : "") +
                                            ".in") + files + ",/)").c_str());
  } else {
    WriteText(("6999  FORMAT(//1X,' '" + files + ",/)").c_str());
  }
  if (!plan_.readsInput) return;
  // The file's first line, the borders and the titles; KTROW reads the rows.
  WriteText("\n7000  FORMAT(///)");
}

void FortranSyntaxWriter::WriteInputFileReader() {
  // The table KTROW converts units with, as two subroutines that give entry I (I = 0: the
  // number of entries): lines within 72 columns and no continuation, for either form.
  const std::vector<ProgramUnitName>& names = GetProgramUnitNames();
  const auto& prefixes = GetUnitPrefixTable();
  char line[160];
  WriteRaw("\n\n! The units an input file may give its values in: factors into kg,"
           "\n! meter, second, radian, Coulomb, and the exponents of those.");
  WriteRaw("\n      SUBROUTINE KTUNIT(I, NAME, IROW, FAC, UE)\n      INTEGER I, IROW, J");
  std::snprintf(line, sizeof line, "\n      INTEGER KR(%zu)\n      CHARACTER*(*) NAME\n      CHARACTER*24 KN(%zu)"
                "\n      DOUBLE PRECISION FAC, UE(5), KF(%zu), KE(5,%zu)", names.size(), names.size(), names.size(), names.size());
  WriteRaw(line);
  for (size_t i = 0; i < names.size(); ++i) {
    const ProgramUnitName& u = names[i];
    std::snprintf(line, sizeof line, "\n      DATA KN(%zu), KR(%zu) /'%s', %d/", i + 1, i + 1, u.name.c_str(), u.row);
    WriteRaw(line);
    std::snprintf(line, sizeof line, "\n      DATA KF(%zu) /%s/", i + 1, FormatNumber(u.factor, false, true, false).c_str());
    WriteRaw(line);
    std::snprintf(line, sizeof line, "\n      DATA (KE(J,%zu), J=1,5) /%gD0, %gD0, %gD0, %gD0, %gD0/", i + 1, u.exponents[0],
                  u.exponents[1], u.exponents[2], u.exponents[3], u.exponents[4]);
    WriteRaw(line);
  }
  std::snprintf(line, sizeof line, "\n      IF( I .EQ. 0 ) THEN\n        IROW = %zu\n        RETURN\n      ENDIF", names.size());
  WriteRaw(line);
  WriteRaw("\n      NAME = KN(I)\n      IROW = KR(I)\n      FAC = KF(I)\n      DO J = 1, 5\n        UE(J) = KE(J,I)"
           "\n      ENDDO\n      END\n");
  WriteRaw("\n      SUBROUTINE KTUPRE(I, PNAME, PSYM, FAC)\n      INTEGER I\n      CHARACTER*(*) PNAME, PSYM");
  std::snprintf(line, sizeof line, "\n      CHARACTER*8 KN(%zu), KS(%zu)\n      DOUBLE PRECISION FAC, KF(%zu)", prefixes.size(),
                prefixes.size(), prefixes.size());
  WriteRaw(line);
  for (size_t i = 0; i < prefixes.size(); ++i) {
    std::snprintf(line, sizeof line, "\n      DATA KN(%zu), KS(%zu), KF(%zu) /'%s', '%s', %s/", i + 1, i + 1, i + 1,
                  prefixes[i].name, prefixes[i].symbol, FormatNumber(prefixes[i].factor, false, true, false).c_str());
    WriteRaw(line);
  }
  std::snprintf(line, sizeof line, "\n      IF( I .EQ. 0 ) THEN\n        FAC = %zu\n        RETURN\n      ENDIF", prefixes.size());
  WriteRaw(line);
  WriteRaw("\n      PNAME = KN(I)\n      PSYM = KS(I)\n      FAC = KF(I)\n      END\n");
  text_.CopyProgramFile(*this, "ReadFormattedNumbers.f", 1);
}

void FortranSyntaxWriter::WriteEquationsSubroutine() {
  const bool ode = problemKind == kProblemOde;
  const bool nonlinear = problemKind == kProblemNonlinear;
  if (ode || nonlinear) {
    WriteText(("\n\tSUBROUTINE\t EQNS1(" + plan_.time + ", VAR, VARp, BOUNDARY)").c_str());
    WriteText("\n\tIMPLICIT\t   DOUBLE PRECISION (A - Z)\n\tINTEGER\t    BOUNDARY\n\tDIMENSION\t  VAR(*), VARp(*)");
  } else {
    WriteText("\n\tSUBROUTINE\t EQNS1()\n\tIMPLICIT\t   DOUBLE PRECISION (A - Z)");
    // The solution array of the solver routine: one or two equations are solved in closed
    // form, and an array declared and never used is a warning.
    if (plan_.coupled && NeedsLinearSolverRoutine()) {
      char line[64];
      std::snprintf(line, sizeof line, "\n\tDIMENSION\t  VARp(%u)", plan_.coupled);
      WriteText(line);
    }
  }
  WriteCommonBlocks();
  if (ode) {
    // KUTTA's interface: the time and the boundary flag come with every call, whether the
    // derivatives use them or not. This reads them and does nothing.
    WriteCommentLine("\n\nThe time and the boundary flag come with every call", false);
    WriteText(("\n\tIF( BOUNDARY .LT. 0 .AND. ABS(" + plan_.time + ") .LT. 0.0D0 ) CONTINUE").c_str());
    WriteCommentLine("\n\nUpdate named variables from variables passed to function", false);
    WriteArrayCopies(1, false);
  } else if (nonlinear) {
    WriteCommentLine("\n\nUpdate named variables from variables passed to function", false);
    WriteUnknownCopies(false);
  } else {
    WriteConstantsComment();
    WriteClassAssignments(4);
  }
  WriteClassAssignments(8);
  WriteSpecifiedGroup(true);
  WriteSpecifiedGroup(false);
  {
    ScopedValue<int32_t> limit(classLimit, 15);
    WriteCoupledEquations();
  }
  WriteClassAssignments(16);
  if (ode) {
    WriteCommentLine("\n\nUpdate derivative array prior to integration step", false);
    WriteArrayCopies(2, false);
  }
  if (nonlinear) WriteNonlinearDerivatives();
  WriteText("\n\tRETURN\n      END");
  WriteSeparatorLine(1, 1);
}

void FortranSyntaxWriter::WriteOutputSubroutine() {
  const bool ode = problemKind == kProblemOde;
  WriteText(("\n\tSUBROUTINE       IO(" + (ode ? plan_.time : std::string()) + ")").c_str());
  WriteText("\n\tIMPLICIT         DOUBLE PRECISION (A - Z)");
  // ILOOP runs over the values of each output row, and over a nonlinear program's equations.
  if (!plan_.files.empty() || problemKind == kProblemNonlinear) WriteText("\n\tINTEGER          ILOOP");
  if (plan_.outputCount) WriteText("\n\tINTEGER          IOUT");
  WriteCommonBlocks();
  if (ode) {
    // The time comes with every call, whether an output uses it or not.
    WriteCommentLine("\n\nThe time comes with every call", false);
    WriteText(("\n\tIF( ABS(" + plan_.time + ") .LT. 0.0D0 ) CONTINUE").c_str());
  }
  WriteCommentLine("\n\nEvaluate output quantities", false);
  WriteClassAssignments(kClassUnused);
  {
    ScopedValue<int32_t> operation(walkOperation, kWalkOutputExpressions);
    unsigned index = 1;
    for (const ProgramOutputFile& f : plan_.files) {
      for (const ProgramOutputValue& v : f.values) {
        WriteText(("\n\tOutput(" + std::to_string(index++) + ") = ").c_str());
        if (v.residual) {
          // The sum of the equations' absolute values at this point.
          for (uint64_t i = 0; equations && i < CountMatrixCells(*equations); ++i) {
            WriteText(i ? " + ABS(" : "ABS(");
            WriteExpression(equations->value.cells[i], OutputStream());
            WriteText(")");
          }
        } else if (!v.expression) {
          WriteText("0.0D0");
        } else if (v.scale != 1.0) {
          WriteText("(");
          WriteExpression(v.expression, OutputStream());
          WriteText((")*" + FormatNumber(v.scale, false, true, false)).c_str());
        } else {
          WriteExpression(v.expression, OutputStream());
        }
      }
    }
  }
  if (plan_.outputCount) {
    // A value that is no finite number is no result: nothing of the point is written, and
    // the program says which output it was.
    WriteText("\n\tIOUT = 0");
    unsigned index = 1;
    for (const ProgramOutputFile& f : plan_.files) {
      for (const ProgramOutputValue& v : f.values) {
        const std::string element = "Output(" + std::to_string(index++) + ")";
        WriteText(("\n\tIF( .NOT.(ABS(" + element + ") .LE. HUGE(Pi)) ) CALL KTOUTF(IOUT, " + Quoted(v.name) + ")").c_str());
      }
    }
    WriteText("\n\tIF( IOUT .NE. 0 ) RETURN");
  }
  WriteCommentLine("\n\n\tWrite output to screen and/or output file(s)", false);
  size_t first = 1;
  char line[160];
  for (size_t k = 0; k < plan_.files.size(); ++k) {
    const size_t last = first + plan_.files[k].values.size() - 1;
    const char* screen = problemKind == kProblemOde ? "IF( KTOSCR .NE. 0 ) " : "";
    const char* file = problemKind == kProblemOde ? "IF( KTOFIL .NE. 0 ) " : "";
    if (k == 0) {
      std::snprintf(line, sizeof line, "\n\t%sWRITE(*, 6020) (Output(ILOOP), ILOOP = %zu, %zu)", screen, first, last);
      WriteText(line);
    }
    std::snprintf(line, sizeof line, "\n\t%sWRITE(%zu,6020) (Output(ILOOP), ILOOP = %zu, %zu)", file, 21 + k, first, last);
    WriteText(line);
    first = last + 1;
  }
  if (plan_.files.empty()) {
    WriteText("\n\n\tRETURN\n\tEND\n");
    return;
  }
  // One record per row, however many columns the widest file has.
  const unsigned w = GetNumberColumnWidth();
  std::snprintf(line, sizeof line, "\n\n6020  FORMAT( %zu(1X, 1PE%u.%uE3) )", plan_.widestFile ? plan_.widestFile : 1, w,
                w - 8);
  WriteText(line);
  WriteText("\n\n\tRETURN\n\tEND\n");
}

bool FortranSyntaxWriter::Generate() {
  PlanProgram();
  if (!WriteInputFile()) return false;
  WriteFileHeader();
  WriteSessionComments();
  WriteMainProgram();
  WriteEquationsSubroutine();
  WriteOutputSubroutine();
  if (plan_.outputCount) {
    // The note of an output that is no finite number (the first one found is kept).
    WriteText("\n\tSUBROUTINE       KTOUTF(IOUT, NAME)\n\tINTEGER          IOUT\n\tCHARACTER*(*)    NAME"
              "\n\tCHARACTER*240    KTMSG\n\tCOMMON/KTFAIL/ KTMSG\n\tIOUT = 1"
              "\n\tIF( KTMSG .EQ. ' ' ) THEN\n\t  KTMSG = 'the output '//NAME\n\t  KTMSG(LEN_TRIM(KTMSG)+1:) = ' is not a finite real number'"
              "\n\tENDIF\n\tRETURN\n\tEND\n");
  }
  WriteHelperFunctions();
  if (plan_.readsInput) WriteInputFileReader();
  return WriteAuxiliaryFiles();
}

// ---- Nonlinear problems ------------------------------------------------------------------

void FortranSyntaxWriter::WriteUnknownCopies(bool intoArray) {
  for (size_t i = 0; i < plan_.states.size(); ++i) {
    const std::string name = GetVariableName(*plan_.states[i]);
    const std::string element = "VAR(" + std::to_string(i + 1) + ")";
    WriteText(("\n\t" + (intoArray ? element + " = " + name : name + " = " + element)).c_str());
  }
}

void FortranSyntaxWriter::WriteNonlinearIntegration() {
  const unsigned n = plan_.stateCount;
  char line[256];
  WriteConstantsComment();
  WriteClassAssignments(4);
  WriteCommentLine("\n\nInitialize independent variable and integrator array", false);
  WriteText("\n\tINTEGTAU = 0.0D0\n\tTAUFINAL = 1.0D0\n\tintegStp = 0.01D0");
  const char* rel = GetInputValueTextOfQuantity(GetBuiltinSymbols().relError, nullptr);
  WriteText(("\n\trelError = DBLE( " + std::string(rel ? rel : "1.0D-08") + " )").c_str());
  WriteUnknownCopies(true);
  WriteCommentLine("\n\nStore guess(es) and value(s) of function(s) at guess(es)", false);
  // The start evaluates the equations at the guesses (EQNS1 at a boundary with tau = 0).
  std::snprintf(line, sizeof line, "\n\tCALL KUTTA(EQNS1, %u, VAR, INTEGTAU, integStp,absError,relError,0, *5920)", n);
  WriteText(line);
  std::snprintf(line, sizeof line,
                "\n\tDO 5800 ILOOP = 1, %u\n\t  GUESS(ILOOP) = VAR(ILOOP)\n\t  RHSGUESS(ILOOP) = RHS(ILOOP)\n5800  CONTINUE", n);
  WriteText(line);
  WriteCommentLine("\n\nNumerically integrate to obtain solution", false);
  std::snprintf(line, sizeof line, "\n5900  CALL KUTTA(EQNS1, %u, VAR, INTEGTAU, integStp,absError,relError,2, *5920)", n);
  WriteText(line);
  WriteText("\n\tIF( INTEGTAU + 0.01D0*integStp .LT. TAUFINAL ) GOTO 5900");
  WriteUnknownCopies(false);
  WriteText("\n\tCALL IO()\n\tIF( KTMSG .NE. ' ' ) GOTO 5925");
  if (loopRanges) {
    WriteLoopClosers();
  } else {
    WriteText("\n\tGOTO 5930");
  }
  // The integration is the way to the solution, not a problem of its own: the error says
  // that no solution was reached, why, and where the unknowns were. The point it stopped
  // at is no result.
  WriteCommentLine("\n\nPrint message if no solution is reached", false);
  WriteText("\n5920  IF( KTCODE .EQ. 3 .AND. KTMSG .NE. ' ' ) THEN\n\t  KTNOTE = KTMSG"
            "\n\tELSE IF( KTCODE .EQ. 3 ) THEN\n\t  KTNOTE = 'an equation is not a finite number'"
            "\n\tELSE\n\t  KTNOTE = 'their Jacobian is singular or nearly so'\n\tENDIF");
  WriteText(FortranTextAssignment("KTMSG", "No solution of the nonlinear equations was found from the guesses", "").c_str());
  WriteText("\n\tKTMSG = TRIM(KTMSG)//' ('//TRIM(KTNOTE)");
  for (unsigned i = 0; i < n; ++i) {
    std::snprintf(line, sizeof line, "\n\tWRITE(KTNUM,'(1PE15.8)') VAR(%u)", i + 1);
    WriteText(line);
    const Symbol* u = plan_.states[i];
    const std::string shown = u->name ? u->name : GetVariableName(*u);
    WriteText(("\n\tKTMSG = TRIM(KTMSG)//" + Quoted((i ? ", " : " at ") + shown + " = ") + "//TRIM(ADJUSTL(KTNUM))").c_str());
  }
  WriteText("\n\tKTMSG = TRIM(KTMSG)//')'");
  WriteText("\n5925  CONTINUE");
  WriteFailureLines();
}

void FortranSyntaxWriter::WriteNonlinearDerivatives() {
  // RHS holds the equations' values at the current point; at the start (a boundary with
  // tau = 0) they are kept as the values at the guesses. The path f(x(tau)) = (1 - tau)
  // f(guess) gives J dx/dtau = -f(guess): SOLVE finds J d = f(guess), and dx/dtau = -d.
  const unsigned n = plan_.stateCount;
  ScopedValue<int32_t> operation(walkOperation, kWalkOutputExpressions);
  const uint64_t count = equations ? CountMatrixCells(*equations) : 0;
  for (unsigned i = 0; i < n; ++i) {
    const std::string element = "RHS(" + std::to_string(i + 1) + ")";
    if (i < count) {
      WriteAssignment(element.c_str(), equations->value.cells[i], OutputStream());
    } else {
      WriteText(("\n\t" + element + " = 0.0D0").c_str());
    }
  }
  WriteText(("\n\tIF( BOUNDARY .EQ. 1 .AND. " + plan_.time + " .EQ. 0.0D0 ) THEN").c_str());
  for (unsigned i = 1; i <= n; ++i) {
    WriteText(("\n\t  RHSGUESS(" + std::to_string(i) + ") = RHS(" + std::to_string(i) + ")").c_str());
  }
  WriteText("\n\tENDIF");
  for (unsigned i = 0; i < n; ++i) {
    for (unsigned j = 0; j < n; ++j) {
      // The partial derivative (the equations are not linear: no coefficient warning).
      ExprNode* d = i < count ? Differentiate(equations->value.cells[i], plan_.states[j], nullptr, 0, false, true) : nullptr;
      if (d && !IsZeroSentinel(d)) d = SimplifyDeep(d);
      const std::string element = "COEF(" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ")";
      if (d && !IsZeroSentinel(d)) {
        WriteAssignment(element.c_str(), d, OutputStream());
      } else {
        WriteText(("\n\t" + element + " = 0.0D0").c_str());
      }
    }
  }
  char line[96];
  std::snprintf(line, sizeof line, LinearSolveStatement(), n, "RHSGUESS", "VARp");
  WriteText(("\n" + std::string(line)).c_str());
  // The solver's words for the matrix are the Jacobian's here.
  WriteText("\n\tIF( INDEX(KTMSG, 'is singular') .GT. 0 ) THEN\n\t  KTMSG = 'their Jacobian is singular'"
            "\n\tELSE IF( INDEX(KTMSG, 'not a finite') .GT. 0 ) THEN\n\t  KTMSG = 'their Jacobian is not a finite number'\n\tENDIF");
  for (unsigned i = 1; i <= n; ++i) {
    WriteText(("\n\tVARp(" + std::to_string(i) + ") = -VARp(" + std::to_string(i) + ")").c_str());
  }
}

