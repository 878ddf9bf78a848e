// The Fortran writer's program: the main program (input, headings, the integration or the
// evaluation, the formats), the subroutine EQNS1 (equations and derivatives) and the
// subroutine IO (outputs), sharing the quantities through COMMON blocks.
#include <cstring>
#include <string>
#include <vector>

#include "codegen/fortran_syntax_writer.h"
#include "codegen/output_file_format.h"
#include "codegen/program_output_columns.h"
#include "codegen/quantity_walk.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/expr/builtin_symbols.h"

namespace {

// Code-generation classes as PlanProgram sorts them: classes 9 to 12 count as specified, and any
// other nonzero class not named here counts as computed.
constexpr int32_t kClassInput = 3;
constexpr int32_t kClassIndependent = 5;
constexpr int32_t kClassState = 6;
constexpr int32_t kClassUnused = 18;

// Returns the text after the last '/', the whole name when there is none, and empty for null;
// "out/model" gives "model".
std::string NameWithoutFolder(const char* base) {
  const char* b = base ? base : "";
  const char* slash = std::strrchr(b, '/');
  return slash ? slash + 1 : b;
}

// A Fortran character literal: apostrophes doubled.
std::string Quoted(const std::string& text) {
  // For example, it's becomes 'it''s'.
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

}  // namespace

// Rebuilds plan_ from nothing; every Write method below reads plan_, so Generate calls this first.
// Class 0, unused and independent quantities are skipped. The Z variable only sets zCount to its
// largest row count, and the time name falls back to "t".
void FortranSyntaxWriter::PlanProgram() {
  plan_ = ProgramPlan{};
  plan_.files = CollectProgramOutputFiles(*this);
  plan_.readsInput = ProgramReadsInputFile();
  plan_.stateCount = odeStates && odeStates->value.cells ? odeStates->rows : 0;
  plan_.coupled = CountCoupledEquations();
  // With files of 3 and 5 values, outputCount is 8 and widestFile is 5.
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
  // States are added in odeStates order, so their places in VAR match; cells without a symbol are
  // skipped, which can leave fewer states than stateCount.
  for (uint32_t i = 0; i < plan_.stateCount; ++i) {
    if (Symbol* s = odeStates->value.cells[i]->GetSymbol()) plan_.states.push_back(s);
  }
  const Symbol* t = GetIndependentVariableSymbol();
  plan_.time = t ? GetVariableName(*t) : std::string("t");
}

// The same blocks are written into the main program, EQNS1 and IO, so their layouts match; an
// empty list writes no block, while MISCLLNS is always written.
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
  std::string misc = std::string("\n\tCOMMON/MISCLLNS/ ") + PiName() + ",DEGtoRAD,RADtoDEG";
  char text[96];
  if (plan_.zCount) {
    std::string stem;
    MakeLoopIndexName(stem);
    // A zCount of 4 appends the loop-index stem with "(4)".
    std::snprintf(text, sizeof text, ",%s(%u)", stem.c_str(), plan_.zCount);
    misc += text;
  }
  if (plan_.coupled) {
    // Three coupled equations give ",COEF(3,3),RHS(3)".
    std::snprintf(text, sizeof text, ",COEF(%u,%u),RHS(%u)", plan_.coupled, plan_.coupled, plan_.coupled);
    misc += text;
  }
  if (plan_.outputCount) {
    std::snprintf(text, sizeof text, ",Output(%zu)", plan_.outputCount);
    misc += text;
  }
  WriteText(misc.c_str());
}

// Writes the declarations and COMMON blocks, opens the files, reads the input, writes the
// headings, sets pi and the unit conversions, opens the loops, then integrates or evaluates, and
// ends with the formats and the read-error stops.
void FortranSyntaxWriter::WriteMainProgram() {
  const bool ode = problemKind == kProblemOde;
  const std::string base = fileBaseName ? fileBaseName : "";
  const std::string inputName = base + ".in";
  char line[512];
  WriteText("\n\tIMPLICIT         DOUBLE PRECISION (A - Z)\n\tINTEGER          ILOOP, IPRINT, printInt"
            "\n\tCHARACTER        MESSAGE(99)");
  // VAR holds one slot per state; varsave is declared only for an ODE with loops.
  if (plan_.stateCount) {
    std::snprintf(line, sizeof line, "\n\tEXTERNAL         EQNS1\n\tDIMENSION        VAR(%u)", plan_.stateCount);
    WriteText(line);
    if (ode && loopRanges) {
      std::snprintf(line, sizeof line, ", varsave(%u)", plan_.stateCount);
      WriteText(line);
    }
  }
  // One ILOOPn/NLOOPn pair is declared for each loop range, matching the counters
  // WriteFortranLoopHeaders uses.
  unsigned loops = 0;
  for (const LoopRange* r = loopRanges; r; r = r->next) ++loops;
  for (unsigned i = 1; i <= loops; ++i) {
    std::snprintf(line, sizeof line, "\n\tINTEGER          ILOOP%u, NLOOP%u", i, i);
    WriteText(line);
  }
  WriteCommonBlocks();

  WriteCommentLine("\n\nOpen input and output files", false);
  // Input comes from unit 20 reading base.in; output file k uses unit 21+k-1 and the name base.k,
  // so two files give units 21 and 22 with names base.1 and base.2.
  if (plan_.readsInput) WriteText(("\n\tOPEN(UNIT=20, FILE=" + Quoted(inputName) + ", STATUS='OLD')").c_str());
  for (size_t k = 0; k < plan_.files.size(); ++k) {
    std::snprintf(line, sizeof line, "\n\tOPEN(UNIT=%zu, FILE=", 21 + k);
    WriteText((line + Quoted(base + "." + std::to_string(k + 1)) + ",  STATUS='UNKNOWN')").c_str());
  }
  if (plan_.readsInput) {
    WriteCommentLine("\n\nRead top of input file", false);
    // Format 7000 skips the heading lines; END= and ERR= jump to the stops at 7100 and 7101.
    WriteText("\n\tREAD(20,7000,END=7100,ERR=7101)");
    auto readList = [&](const char* comment, const std::vector<Symbol*>& list) {
      if (list.empty()) return;
      WriteCommentLine(comment, false);
      std::string read = "\n\tREAD(20,7010,END=7100,ERR=7101) ";
      for (size_t i = 0; i < list.size(); ++i) {
        if (i) read += ",";
        read += GetVariableName(*list[i]);
      }
      WriteText(read.c_str());
    };
    std::vector<Symbol*> read;
    // Program arguments and loop variables sit in the constants block but get no value from the
    // input file.
    for (Symbol* s : plan_.constants) {
      if (!IsProgramArgumentOrLoopVariable(*s)) read.push_back(s);
    }
    readList("\n\nRead values of constants from input file", read);
    readList("\n\nRead the initial value of each variable from input file", plan_.states);
    if (ode) {
      WriteCommentLine("\n\nRead integration parameters from input file", false);
      // Format 7011 reads three reals, one integer and two reals, which matches this list in
      // order.
      WriteText("\n\tREAD(20,7011,END=7100,ERR=7101) tInitial,tFinal,tStep,printInt,absError,relError");
    }
  }
  if (!plan_.files.empty()) {
    WriteCommentLine("\n\nWrite heading(s) to output file(s)", false);
    // The screen heading reuses format 6021, the format of the first file; file k uses 6021+k-1.
    WriteText("\n\tWRITE(*, 6021)");
    for (size_t k = 0; k < plan_.files.size(); ++k) {
      std::snprintf(line, sizeof line, "\n\tWRITE(%zu,%zu)", 21 + k, 6021 + k);
      WriteText(line);
    }
  }
  char pi[kNumberTextSize];
  FormatNumber(pi, 3.141592653589793, false, true, false);
  WriteText(("\n\t" + std::string(PiName()) + " = " + pi).c_str());
  WriteUnitConversions("\n\t");
  // With loops every pass starts from the initial values, kept in varsave.
  if (ode && loopRanges) WriteArrayCopies(0, false);
  // The loops opened here are ended by WriteLoopClosers, and their labels make 4000 the end of the
  // innermost loop.
  WriteFortranLoopHeaders();
  const bool loopsOpen = loopRanges != nullptr;
  if (ode) {
    WriteConstantsComment();
    WriteClassAssignments(4);
    WriteCommentLine("\n\nInitialize time, print counter, variables array for integrator", false);
    WriteText(("\n\t" + plan_.time + "      = tInitial\n\tIPRINT = 0").c_str());
    // Each loop pass restarts the integration from the initial values saved in varsave.
    if (loopsOpen) {
      std::snprintf(line, sizeof line, "\n\tDO 3000 ILOOP = 1, %u\n\t  VAR(ILOOP) = varsave(ILOOP)\n3000  CONTINUE\n",
                    plan_.stateCount);
      WriteText(line);
    } else {
      WriteArrayCopies(0, false);
    }
    WriteCommentLine("\n\nInitialize numerical integrator with call to EQNS1 at t=tInitial", false);
    // The *5920 argument is an alternate return, so a failed step jumps to the message at 5920.
    std::snprintf(line, sizeof line, "\n\tCALL KUTTA(EQNS1, %u, VAR, %s, tStep,absError,relError,0, *5920)",
                  plan_.stateCount, plan_.time.c_str());
    WriteText(line);
    WriteCommentLine("\n\nNumerically integrate; print results", false);
    // The final point is reached (either direction) when t is within a hundredth of a step
    // of tFinal; the integrator puts the output points at exact multiples of tStep.
    const std::string& t = plan_.time;
    // IPRINT = -7 marks the final point. With tStep 0.1 and tFinal 1, a t of 0.9995 gives 0.9995 +
    // 0.001 >= 1, which counts as final.
    WriteText(("\n5900  IF( tFinal .GE. tInitial .AND. " + t + " + 0.01D0*ABS(tStep) .GE. tFinal ) IPRINT = -7").c_str());
    WriteText(("\n\tIF( tFinal .LT. tInitial .AND. " + t + " - 0.01D0*ABS(tStep) .LE. tFinal ) IPRINT = -7").c_str());
    // IPRINT starts at 0 and falls by 1 each step, and IO runs when it reaches 0 or below. With a
    // printInt of 2, output comes at steps 0, 2 and 4.
    WriteText(("\n\tIF( IPRINT .LE. 0 ) THEN\n\t  CALL IO(" + t + ")").c_str());
    // At the final point, control goes to label 4000 (the end of the innermost loop) for the next
    // pass, or to 5930 when there are no loops.
    WriteText(loopsOpen ? "\n\t  IF( IPRINT .EQ. -7 ) GOTO 4000" : "\n\t  IF( IPRINT .EQ. -7 ) GOTO 5930");
    WriteText("\n\t  IPRINT = printInt\n\tENDIF");
    std::snprintf(line, sizeof line, "\n\tCALL KUTTA(EQNS1, %u, VAR, %s, tStep,absError,relError,2, *5920)",
                  plan_.stateCount, t.c_str());
    WriteText(line);
    WriteText("\n\tIPRINT = IPRINT - 1\n\tGOTO 5900");
    WriteLoopClosers();
    WriteCommentLine("\n\nPrint message if numerical integration fails to converge", false);
    // On failure, the values at the failing time are written first, then message 6997 goes to the
    // screen and to each file; control then falls through to 5930.
    WriteText(("\n5920  CALL IO(" + t + ")\n\tWRITE(*, 6997)").c_str());
    for (size_t k = 0; k < plan_.files.size(); ++k) {
      std::snprintf(line, sizeof line, "\n\tWRITE(%zu,6997)", 21 + k);
      WriteText(line);
    }
  } else {
    WriteCommentLine("\n\nEvaluate output quantities", false);
    // With no integration, EQNS1 and IO run once for each loop pass.
    WriteText("\n\tCALL EQNS1()\n\tCALL IO()");
    WriteLoopClosers();
  }
  WriteCommentLine("\n\nInform user of input and output filename(s).  Close output files.", false);
  // The FORMAT statements are not executable, so placing them between 5930 and STOP leaves the
  // flow unchanged.
  WriteText("\n5930  WRITE(*,6999)\n\n");
  WriteFormats();
  WriteRaw("\n\tSTOP");
  // These are the END= and ERR= targets of every READ.
  WriteText(("\n7100  WRITE(*,*) " + Quoted("Premature end of file while reading " + inputName)).c_str());
  // Each failure has one message: the premature end does not fall into the next.
  WriteText("\n\tSTOP");
  WriteText(("\n7101  WRITE(*,*) " + Quoted("Error while reading file " + inputName)).c_str());
  WriteText("\n\tSTOP\n\tEND");
  WriteSeparatorLine(1, 1);
}

void FortranSyntaxWriter::WriteFortranLoopHeaders() {
  if (!loopRanges) return;
  if (const char* comment = LoopsComment()) WriteCommentLine(comment, false);
  unsigned count = 0;
  for (const LoopRange* r = loopRanges; r; r = r->next) ++count;
  // Labels count up to 4000 for the innermost loop; three loops get 3998, 3999 and 4000, outermost
  // first.
  unsigned label = 4000 - count;
  unsigned index = 0;
  for (const LoopRange* r = loopRanges; r; r = r->next) {
    ++label;
    ++index;
    auto bound = [&](ExprNode* e) {
      std::string text = WriteExpressionToText(e);
      // A bound whose node has a next node is put in parentheses, so the subtraction and division
      // below keep its value whole.
      return e && e->next ? "(" + text + ")" : text;
    };
    const std::string name = GetVariableName(*r->variable);
    const std::string start = bound(r->start), stop = bound(r->stop), step = bound(r->step);
    // An integer counter: a real DO variable is a deleted feature of the language. The
    // count includes the stop value when rounding leaves it a hair short.
    char line[64];
    std::snprintf(line, sizeof line, "\n\tNLOOP%u = INT( (", index);
    // With start 0, stop 10 and step 1, NLOOP is INT(10 + 1.0D-9), which is 10, so ILOOP runs from
    // 0 to 10: eleven passes.
    WriteText((line + stop + " - " + start + ")/" + step + " + 1.0D-9 )").c_str());
    std::snprintf(line, sizeof line, "\n\tDO %u  ILOOP%u = 0, NLOOP%u", label, index, index);
    WriteText(line);
    WriteText(("\n\t  " + name + " = " + start + " + ILOOP" + std::to_string(index) + "*" + step).c_str());
  }
}

void FortranSyntaxWriter::WriteFormats() {
  const std::string base = NameWithoutFolder(fileBaseName);
  char line[256];
  for (size_t k = 0; k < plan_.files.size(); ++k) {
    // Each heading format writes the file name, two '%' lines, then the centred title and units
    // lines.
    std::snprintf(line, sizeof line, "%zu  FORMAT('%% FILE: %s.%-2zu',/,'%%',/,'%%',", 6021 + k, base.c_str(), k + 1);
    std::string format = line;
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
        // With field 12 and title "x", half is 6 and lead is 6, which leaves 5 blanks. Those 5 are
        // added before the next column, together with its separating blank and its own lead.
        const unsigned half = (f + 1) / 2;
        const unsigned lead = half > g / 2 ? half - g / 2 : 0;
        WriteIndentedText(leftOver + (c ? 1 : 0) + lead, text.c_str());
        leftOver = f > lead + g ? f - lead - g : 0;
      }
      if (!units) WriteText("/,'%',");
    }
    WriteText("/)\n");
  }
  // Message 6997 is only needed when there are states to integrate.
  if (plan_.stateCount) WriteText("6997  FORMAT(/7X,'Error: Numerical integration failed to converge',/)\n");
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
  // Format 7010 takes each value from columns 60 to 89 of its own line, up to 1000 values per
  // READ.
  WriteText("\n7000  FORMAT(///)\n7010  FORMAT( 1000(59X,E30.0,/) )");
  if (problemKind == kProblemOde) WriteText("\n7011  FORMAT( 3(59X,E30.0,/), 1(59X,I30,/), 2(59X,E30.0,/) )");
}

void FortranSyntaxWriter::WriteEquationsSubroutine() {
  const bool ode = problemKind == kProblemOde;
  if (ode) {
    // In the ODE form, EQNS1 receives the time, VAR and VARp from the integrator; otherwise it
    // takes no arguments and VARp is a local array sized by the coupled count.
    WriteText(("\n\tSUBROUTINE\t EQNS1(" + plan_.time + ", VAR, VARp, BOUNDARY)").c_str());
    WriteText("\n\tIMPLICIT\t   DOUBLE PRECISION (A - Z)\n\tINTEGER\t    BOUNDARY\n\tDIMENSION\t  VAR(*), VARp(*)");
  } else {
    WriteText("\n\tSUBROUTINE\t EQNS1()\n\tIMPLICIT\t   DOUBLE PRECISION (A - Z)");
    if (plan_.coupled) {
      char line[64];
      std::snprintf(line, sizeof line, "\n\tDIMENSION\t  VARp(%u)", plan_.coupled);
      WriteText(line);
    }
  }
  WriteCommonBlocks();
  if (ode) {
    WriteCommentLine("\n\nUpdate named variables from variables passed to function", false);
    // In an ODE, the class-4 assignments were already written in the main program before
    // integration, so here the named variables only need to be refreshed from VAR.
    WriteArrayCopies(1, false);
  } else {
    WriteConstantsComment();
    WriteClassAssignments(4);
  }
  // The calls from here on set the order of the statements in the subroutine.
  WriteClassAssignments(8);
  WriteSpecifiedGroup(true);
  WriteSpecifiedGroup(false);
  {
    // classLimit is held at 15 only while the coupled equations are written.
    ScopedValue<int32_t> limit(classLimit, 15);
    WriteCoupledEquations();
  }
  WriteClassAssignments(16);
  if (ode) {
    WriteCommentLine("\n\nUpdate derivative array prior to integration step", false);
    WriteArrayCopies(2, false);
  }
  WriteText("\n\tRETURN\n      END");
  WriteSeparatorLine(1, 1);
}

// IO computes the whole Output array and writes each file its own slice; the screen gets the first
// file's values.
void FortranSyntaxWriter::WriteOutputSubroutine() {
  const bool ode = problemKind == kProblemOde;
  WriteText(("\n\tSUBROUTINE       IO(" + (ode ? plan_.time : std::string()) + ")").c_str());
  WriteText("\n\tIMPLICIT         DOUBLE PRECISION (A - Z)\n\tINTEGER          ILOOP");
  WriteCommonBlocks();
  WriteCommentLine("\n\nEvaluate output quantities", false);
  WriteClassAssignments(kClassUnused);
  {
    ScopedValue<int32_t> operation(walkOperation, kWalkOutputExpressions);
    unsigned index = 1;
    for (const ProgramOutputFile& f : plan_.files) {
      for (const ProgramOutputValue& v : f.values) {
        // Output indices run on across files, so files with 2 and 3 values use 1 to 2 and 3 to 5.
        WriteText(("\n\tOutput(" + std::to_string(index++) + ") = ").c_str());
        // A value with no expression is written as 0.0D0, and a scale other than 1 multiplies the
        // whole expression.
        if (!v.expression) {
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
  WriteCommentLine("\n\n\tWrite output to screen and/or output file(s)", false);
  size_t first = 1;
  char line[160];
  for (size_t k = 0; k < plan_.files.size(); ++k) {
    const size_t last = first + plan_.files[k].values.size() - 1;
    if (k == 0) {
      std::snprintf(line, sizeof line, "\n\tWRITE(*, 6020) (Output(ILOOP), ILOOP = %zu, %zu)", first, last);
      WriteText(line);
    }
    std::snprintf(line, sizeof line, "\n\tWRITE(%zu,6020) (Output(ILOOP), ILOOP = %zu, %zu)", 21 + k, first, last);
    WriteText(line);
    first = last + 1;
  }
  // One record per row, however many columns the widest file has.
  const unsigned w = GetNumberColumnWidth();
  // All files share format 6020. Its repeat count covers the widest file, or 1 when no file has
  // values, so each WRITE is one record. A width of 14 gives 1PE14.6E3.
  std::snprintf(line, sizeof line, "\n\n6020  FORMAT( %zu(1X, 1PE%u.%uE3) )", plan_.widestFile ? plan_.widestFile : 1, w,
                w - 8);
  WriteText(line);
  WriteText("\n\n\tRETURN\n\tEND\n");
}

bool FortranSyntaxWriter::Generate() {
  // Nonlinear problems get no Fortran program.
  if (problemKind == kProblemNonlinear) return false;
  PlanProgram();
  // When the input file cannot be written, generation stops before any program text is written.
  if (!WriteInputFile()) return false;
  WriteFileHeader();
  WriteSessionComments();
  WriteMainProgram();
  WriteEquationsSubroutine();
  WriteOutputSubroutine();
  WriteHelperFunctions();
  // The result of writing the auxiliary files is the result of the whole generation.
  return WriteAuxiliaryFiles();
}
