#include "codegen/run/ode_run.h"

#include <algorithm>
#include <bit>
#include <csignal>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "codegen/code_command.h"
#include "codegen/run/coupled_linear_solve.h"
#include "codegen/programs/loop_values.h"
#include "codegen/output/output_column_units.h"
#include "codegen/output/output_file_format.h"
#include "codegen/output/output_requests.h"
#include "codegen/plots/plot_run_output.h"
#include "codegen/run/run_progress.h"
#include "codegen/programs/quantity_walk.h"
#include "codegen/run/run_output_files.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/file_services.h"
#include "interpreter/input/input_defaults.h"
#include "interpreter/dispatch/statement_commands.h"
#include "interpreter/input/input_state.h"
#include "interpreter/input/input_units.h"
#include "interpreter/input/input_values.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/platform/cpu_clock.h"
#include "interpreter/platform/signals.h"
#include "interpreter/session/paths.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/numeric/kutta_merson.h"
#include "symbolic/numeric/numeric_evaluation.h"
#include "symbolic/numeric/numeric_matrix.h"
#include "symbolic/numeric/numeric_tape.h"
#include "symbolic/scanner/expression_text.h"

namespace {

constexpr int32_t kFixedForRun = 1;
constexpr int32_t kVariesInRun = 2;

std::string FormatDisplayNumber(double value) { return GetDisplaySyntaxWriter().FormatNumber(value); }

// A number in an error line, as the generated programs write it there.
std::string FormatErrorLineNumber(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.8E", value);
  return text;
}

OdeRunTapeControl gTape;

}  // namespace

OdeRunTapeControl& GetOdeRunTapeControl() { return gTape; }

// Compiles every assignment the shared generation code writes into an instruction: the
// statements are scanned once and each derivative evaluation walks the list.
class NumericRunWriter : public SyntaxWriter {
 public:
  struct Instruction {
    Symbol* target;  // null for coefficients, right-hand sides and output values
    ExprNode* expression;
    double scale;    // output values: the conversion into the requested units
  };

  void IndexedName(unsigned long, std::string& out) override { out.clear(); }
  SyntaxLanguage LanguageId() const override { return kLanguageOdeRun; }
  const char* Indent() const override { return ""; }
  unsigned WriteText(const char*) override { return 0; }
  void WriteHelperFunctions() override {}
  void WriteAssignment(const char*, ExprNode* expression, std::FILE*) override {
    instructions.push_back(Instruction{assignmentTarget, expression, 1.0});
  }

  std::vector<Instruction> instructions;
  uint32_t constantEnd = 0;
  uint32_t coefficientStart = 0;
  uint32_t rhsStart = 0;
  uint32_t rhsEnd = 0;
  uint32_t derivativeEnd = 0;
  uint32_t afterStepEnd = 0;
  std::vector<uint32_t> fileEnds;  // end of each output file's instructions
  std::vector<std::vector<OutputColumn>> fileColumns;
  std::vector<std::string> fileQuantities;  // each file's quantities as typed, for the plots
};

class OdeRunWriter final : public NumericRunWriter, public IntegratorDerivativeSource, public IntegratorOutputWriter {
 public:
  explicit OdeRunWriter(const CodeWriterSetup& setup) {
    ResetSyntaxWriterFields();
    SetUpSyntaxWriter(kProblemOde, setup.loops, setup.arguments);
    fileBaseName = setup.baseName;
    extension = "";
    equations = setup.equations;
    solvedFor = setup.unknowns;
    equationsGiven = setup.equationsGiven;
    independent_ = GetIndependentVariableSymbol();
  }
  ~OdeRunWriter() override {
    CloseRunOutputFiles();
    DestroyNumericMatrix(coefficients_);
    DestroyDoubleVector(rhs_);
    DestroyDoubleVector(solution_);
    DestroyDoubleVector(state_);
    DestroySyntaxWriter();
  }

  bool Generate() override { return RunOde(); }
  void SubclassOperation() override { CompileRunStatements(); }

  bool ComputeDerivatives(double x, const double* state, double* derivatives) override;
  bool WriteIntegratorOutput(double x, bool withoutError, IntegratorRowCounters& counters) override;
  bool ReportedOutputFailure() const override { return files_.ReportedWhereRowsEnd() || outputFailureReported_; }
  // An interrupt recorded while the run integrates stops it where it is; the rows written
  // stay, followed by the line that says where they end.
  bool StopRequested() const override {
    if (PeekPendingSignal() != SIGINT) return false;
    stopped_ = true;
    return true;
  }

 private:
  // What the passes of one run add up to.
  struct RunTotals {
    unsigned long calls = 0;     // derivative evaluations over every pass
    bool moved = false;          // some pass left tInitial
    bool constantsFailed = false;
  };
  struct RunSpan {
    double tInitial, tFinal, tStep, absError, relError;
  };

  bool RunOde();
  // Whether every Input value the run reads converts into the unit system (message 462 for
  // each that does not).
  bool InputValuesConvert();
  void NoteLongRun(const RunSpan& span) const;
  bool RunLoopPasses(const LoopRange* range, size_t depth, const RunSpan& span, RunTotals& totals);
  bool RunPass(const RunSpan& span, RunTotals& totals);
  void ResetPassValues();
  void CompileRunStatements();
  void CompileOutputs();
  void CompileTape();
  bool EvaluateRunInstruction(uint32_t index, int32_t state, const NumericBindings& bindings, double* value);
  // With values, the value of instruction i (scaled) goes to values[i - from].
  bool EvaluateRunInstructions(uint32_t from, uint32_t to, int32_t state, const NumericBindings& bindings,
                               double* values = nullptr);
  void StepAside(uint32_t from);
  void CountTapeValues(uint32_t from, uint32_t to);
  bool SolveCoupledEquations(const NumericBindings& bindings, double t);
  void ForgetPointValues();
  // What the tree is owed before it evaluates instruction from at this point: the deferred
  // targets of the instructions before it get their values (from the tape's slots), those of
  // the instructions from there on are forgotten.
  void SettlePointValues(uint32_t from);
  static void BeforeTapeTreeEvaluation(void* writer, uint32_t block);
  // What failed first at the current pass (kept: the integrator refreshes the point it
  // stopped at after the failure), for the error line.
  void NoteFailure(const std::string& reason) {
    if (failureReason_.empty()) failureReason_ = reason;
  }
  std::string FailureReason() const;
  std::string LoopValuesText() const;
  // An output of the point at t that is no finite number (named, or unnamed when a quantity
  // only the outputs use failed without an output reaching it): the run stops there. At
  // the point a failed integration stopped at, the row is left out and the caller writes
  // the error line.
  bool FailOutput(const std::string& output, double t);
  bool OpenRunOutputFiles(bool toScreen, bool toFiles);
  void WriteRunDataRows(uint32_t file, double t, const std::vector<double>& values, bool toScreen, bool toFiles);
  void CloseRunOutputFiles();
  uint32_t StateCount() const { return odeStates ? odeStates->rows : 0; }
  Symbol* StateSymbol(uint32_t i) const { return odeStates->value.cells[i]->GetSymbol(); }
  Symbol* DerivativeSymbol(uint32_t i) const { return odeDerivatives->value.cells[i]->GetSymbol(); }

  Symbol* independent_ = nullptr;
  DoubleVector state_;
  std::vector<double> initialState_;  // every loop pass starts from these values
  std::vector<double> loopValues_;    // the current value of each loop variable, outermost first
  double t_ = 0.0;
  double errorLineTimeScale_ = 1.0;  // the error line names t in the units of its column
  int32_t printIntScreen_ = 1;
  int32_t printIntFile_ = 1;
  RunOutputFiles files_;
  bool filesOpened_ = false;
  // The row written last in this pass: its point and where it went. A failure at that very
  // point (the next interval failed before its first step) does not write it again there.
  struct WrittenRow {
    bool any = false;
    double t = 0.0;
    bool toScreen = false;
    bool toFiles = false;
  } lastRow_;
  std::vector<Symbol*> pointTargets_;    // quantities whose values belong to one point
  // Of those, the targets the tape computes at every point, each the target of one
  // instruction of the point and read from the Symbol by no operation of the tape: they are
  // neither forgotten nor stored at a point until the tree is to evaluate something there,
  // and then those of the instructions done get this point's values and the others are
  // forgotten, so at a point the tape computes whole they are not touched at all. Forgetting
  // and storing every quantity at every point was much of the time of a large point.
  std::vector<Symbol*> eagerTargets_;
  std::vector<std::pair<uint32_t, Symbol*>> deferredTargets_;  // by instruction, in order
  std::vector<uint32_t> blockInstructions_;                    // the instruction of each block
  std::vector<uint32_t> resultSlots_;                          // the slot of each one's value
  bool forgetOwed_ = false;
  std::vector<int64_t> derivativeState_;  // per state: the state its derivative is, or -1
  std::vector<ExprNode*> derivativeNodes_;  // per state: a reference to its derivative
  // Per state: whether the bindings hold its derivative (-1: not looked up yet).
  std::vector<int8_t> derivativeBound_;
  // The instructions of a point compiled into a numeric program (see numeric_tape.h): the
  // block of each instruction (kNone: the tree evaluates it), and per state the slot of its
  // derivative. tapeUsable_ holds for the pass; tapeActive_ until the tape steps aside at the
  // current point, after which the tree evaluates the rest of that point.
  std::unique_ptr<NumericBindings> bindings_;
  std::unique_ptr<NumericTape> tape_;
  std::vector<uint32_t> blocks_;
  std::vector<uint32_t> runEnds_;  // the end of the run of compiled instructions from each one
  std::vector<uint32_t> derivativeSlots_;
  bool tapeUsable_ = false;
  bool tapeActive_ = false;
  RunProgress* progress_ = nullptr;  // while the integration runs
  const KuttaMersonIntegrator* integrator_ = nullptr;  // likewise
  std::string failureReason_;
  bool outputFailureReported_ = false;
  bool rowAtFailure_ = false;  // writing the row of the point a failed integration stopped at
  std::vector<std::string> outputTitles_;  // per output instruction, the quantity as typed
  std::vector<double> solveScale_;
  mutable bool stopped_ = false;      // a stop was requested during the run
  NumericMatrix coefficients_;
  DoubleVector rhs_;
  DoubleVector solution_;
};

// ---- Compilation ---------------------------------------------------------------------------

void OdeRunWriter::CompileRunStatements() {
  // The constants: the quantities computed from Input constants only (class 4) are
  // evaluated once a pass, so that one that has no finite value ends the run at its start,
  // named, rather than as a derivative that is no number.
  WriteClassAssignments(4);
  constantEnd = static_cast<uint32_t>(instructions.size());
  WriteClassAssignments(5);
  WriteClassAssignments(6);
  WriteClassAssignments(7);
  WriteClassAssignments(9);
  coefficientStart = static_cast<uint32_t>(instructions.size());
  rhsStart = rhsEnd = coefficientStart;
  if (coefficientMatrix && rightHandSide) {
    const uint64_t cells = CountMatrixCells(*coefficientMatrix);
    for (uint64_t i = 0; i < cells; ++i) {
      instructions.push_back(Instruction{nullptr, coefficientMatrix->value.cells[i], 1.0});
    }
    rhsStart = static_cast<uint32_t>(instructions.size());
    for (uint32_t r = 0; r < rightHandSide->rows; ++r) {
      instructions.push_back(Instruction{nullptr, rightHandSide->value.cells[r], 1.0});
    }
    rhsEnd = static_cast<uint32_t>(instructions.size());
    ResizeNumericMatrix(coefficients_, coefficientMatrix->rows, coefficientMatrix->cols);
    EnsureDoubleVectorSize(rhs_, rightHandSide->rows);
  }
  WriteClassAssignments(15);
  derivativeEnd = static_cast<uint32_t>(instructions.size());
  WriteClassAssignments(16);
  afterStepEnd = static_cast<uint32_t>(instructions.size());
  CompileOutputs();
  for (uint32_t i = constantEnd; i < afterStepEnd; ++i) {
    if (instructions[i].target) pointTargets_.push_back(instructions[i].target);
  }
  if (solvedFor) {
    for (uint64_t i = 0; i < CountMatrixCells(*solvedFor); ++i) {
      if (Symbol* u = GetMatrixCellSymbol(*solvedFor, i)) pointTargets_.push_back(u);
    }
  }
  eagerTargets_ = pointTargets_;
  derivativeState_.assign(StateCount(), -1);
  derivativeNodes_.assign(StateCount(), nullptr);
  derivativeBound_.assign(StateCount(), -1);
  for (uint32_t i = 0; i < StateCount(); ++i) {
    for (uint32_t j = 0; j < StateCount(); ++j) {
      if (DerivativeSymbol(i) == StateSymbol(j)) derivativeState_[i] = j;
    }
    // Made once: every derivative evaluation reads the derivatives through these.
    if (derivativeState_[i] < 0) derivativeNodes_[i] = NewSymbolNode(DerivativeSymbol(i));
  }
}

// After the constants of the first pass: the numbers fixed for the run are known then, and
// what depends on them only is computed once per pass.
void OdeRunWriter::CompileTape() {
  tape_ = std::make_unique<NumericTape>(odeStates, independent_, *bindings_);
  for (const Symbol* s : pointTargets_) tape_->MarkWrittenAtPoint(s);
  blocks_.assign(instructions.size(), NumericTape::kNone);
  auto compile = [&](uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to; ++i) {
      blocks_[i] = tape_->Compile(instructions[i].expression, instructions[i].target, kVariesInRun);
    }
  };
  if (coefficientMatrix && rightHandSide) {
    compile(constantEnd, rhsEnd);
    // The solution of the coupled equations is read from the unknowns.
    for (uint64_t i = 0; i < CountMatrixCells(*solvedFor); ++i) {
      if (const Symbol* u = GetMatrixCellSymbol(*solvedFor, i)) tape_->NoteStoredOutside(u);
    }
    compile(rhsEnd, derivativeEnd);
  } else {
    compile(constantEnd, derivativeEnd);
  }
  derivativeSlots_.assign(StateCount(), NumericTape::kNone);
  for (uint32_t i = 0; i < StateCount(); ++i) {
    if (derivativeState_[i] < 0) derivativeSlots_[i] = tape_->SlotOf(DerivativeSymbol(i));
  }
  compile(derivativeEnd, static_cast<uint32_t>(instructions.size()));
  runEnds_.assign(instructions.size(), 0);
  for (uint32_t i = static_cast<uint32_t>(instructions.size()); i-- > 0;) {
    const bool next = i + 1 < instructions.size() && blocks_[i + 1] != NumericTape::kNone;
    runEnds_[i] = blocks_[i] == NumericTape::kNone ? i : next ? runEnds_[i + 1] : i + 1;
  }
  blockInstructions_.assign(tape_->BlockCount(), 0);
  resultSlots_.assign(instructions.size(), NumericTape::kNone);
  for (uint32_t i = 0; i < instructions.size(); ++i) {
    if (blocks_[i] == NumericTape::kNone) continue;
    blockInstructions_[blocks_[i]] = i;
    resultSlots_[i] = tape_->BlockResultSlot(blocks_[i]);
  }
  tape_->SetBeforeTreeEvaluation(&OdeRunWriter::BeforeTapeTreeEvaluation, this);
  std::unordered_map<const Symbol*, uint32_t> uses;
  for (const Symbol* s : pointTargets_) ++uses[s];
  for (const Symbol* s : tape_->SymbolsReadAtPoint()) ++uses[s];
  deferredTargets_.clear();
  std::unordered_set<const Symbol*> deferred;
  for (uint32_t i = constantEnd; i < derivativeEnd; ++i) {
    Symbol* target = instructions[i].target;
    if (!target || blocks_[i] == NumericTape::kNone || uses[target] != 1) continue;
    deferredTargets_.emplace_back(i, target);
    deferred.insert(target);
    tape_->LeaveTargetToCaller(blocks_[i]);
  }
  eagerTargets_.clear();
  for (Symbol* s : pointTargets_) {
    if (!deferred.count(s)) eagerTargets_.push_back(s);
  }
}

void OdeRunWriter::BeforeTapeTreeEvaluation(void* writer, uint32_t block) {
  OdeRunWriter& self = *static_cast<OdeRunWriter*>(writer);
  self.SettlePointValues(self.blockInstructions_[block]);
}

void OdeRunWriter::CompileOutputs() {
  auto addColumn = [&](std::vector<OutputColumn>& columns, const std::string& title, const std::string& units) {
    outputTitles_.push_back(title);
    std::string name;
    OutputName(name, title.c_str(), title.size());
    columns.push_back(FormatOutputColumnTitle(name, units));
  };
  auto addQuantity = [&](std::vector<OutputColumn>& columns, Symbol* s) {
    const OutputColumnUnits units = GetOutputColumnUnits("", s);
    instructions.push_back(Instruction{nullptr, NewSymbolNode(s), units.scale});
    addColumn(columns, s->name, units.units);
  };
  const uint32_t n = CountOutputFiles();
  for (uint32_t k = 1; k <= n; ++k) {
    std::vector<OutputColumn> columns;
    const bool isDefault = HasDefaultOutputFile() && k == 1;
    if (isDefault) {
      addQuantity(columns, independent_);
      for (uint32_t i = 0; i < StateCount(); ++i) addQuantity(columns, StateSymbol(i));
    } else {
      for (const OutputRequestItem& item : SplitOutputRequestItems(GetOutputFileQuantityList(k).c_str())) {
        Symbol* s = FindSymbol(item.name.c_str(), false, false);
        if (s && s->kind == kKindMatrix) {
          const OutputColumnUnits units = GetOutputColumnUnits(item.units, nullptr);
          for (uint32_t r = 0; r < s->rows; ++r) {
            for (uint32_t c = 0; c < s->cols; ++c) {
              instructions.push_back(Instruction{nullptr, s->value.cells[r * s->cols + c], units.scale});
              std::string element;
              MakeElementName(kLanguageOdeRun, element, item.name.c_str(), s->cols == 1, r + 1, c + 1);
              addColumn(columns, element, units.units);
            }
          }
          continue;
        }
        ExprNode* expression = s && IsScalarKind(s->kind)
                                   ? NewSymbolNode(s)
                                   : EvaluateExpressionCopy(item.name.c_str(), true, nullptr, 'M', ReportMode::kFull);
        const OutputColumnUnits units = GetOutputColumnUnits(item.units, s);
        instructions.push_back(Instruction{nullptr, expression, units.scale});
        addColumn(columns, item.name, units.units);
      }
    }
    fileEnds.push_back(static_cast<uint32_t>(instructions.size()));
    fileColumns.push_back(std::move(columns));
    fileQuantities.push_back(GetOutputFileQuantityList(k));
  }
}

// ---- Evaluation ----------------------------------------------------------------------------

bool OdeRunWriter::EvaluateRunInstruction(uint32_t index, int32_t state, const NumericBindings& bindings,
                                          double* value) {
  const Instruction& instruction = instructions[index];
  double v = kNotANumberMarker;
  bool evaluated = false;
  if (tapeActive_ && blocks_[index] != NumericTape::kNone) {
    uint32_t stopped = 0;
    switch (tape_->RunBlocks(blocks_[index], blocks_[index] + 1, &stopped)) {
      case NumericTape::Outcome::kValue:
        v = tape_->BlockValue(blocks_[index]);
        evaluated = true;
        break;
      case NumericTape::Outcome::kFailed: return false;
      case NumericTape::Outcome::kAside: StepAside(index); break;
    }
    if (evaluated) CountTapeValues(index, index + 1);
  }
  if (!evaluated) {
    if (tapeUsable_) ++gTape.treeValues;
    SettlePointValues(index);
    v = instruction.expression ? EvaluateWithBindings(instruction.expression, bindings, true) : kNotANumberMarker;
  }
  if (v == kNotANumberMarker) return false;
  if (Symbol* target = instruction.target) {
    target->numericValue = v;
    target->numericState = state;
  }
  if (value) *value = v * instruction.scale;
  return true;
}

bool OdeRunWriter::EvaluateRunInstructions(uint32_t from, uint32_t to, int32_t state,
                                           const NumericBindings& bindings, double* values) {
  for (uint32_t i = from; i < to;) {
    if (tapeActive_ && blocks_[i] != NumericTape::kNone && !gTape.compareWithTree) {
      // The instructions from here that the tape holds, in one go.
      const uint32_t end = std::min(runEnds_[i], to);
      uint32_t stopped = 0;
      const NumericTape::Outcome outcome = tape_->RunBlocks(blocks_[i], blocks_[end - 1] + 1, &stopped);
      const uint32_t done = outcome == NumericTape::Outcome::kValue ? end : i + (stopped - blocks_[i]);
      if (values) {
        for (uint32_t k = i; k < done; ++k) values[k - from] = tape_->SlotValue(resultSlots_[k]) * instructions[k].scale;
      }
      gTape.tapeValues += done - i;
      if (outcome == NumericTape::Outcome::kFailed) return false;
      if (outcome == NumericTape::Outcome::kAside) StepAside(done);
      i = done;
      continue;
    }
    if (!EvaluateRunInstruction(i, state, bindings, values ? &values[i - from] : nullptr)) return false;
    ++i;
  }
  return true;
}

// The tape met what its operations do not cover: the tree evaluates the rest of the point.
void OdeRunWriter::StepAside(uint32_t from) {
  SettlePointValues(from);
  tapeActive_ = false;
  ++gTape.pointsAside;
}

void OdeRunWriter::CountTapeValues(uint32_t from, uint32_t to) {
  gTape.tapeValues += to - from;
  if (!gTape.compareWithTree) return;
  for (uint32_t i = from; i < to; ++i) {
    const double tree = instructions[i].expression ? EvaluateWithBindings(instructions[i].expression, *bindings_, true)
                                                   : kNotANumberMarker;
    ++gTape.compared;
    if (std::bit_cast<uint64_t>(tree) != std::bit_cast<uint64_t>(tape_->BlockValue(blocks_[i]))) {
      ++gTape.mismatches;
    }
  }
}

namespace {

void ForgetPointValue(Symbol* s) {
  if (s->numericState == kFixedForRun) return;
  s->numericValue = kNoValueMarker;
  s->numericState = 0;
}

}  // namespace

void OdeRunWriter::ForgetPointValues() {
  for (Symbol* s : eagerTargets_) ForgetPointValue(s);
  ClearVaryingNumericValues();
  // The tape computes the deferred ones before anything reads them, and they are settled
  // when the tree is to evaluate something; the tree (and the comparison with it) reads
  // them as it finds them.
  forgetOwed_ = !deferredTargets_.empty();
  if (!tapeUsable_ || gTape.compareWithTree) SettlePointValues(0);
}

void OdeRunWriter::SettlePointValues(uint32_t from) {
  if (!forgetOwed_) return;
  forgetOwed_ = false;
  for (const auto& [instruction, s] : deferredTargets_) {
    if (instruction >= from) {
      ForgetPointValue(s);
    } else {
      // As the tape's block would have stored it.
      s->numericValue = tape_->SlotValue(resultSlots_[instruction]);
      s->numericState = kVariesInRun;
    }
  }
}

bool OdeRunWriter::SolveCoupledEquations(const NumericBindings& bindings, double t) {
  const uint32_t rows = coefficientMatrix->rows;
  const uint32_t cols = coefficientMatrix->cols;
  // Straight into the matrix, row by row (the cells are the coefficients in row order), with
  // its rows in their own order again: the LU solution exchanged them.
  for (uint32_t r = 0; r < rows; ++r) coefficients_.rowPointers[r] = coefficients_.elements.data + size_t{r} * cols;
  bool ok = EvaluateRunInstructions(coefficientStart, rhsStart, kVariesInRun, bindings, coefficients_.elements.data) &&
            EvaluateRunInstructions(rhsStart, rhsEnd, kVariesInRun, bindings, rhs_.data);
  // The rule every generated program solves by: a matrix singular but for rounding is
  // singular, whatever the scale of each equation.
  // A coefficient that evaluates to no number is no finite coefficient.
  CoupledSolveResult solved = ok ? CoupledSolveResult::kSingular : CoupledSolveResult::kNotFinite;
  if (ok && rows == cols) {
    EnsureDoubleVectorSize(solution_, rows);
    solveScale_.resize(rows);
    solved = SolveCoupledLinearEquations(coefficients_.rowPointers, rhs_.data, solution_.data, rows, solveScale_.data());
  }
  if (solved != CoupledSolveResult::kSolved) {
    PrintMessage("718", {independent_->name, FormatDisplayNumber(t).c_str()});
    const std::string at = " at " + GetSymbolName(*independent_) + " = " + FormatErrorLineNumber(t * errorLineTimeScale_);
    NoteFailure(solved == CoupledSolveResult::kSingular ? "the coefficient matrix of the linear equations is singular" + at
                                                        : "a coefficient of the linear equations is not a finite number" + at);
    return false;
  }
  for (uint32_t i = 0; i < rows; ++i) {
    if (Symbol* u = GetMatrixCellSymbol(*solvedFor, i)) {
      u->numericValue = solution_.data[i];
      u->numericState = kVariesInRun;
    }
  }
  return true;
}

bool OdeRunWriter::ComputeDerivatives(double x, const double* state, double* derivatives) {
  if (progress_) progress_->Tick(x);
  ForgetPointValues();
  NumericBindings& bindings = *bindings_;
  bindings.SetValues(state);
  bindings.SetSpecialValue(x);
  tapeActive_ = tapeUsable_;
  if (tapeActive_) tape_->SetPoint(state, x);
  if (coefficientMatrix && rightHandSide) {
    if (!EvaluateRunInstructions(constantEnd, coefficientStart, kVariesInRun, bindings)) return false;
    // The coefficient matrix is refilled row by row: the LU solution works on it in place.
    if (!SolveCoupledEquations(bindings, x)) {
      SettlePointValues(rhsEnd);
      return false;
    }
    if (!EvaluateRunInstructions(rhsEnd, derivativeEnd, kVariesInRun, bindings)) return false;
  } else if (!EvaluateRunInstructions(constantEnd, derivativeEnd, kVariesInRun, bindings)) {
    return false;
  }
  // Read once: the stores below could otherwise be taken to change them.
  const bool fromTape = tapeActive_ && !gTape.compareWithTree;
  const uint32_t states = StateCount();
  for (uint32_t i = 0; i < states; ++i) {
    if (const int64_t same = derivativeState_[i]; same >= 0) {
      derivatives[i] = state[same];
      continue;
    }
    if (fromTape && derivativeSlots_[i] != NumericTape::kNone) {
      derivatives[i] = tape_->SlotValue(derivativeSlots_[i]);
      continue;
    }
    // A derivative with its number (the solution of the coupled equations) is read without
    // reading anything else; one without is found by the tree.
    if (derivativeBound_[i] < 0) {
      double unused = 0.0;
      derivativeBound_[i] = bindings.Lookup(DerivativeSymbol(i), &unused) ? 1 : 0;
    }
    if (double v = 0.0; derivativeBound_[i] == 0 && ReadCachedNumberOfUnbound(*DerivativeSymbol(i), &v)) {
      derivatives[i] = v;
      continue;
    }
    if (!(std::fabs(DerivativeSymbol(i)->numericValue) < NumericTape::kCachedLimit)) SettlePointValues(derivativeEnd);
    const double v = EvaluateWithBindings(derivativeNodes_[i], bindings, true);
    if (v == kNotANumberMarker) {
      // A derivative without a number is a failed evaluation, not a value to integrate.
      PrintMessage("737");
      NoteFailure("the derivative " + GetSymbolName(*DerivativeSymbol(i)) + " is not a finite number");
      return false;
    }
    derivatives[i] = v;
  }
  return true;
}

// ---- Output files --------------------------------------------------------------------------

bool OdeRunWriter::OpenRunOutputFiles(bool toScreen, bool) {
  filesOpened_ = true;
  if (independent_) files_.SetTimeName(GetSymbolName(*independent_));
  const uint32_t n = static_cast<uint32_t>(fileColumns.size());
  for (uint32_t k = 1; k <= n; ++k) {
    const std::string name = std::string(fileBaseName) + "." + std::to_string(k);
    if (!files_.Open(name)) return false;
    const std::string header = FormatOutputFileHeader(name, fileColumns[k - 1]);
    files_.Write(k - 1, header);
    if (k == 1 && toScreen) {
      PutConsoleText("\n");
      PutConsoleText(header.c_str());
    }
  }
  return true;
}

void OdeRunWriter::WriteRunDataRows(uint32_t file, double t, const std::vector<double>& values, bool toScreen,
                                    bool toFiles) {
  const std::string row = FormatOutputRow(values, fileColumns[file]);
  if (toFiles) files_.WriteRow(file, row, t);
  if (toScreen && file == 0) PutConsoleText(row.c_str());
}

void OdeRunWriter::CloseRunOutputFiles() { files_.Close(); }

bool OdeRunWriter::WriteIntegratorOutput(double x, bool withoutError, IntegratorRowCounters& counters) {
  bool toScreen = false;
  bool toFiles = false;
  if (printIntScreen_ != 0 && --counters.screen <= 0) {
    toScreen = true;
    counters.screen = printIntScreen_;
  }
  if (printIntFile_ != 0 && --counters.file <= 0) {
    toFiles = true;
    counters.file = printIntFile_;
  }
  if (!filesOpened_ && !OpenRunOutputFiles(toScreen, toFiles)) return false;
  if (!withoutError) {
    // The point where the integration stopped is written as every other point is (as the
    // generated programs write it), then the error line. When its quantities cannot be
    // computed either, the error line alone says why the rows end. A point whose row was
    // just written is not written twice.
    const bool again = lastRow_.any && lastRow_.t == x;
    const bool rowToScreen = toScreen && !(again && lastRow_.toScreen);
    const bool rowToFiles = toFiles && !(again && lastRow_.toFiles);
    if (rowToScreen || rowToFiles) {
      QuietMessagesScope quiet;
      // Each due as the integrator's own counters are at a failure, or not at all.
      const int32_t never = std::numeric_limits<int32_t>::max();
      IntegratorRowCounters due{rowToScreen ? 0 : never, rowToFiles ? 0 : never};
      ScopedValue<bool> atFailure(rowAtFailure_, true);
      WriteIntegratorOutput(x, true, due);
    }
    const double at = x * errorLineTimeScale_;
    const std::string line = stopped_ ? FormatOutputStopLine(at) : FormatOutputErrorLine(at, FailureReason(), LoopValuesText());
    if (toFiles) files_.WriteToAll(line);
    PutConsoleText(line.c_str());
    return true;
  }
  if (!toScreen && !toFiles) return true;
  // The quantities of this point, computed from the accepted state (not a trial stage).
  std::vector<double> derivatives(StateCount());
  if (!ComputeDerivatives(x, state_.data, derivatives.data())) return false;
  NumericBindings bindings(odeStates, state_.data, independent_, x);
  // An output that is no finite number ends the run at this point, named (what it is
  // computed from may have failed first: the outputs then name which of them it reaches).
  const bool computed = EvaluateRunInstructions(derivativeEnd, afterStepEnd, kVariesInRun, bindings);
  if (!computed) tapeActive_ = false;
  std::vector<std::vector<double>> rows(fileEnds.size());
  uint32_t start = afterStepEnd;
  for (uint32_t file = 0; file < fileEnds.size(); ++file) {
    for (uint32_t i = start; i < fileEnds[file]; ++i) {
      double v = 0.0;
      const bool evaluated = [&] {
        QuietMessagesScope quiet;
        return EvaluateRunInstruction(i, kVariesInRun, bindings, &v);
      }();
      if (!evaluated || !std::isfinite(v)) return FailOutput(outputTitles_[i - afterStepEnd], x);
      rows[file].push_back(v);
    }
    start = fileEnds[file];
  }
  if (!computed) return FailOutput({}, x);
  for (uint32_t file = 0; file < fileEnds.size(); ++file) WriteRunDataRows(file, x, rows[file], toScreen, toFiles);
  lastRow_ = {true, x, toScreen, toFiles};
  // A file that cannot be written (message 972) ends the run.
  return !files_.Failed();
}

std::string OdeRunWriter::FailureReason() const {
  if (!failureReason_.empty()) return failureReason_;
  switch (integrator_ ? integrator_->stopReason : KuttaMersonResult::kSuccess) {
    case KuttaMersonResult::kDerivativeFailed: return "a derivative is not a finite number";
    case KuttaMersonResult::kStepBelowMinimum: return "the step would fall below its minimum";
    case KuttaMersonResult::kStepTooSmall: return "the step no longer changes " + GetSymbolName(*independent_);
    default: return {};
  }
}

std::string OdeRunWriter::LoopValuesText() const {
  std::string text;
  size_t i = 0;
  for (const LoopRange* r = loopRanges; r && i < loopValues_.size(); r = r->next, ++i) {
    text += (i == 0 ? " for " : ", ") + GetSymbolName(*r->variable) + " = " + FormatErrorLineNumber(loopValues_[i]);
  }
  return text;
}

bool OdeRunWriter::FailOutput(const std::string& output, double t) {
  if (rowAtFailure_) return false;
  const std::string value = FormatDisplayNumber(t);
  const std::string time = GetSymbolName(*independent_);
  if (output.empty()) {
    PrintMessage("317", {time.c_str(), value.c_str()});
  } else {
    PrintMessage("316", {output.c_str(), time.c_str(), value.c_str()});
  }
  NoteFailure(output.empty() ? "an output is not a finite real number" : "the output " + output + " is not a finite real number");
  const std::string line = FormatOutputErrorLine(t * errorLineTimeScale_, failureReason_, LoopValuesText());
  if (printIntFile_ != 0) files_.WriteToAll(line);
  PutConsoleText(line.c_str());
  outputFailureReported_ = true;
  return false;
}

// ---- The run -------------------------------------------------------------------------------

namespace {

// Whether the Input value of a quantity (if it has one) can be converted into the unit
// system; when it cannot, the units are reported and message 462 names the quantity.
bool InputValueConverts(Symbol* symbol) {
  if (!symbol || !GetInputValueTextOfQuantity(symbol, nullptr)) return true;
  double factor = 0.0;
  {
    const QuietMessagesScope quiet;
    if (GetQuantityUnitsFactor(*symbol, &factor)) return true;
  }
  GetQuantityUnitsFactor(*symbol, &factor);  // says what cannot be read
  const std::string name = GetSymbolName(*symbol);
  PrintMessage("462", {name.c_str()});
  return false;
}

// An integration parameter's number from its Input value or default, converted by its units.
double ReadRunParameter(Symbol* symbol, const char* name, const char* defaultText) {
  const double v = GetInputNumericValue(symbol, symbol ? nullptr : name, defaultText, InputTextMode::kNoteDefault,
                                        nullptr, nullptr, true, false);
  return v == kNoInputValueMarker ? std::strtod(defaultText, nullptr) : v;
}

// The integration parameters the derivatives or outputs use hold their numbers for one run,
// and none after it.
class IntegrationParameterValues {
 public:
  explicit IntegrationParameterValues(std::initializer_list<std::pair<Symbol*, double>> values) {
    for (const auto& [parameter, value] : values) {
      if (!parameter || parameter->codeGenClass == 0) continue;
      parameter->numericValue = value;
      parameter->numericState = kFixedForRun;
      set_.push_back(parameter);
    }
  }
  ~IntegrationParameterValues() {
    for (Symbol* parameter : set_) {
      parameter->numericValue = kNoValueMarker;
      parameter->numericState = 0;
    }
  }
  IntegrationParameterValues(const IntegrationParameterValues&) = delete;
  IntegrationParameterValues& operator=(const IntegrationParameterValues&) = delete;

 private:
  std::vector<Symbol*> set_;
};

// The Input value of a constant or an initial value, converted by its units; without one
// (or with one that is no number) 0, noted as the defaults of the integration parameters are.
double ReadInputOrZero(Symbol& s) {
  const double v = GetInputNumericValue(&s, nullptr, "0.0", InputTextMode::kNoteDefault, nullptr, nullptr, true, false);
  return v == kNoInputValueMarker || v == kNotANumberMarker ? 0.0 : v;
}

}  // namespace

bool OdeRunWriter::InputValuesConvert() {
  bool all = true;
  auto check = [&all](Symbol* s) {
    if (!InputValueConverts(s)) all = false;
  };
  for (uint32_t i = 0; i < StateCount(); ++i) check(StateSymbol(i));
  const BuiltinSymbols& b = GetBuiltinSymbols();
  for (Symbol* parameter : {b.tInitial, b.tFinal, b.tStep, b.absError, b.relError}) check(parameter);
  ForEachProgramQuantity([&](Symbol& s) {
    if (s.codeGenClass == 3 && !IsProgramArgumentOrLoopVariable(s)) check(&s);
  });
  return all;
}

bool OdeRunWriter::RunOde() {
  NumericRunScope numericRun;
  ForEachProgramQuantity([](Symbol& s) { s.numericValue = kNoValueMarker; });
  // A run never goes on with a number it could not convert: that would be another model than
  // the one given. Every such value is named, and nothing is integrated.
  if (!InputValuesConvert()) {
    PrintMessage("992");
    return false;
  }
  // The animation tools read the model's numbers from the input file.
  if (IsAnimateRequested()) WriteInputFile();  // a file it cannot write is reported
  // States from their Input values.
  const uint32_t n = StateCount();
  EnsureDoubleVectorSize(state_, n);
  for (uint32_t i = 0; i < n; ++i) state_.data[i] = ReadInputOrZero(*StateSymbol(i));
  initialState_.assign(state_.data, state_.data + n);
  // The integration parameters.
  const BuiltinSymbols& b = GetBuiltinSymbols();
  RunSpan span{};
  span.tInitial = ReadRunParameter(b.tInitial, "tInitial", "0.0");
  span.tFinal = ReadRunParameter(b.tFinal, "tFinal", "10.0");
  span.tStep = ReadRunParameter(b.tStep, "tStep", GetDefaultStepText().c_str());
  span.absError = ReadRunParameter(b.absError, "absError", "1.0E-05");
  span.relError = ReadRunParameter(b.relError, "relError", GetDefaultRelErrorText().c_str());
  printIntScreen_ = static_cast<int32_t>(ReadRunParameter(nullptr, "printIntScreen", "1"));
  printIntFile_ = static_cast<int32_t>(ReadRunParameter(nullptr, "printIntFile", "1"));
  t_ = span.tInitial;
  errorLineTimeScale_ = GetErrorLineTimeScale(HasDefaultOutputFile());
  CompileRunStatements();
  // Constants read by the program, and quantities still to be specified.
  ForEachProgramQuantity([&](Symbol& s) {
    if (s.codeGenClass == 3 && !IsProgramArgumentOrLoopVariable(s)) {
      s.numericValue = ReadInputOrZero(s);
      s.numericState = kFixedForRun;
    }
  });
  // An integration parameter in an expression has the number the run integrates with, its
  // default included (they are no quantities of the walk).
  const IntegrationParameterValues parameters({{b.tInitial, span.tInitial},
                                               {b.tFinal, span.tFinal},
                                               {b.tStep, span.tStep},
                                               {b.absError, span.absError},
                                               {b.relError, span.relError}});
  FinishMissingInputNotes();
  ForEachProgramQuantity([&](Symbol& s) {
    if (s.codeGenClass == 11) {
      PrintMessage("038", {s.name});
      s.numericValue = 0.0;
      s.numericState = kFixedForRun;
    }
  });
  // One integration, or one per combination of the loop values (the first loop outermost),
  // all writing into the same output files, as the generated programs do.
  NoteLongRun(span);
  RunTotals totals;
  const double started = ProcessCpuSeconds();
  bool ok;
  {
    // Control-C is recorded while the run integrates, and the integrator stops at its next
    // evaluation, so the files end with whole rows and the line that says where; it ends the
    // run only, and the session goes on.
    InterruptStopsWorkScope interruptible;
    RunProgress progress(independent_->name, span.tFinal);
    progress_ = &progress;
    ok = RunLoopPasses(loopRanges, 0, span, totals);
    progress_ = nullptr;
  }
  const double seconds = ProcessCpuSeconds() - started;
  CloseRunOutputFiles();
  if (PeekPendingSignal() == SIGINT) TakePendingSignal();
  if (files_.Failed()) {
    // Message 972 has named the incomplete files: they are not offered as the run's output.
    PutConsoleText("\n");
    return false;
  }
  if (totals.constantsFailed && !filesOpened_) return false;
  if (ok) {
    char line[160];
    std::snprintf(line, sizeof line, "\nODE completed  %lu  calls to derivative function in  %4.3G  seconds.",
                  totals.calls, seconds);
    PutConsoleText(line);
  }
  if (!ok && !totals.moved) {
    PutConsoleText("\n");
    return false;
  }
  PutConsoleText("\n\n");
  const std::string message = FormatOutputFileMessage(*this);
  if (!message.empty()) PutConsoleText(message.c_str());
  const std::string firstFile = std::string(fileBaseName) + ".1";
  PrintFileCreatedAndDirectory(firstFile.c_str(), nullptr);
  // The folder line ends the message's line; an absolute path has no folder line.
  if (!message.empty() && ClassifyPath(firstFile) == PathKind::kAbsolute) PutConsoleText("\n");
  if (ok) {
    std::vector<RunOutputFile> plotted;
    const bool hasDefault = HasDefaultOutputFile();
    for (uint32_t k = 0; k < fileColumns.size(); ++k) {
      RunOutputFile file;
      file.baseName = fileBaseName;
      file.number = k + 1;
      const OutputRequest* request =
          hasDefault ? (k == 0 ? nullptr : &GetOutputRequestLists().outputs[k - 1]) : &GetOutputRequestLists().outputs[k];
      file.outputPlot = request && request->type == kOutputPlotRequest;
      for (const OutputRequestItem& item : SplitOutputRequestItems(fileQuantities[k].c_str())) {
        if (FindMatrixByName(item.name.c_str())) continue;
        file.quantities.push_back(item.units.empty() ? item.name : item.name + " " + item.units);
      }
      plotted.push_back(std::move(file));
    }
    PlotRunOutput(plotted, true);
  }
  PutConsoleText("\n");
  ForEachProgramQuantity([](Symbol& s) {
    s.numericValue = kNoValueMarker;
    s.numericState = 0;
  });
  return ok;
}

namespace {

// More rows than anyone reads or plots: a run that writes them is said to do so before it
// starts (tStep = 1.0E-300 would otherwise write rows until stopped, without a word).
constexpr double kManyFileRows = 1e6;
constexpr double kManyScreenRows = 1e5;

std::string FormatRowCount(double rows) {
  if (rows < 1e15) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", std::floor(rows));
    return text;
  }
  return GetScreenSyntaxWriter().FormatNumber(rows);
}

}  // namespace

void OdeRunWriter::NoteLongRun(const RunSpan& span) const {
  const double steps = std::fabs((span.tFinal - span.tInitial) / span.tStep);
  if (!(steps >= 0.0)) return;  // no number: the integrator refuses the span
  const double fileRows = printIntFile_ > 0 ? steps / printIntFile_ + 1.0 : 0.0;
  const double screenRows = printIntScreen_ > 0 ? steps / printIntScreen_ + 1.0 : 0.0;
  if (fileRows <= kManyFileRows && screenRows <= kManyScreenRows) return;
  const std::string rows = FormatRowCount(fileRows > 0.0 ? fileRows : screenRows);
  const std::string stepText = GetScreenSyntaxWriter().FormatNumber(span.tStep);
  const std::string spanText = GetScreenSyntaxWriter().FormatNumber(span.tFinal - span.tInitial);
  PrintMessage(fileRows > 0.0 ? "996" : "997", {rows.c_str(), spanText.c_str(), stepText.c_str()});
}

// Walks the loop values of one range and of the ranges inside it. The bounds are evaluated
// when the loop is entered, so an inner loop may use the value of an outer one. Every value
// is start + i * step (no drift from adding the step up), for as long as it has not passed
// the stop, counting down for a negative step; the bounds are converted by the loop's units
// as the generated programs convert them.
bool OdeRunWriter::RunLoopPasses(const LoopRange* range, size_t depth, const RunSpan& span, RunTotals& totals) {
  if (!range) return RunPass(span, totals);
  loopValues_.resize(depth + 1);
  size_t outer = 0;
  for (const LoopRange* r = loopRanges; r && outer < depth; r = r->next, ++outer) {
    r->variable->numericValue = loopValues_[outer];
    r->variable->numericState = kFixedForRun;
  }
  range->variable->numericValue = kNoValueMarker;
  range->variable->numericState = 0;
  double bounds[3];
  {
    NumericBindings bindings(odeStates, initialState_.data(), independent_, span.tInitial);
    const ExprNode* texts[3] = {range->start, range->stop, range->step};
    for (int i = 0; i < 3; ++i) {
      bounds[i] = EvaluateWithBindings(texts[i], bindings, true);
      if (bounds[i] == kNotANumberMarker || !std::isfinite(bounds[i])) {
        totals.constantsFailed = true;
        PrintMessage("556", {range->variable->name ? range->variable->name : ""});
        return false;
      }
    }
  }
  // A step of 0 never ends and a step away from the stop never starts: neither is run.
  const double count = CountLoopValues(bounds[0], bounds[1], bounds[2]);
  if (count < 1.0) {
    ReportLoopWithoutValues(*range, bounds[0], bounds[1], bounds[2]);
    return false;
  }
  const double factor = range->units ? GetUnitsTextConversionFactor(range->units, true) : 0.0;
  if (factor != 0.0 && factor != 1.0) {
    for (double& bound : bounds) bound *= factor;
  }
  const double start = bounds[0];
  const double step = bounds[2];
  for (double i = 0.0; i < count; i += 1.0) {
    loopValues_.resize(depth + 1);
    loopValues_[depth] = start + i * step;
    if (!RunLoopPasses(range->next, depth + 1, span, totals)) return false;
  }
  return true;
}

// Forgets every number of the previous pass except the values the run reads once (Input
// constants and quantities to be specified), so that constants depending on a loop variable
// are evaluated again.
void OdeRunWriter::ResetPassValues() {
  ForEachProgramQuantity([&](Symbol& s) {
    if ((s.codeGenClass == 3 && !IsProgramArgumentOrLoopVariable(s)) || s.codeGenClass == 11) return;
    s.numericValue = kNoValueMarker;
    s.numericState = 0;
  });
  ClearVaryingNumericValues();
  size_t i = 0;
  for (const LoopRange* r = loopRanges; r && i < loopValues_.size(); r = r->next, ++i) {
    r->variable->numericValue = loopValues_[i];
    r->variable->numericState = kFixedForRun;
  }
  std::copy(initialState_.begin(), initialState_.end(), state_.data);
}

bool OdeRunWriter::RunPass(const RunSpan& span, RunTotals& totals) {
  if (loopRanges) ResetPassValues();
  lastRow_ = {};
  t_ = span.tInitial;
  if (!bindings_) bindings_ = std::make_unique<NumericBindings>(odeStates, state_.data, independent_, t_);
  bindings_->SetValues(state_.data);
  bindings_->SetSpecialValue(t_);
  tapeUsable_ = tapeActive_ = false;
  // A constant that has no value, or one that is no finite number (log(0), 1/0), ends the
  // run before its first step, named: every derivative that uses it would fail.
  const bool evaluated = EvaluateRunInstructions(0, constantEnd, kFixedForRun, *bindings_);
  for (uint32_t i = 0; i < constantEnd; ++i) {
    const Symbol* target = instructions[i].target;
    if (!target) continue;
    if (target->numericState == kFixedForRun && std::isfinite(target->numericValue)) continue;
    totals.constantsFailed = true;
    PrintMessage("556", {target->name ? target->name : ""});
    return false;
  }
  if (!evaluated) {
    totals.constantsFailed = true;
    PrintMessage("556", {""});
    return false;
  }
  if (gTape.enabled) {
    if (!tape_) CompileTape();
    tapeUsable_ = tape_->RunPrologue();
  }
  KuttaMersonIntegrator integrator(StateCount());
  integrator.independentVariable = independent_;
  integrator.time = &t_;
  integrator.stateNames = odeStates;
  integrator.state = state_.data;
  integrator.derivativeSource = this;
  failureReason_.clear();
  integrator_ = &integrator;
  const bool ok =
      integrator.RunKuttaMersonIntegration(span.tInitial, span.tFinal, span.tStep, span.absError, span.relError, this);
  integrator_ = nullptr;
  // The quantities of the last point, as a run that stored them at every point leaves them.
  SettlePointValues(derivativeEnd);
  totals.calls += integrator.derivativeCount;
  if (ok || (span.tFinal >= span.tInitial ? t_ > span.tInitial : t_ < span.tInitial)) totals.moved = true;
  return ok;
}

bool RunOdeInProgram(const CodeWriterSetup& setup) {
  if (AreUnitsAssignmentsInForce()) return PrintMessage("738") != 0;
  // The run works in radians: angle conversion (ConvertUnits) is off while it runs.
  Settings& settings = GetSettings();
  if (settings.degrees == kOn) PrintMessage("710");
  ScopedValue<const char*> degrees(settings.degrees, settings.degrees == kOn ? kOff : settings.degrees);
  OdeRunWriter writer(setup);
  return GenerateCode(writer);
}
