#include "symbolic/numeric/newton_solver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/input/input_values.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/sleep.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "interpreter/symbols/symbol_resets.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/numeric/numeric_evaluation.h"
#include "symbolic/numeric/numeric_matrix.h"

namespace {

constexpr char kDefaultAbsoluteTolerance[] = "1.0E-09";
constexpr uint32_t kIterationCap = 100;
constexpr int kLineSearchPasses = 20;
constexpr double kRefinementStop = 1e-7;  // of the tolerance
// A trial point whose residual has no number (an overflow, a point outside a function's
// domain) halves the step, up to this many times: enough to bring a step of 1E300 down to a
// change below the last digit of any value.
constexpr int kMostStepHalvings = 2100;
constexpr int kMostBisections = 60;
constexpr int kMostApproachingPasses = 2100;
// A small residual alone is no root (1/x is small far out, x*exp(-x) too): the Newton step
// at the last point must be small against the values as well. It may be a little larger
// when the steps still shrink steadily, as they do towards a multiple root, and the distance
// left (the step over one less the ratio of the last two) is small.
constexpr double kStepTolerance = 1e-6;
constexpr double kSteadyRatio = 0.9;
constexpr double kDistanceTolerance = 1e-4;

std::string FormatValue(double x) { return GetScreenSyntaxWriter().FormatNumber(x); }

class NewtonRaphsonSolver {
 public:
  NewtonRaphsonSolver(const Symbol& jacobian, const Symbol& residuals, const Symbol& variables)
      : jacobian_(jacobian),
        residuals_(residuals),
        n_(static_cast<uint32_t>(CountMatrixCells(variables))),
        m_(static_cast<uint32_t>(CountMatrixCells(residuals))),
        bindings_(&variables, nullptr, nullptr, 0.0),
        x(n_),
        saved_(n_),
        guess_(n_),
        stepPoint_(n_),
        trialPoint_(n_),
        initial_(m_),
        current_(m_),
        trial_(m_),
        jacobianCells_(static_cast<size_t>(m_) * n_) {}
  ~NewtonRaphsonSolver() {
    DestroyNumericMatrix(jacobianValues_);
    DestroyDoubleVector(step_);
    DestroyDoubleVector(rhs_);
  }
  NewtonRaphsonSolver(const NewtonRaphsonSolver&) = delete;
  NewtonRaphsonSolver& operator=(const NewtonRaphsonSolver&) = delete;

  void KeepGuesses() { guess_ = x; }

  // Whether the iteration converged to the absolute tolerance (or was accepted by the
  // tolerance check).
  bool NewtonRaphsonIterate(double absoluteTolerance, double relativeTolerance, bool report, int toleranceMode,
                            bool linear);

 private:
  const Symbol& jacobian_;
  const Symbol& residuals_;
  uint32_t n_;
  uint32_t m_;
  NumericBindings bindings_;

 public:
  std::vector<double> x;  // the current values of the solution variables

 private:
  // The residuals at the point into out and their norm; false (message 714) when a residual
  // has no number.
  bool ResidualNorm(const double* point, std::vector<double>& out, double* norm, bool reportFailure = true) {
    ClearVaryingNumericValues();
    bindings_.SetValues(point);
    double sum = 0.0;
    double largest = 0.0;
    bool ok = EvaluateMatrixWithBindings(residuals_, bindings_, out.data(), true);
    for (uint32_t i = 0; ok && i < m_; ++i) {
      ok = std::isfinite(out[i]);
      sum += out[i] * out[i];
      largest = std::fmax(largest, std::fabs(out[i]));
    }
    if (ok && !std::isfinite(sum)) {
      // Residuals of 1e300 are numbers though their squares are not: scale by the largest.
      sum = 0.0;
      for (uint32_t i = 0; i < m_; ++i) sum += (out[i] / largest) * (out[i] / largest);
      *norm = largest * std::sqrt(sum);
      ok = std::isfinite(*norm);
      if (ok) return true;
    }
    if (!ok) {
      if (reportFailure) PrintMessage("714");
      return false;
    }
    *norm = std::sqrt(sum);
    return true;
  }

  // A trial point of the line search; a residual without a number there is no failure of
  // the iteration, only a point to keep away from.
  bool NormAtFactor(double factor, double* norm) {
    for (uint32_t j = 0; j < n_; ++j) trialPoint_[j] = x[j] + factor * step_[j];
    return ResidualNorm(trialPoint_.data(), trial_, norm, false);
  }

  // The size of the Newton step against the values it changes (and the guesses they came
  // from, so that a root at 0 is reached by steps small against the guess).
  double RelativeStepSize() const {
    double size = 0.0;
    for (uint32_t j = 0; j < n_; ++j) {
      const double scale = std::fmax(std::fmax(std::fabs(x[j]), std::fabs(guess_[j])), DBL_MIN);
      size = std::fmax(size, std::fabs(step_[j]) / scale);
    }
    return size;
  }

  // The Newton step at x for the residuals in current_: false after message 713, 715 or
  // (before convergence) 716.
  bool NewtonStep(bool converged) {
    zeroStep_ = false;
    ClearVaryingNumericValues();
    bindings_.SetValues(x.data());
    if (!EvaluateMatrixWithBindings(jacobian_, bindings_, jacobianCells_.data(), true)) {
      PrintMessage("713");
      return false;
    }
    // The row pointers may still be exchanged from the last solve: cells go in by them.
    ResizeNumericMatrix(jacobianValues_, m_, n_);
    for (uint32_t i = 0; i < m_; ++i) {
      for (uint32_t j = 0; j < n_; ++j) {
        const double v = jacobianCells_[static_cast<size_t>(i) * n_ + j];
        if (!std::isfinite(v)) {
          PrintMessage("713");
          return false;
        }
        jacobianValues_.At(i, j) = v;
      }
    }
    // The Newton step solves J s = -e; with row pivoting and row scaling.
    EnsureDoubleVectorSize(rhs_, m_);
    for (uint32_t i = 0; i < m_; ++i) rhs_[i] = -current_[i];
    if (SolveNumericMatrixLeastSquares(jacobianValues_, step_, rhs_, 0.0, 0.0, 1, 1) < n_) {
      PrintMessage("715");
      return false;
    }
    double largest = 0.0;
    for (uint32_t j = 0; j < n_; ++j) largest = std::fmax(largest, std::fabs(step_[j]));
    if (!std::isfinite(largest)) {
      PrintMessage("715");
      return false;
    }
    zeroStep_ = largest == 0.0;
    if (largest == 0.0) {
      if (!converged) PrintMessage("716");
      return false;
    }
    previousStepSize_ = stepSize_;
    stepSize_ = RelativeStepSize();
    stepPoint_ = x;
    return true;
  }

  // The factor of the step that reduces the residual norm, or 0 (noStepFound_ then tells
  // whether no reducing factor was found, with the bracket in lastBracket_, rather than no
  // residual near x, message 714).
  double LineSearch(double startFactor, double currentNorm);
  double lastBracket_ = 0.0;
  bool noStepFound_ = false;
  bool shortened_ = false;  // the step was shortened to points with a residual
  bool extended_ = false;   // the search went on past its usual passes
  bool StepsHaveBecomeSmall(double norm, double* lastSize);
  bool ReportSolveTolerances(double absoluteTolerance, double relativeTolerance, int toleranceMode);

  DoubleVector step_;
  DoubleVector rhs_;
  NumericMatrix jacobianValues_;
  std::vector<double> saved_;
  std::vector<double> guess_;
  std::vector<double> stepPoint_;  // where the last Newton step was found
  double stepSize_ = -1.0;         // its relative size (below 0: none found yet)
  double previousStepSize_ = -1.0;
  bool zeroStep_ = false;  // the last Newton step found was zero
  std::vector<double> trialPoint_;
  std::vector<double> initial_;
  std::vector<double> current_;  // residuals at x
  std::vector<double> trial_;    // residuals at a trial point of the line search
  std::vector<double> jacobianCells_;  // as evaluated, row-major
};

double NewtonRaphsonSolver::LineSearch(double startFactor, double currentNorm) {
  noStepFound_ = false;
  shortened_ = false;
  extended_ = false;
  double a = std::fmin(startFactor, 0.5);
  double f[4] = {0.0, 0.8 * a, 1.2 * a, 2.0 * a};
  double r[4] = {currentNorm, 0.0, 0.0, 0.0};
  // The lowest point found is kept even when the bracket moves away from it.
  double bestFactor = 0.0;
  double bestNorm = currentNorm;
  // A point without a residual norm counts as an infinitely high one.
  auto evaluate = [&](int i) {
    if (!NormAtFactor(f[i], &r[i])) {
      r[i] = HUGE_VAL;
      return false;
    }
    if (r[i] < bestNorm) {
      bestNorm = r[i];
      bestFactor = f[i];
    }
    return true;
  };
  // The first bracket is shortened until its first point has a residual; its later points
  // are then drawn back towards the one before until they have one too, so that the bracket
  // reaches as far as the residual has numbers.
  for (int halvings = 0; !evaluate(1); ++halvings) {
    if (halvings == kMostStepHalvings) {
      PrintMessage("714");
      return 0.0;
    }
    a *= 0.5;
    shortened_ = true;
    f[1] = 0.8 * a;
    f[2] = 1.2 * a;
    f[3] = 2.0 * a;
  }
  for (int i = 2; i < 4; ++i) {
    if (f[i] < f[i - 1]) f[i] = f[i - 1];
    for (int tries = 0; !evaluate(i) && tries < kMostBisections; ++tries) f[i] = 0.5 * (f[i - 1] + f[i]);
  }
  // Puts a new factor at position i, moving the later points up and dropping the last.
  auto insertAt = [&](int i, double factor) {
    for (int j = 3; j > i; --j) {
      f[j] = f[j - 1];
      r[j] = r[j - 1];
    }
    f[i] = factor;
    return i;
  };
  bool approaching = false;  // the last pass drew the bracket in towards x
  for (int pass = 0;; ++pass) {
    // A Newton step is a descent direction, so a short enough factor reduces the norm: while
    // none has and the bracket still closes in on x, the search goes on (a step of 1E19 from
    // a guess of 1 for x^3 - 1E20 needs some forty halvings).
    if (pass >= kLineSearchPasses && !(bestFactor == 0.0 && approaching && pass < kMostApproachingPasses)) break;
    if (pass >= kLineSearchPasses) extended_ = true;
    approaching = false;
    int fresh = -1;
    if (r[0] >= r[1] && r[1] >= r[2] && r[2] >= r[3]) {
      if (r[0] > r[3] && f[3] != 0.0) return r[3] <= bestNorm ? f[3] : bestFactor;
      if (!shortened_) continue;  // all four equal: nothing to learn
      // Flat throughout a bracket cut short: move it on towards where the numbers ended.
      const double stride = f[3] - f[2];
      f[1] = f[2];
      r[1] = r[2];
      f[2] = f[3];
      r[2] = r[3];
      f[3] += stride;
      fresh = 3;
    } else if (r[0] >= r[1] && r[1] >= r[2] && r[2] < r[3]) {
      // A minimum inside the bracket: halve the widest gap, keeping the lowest point f2.
      const double g1 = f[1] - f[0];
      const double g2 = f[2] - f[1];
      const double g3 = f[3] - f[2];
      if (shortened_ && r[2] == r[0]) {
        // Flat to f2 in a bracket cut short of points without residuals (a residual whose
        // change is below its last digit until the step is long): lower ground lies beyond.
        f[3] = 0.5 * (f[2] + f[3]);
        fresh = 3;
      } else if (g1 >= 0.99 * g2 && g1 >= 0.99 * g3) {
        fresh = insertAt(1, 0.5 * (f[0] + f[1]));
      } else if (0.99 * g2 <= g3) {
        f[3] = 0.5 * (f[2] + f[3]);
        fresh = 3;
      } else {
        fresh = insertAt(2, 0.5 * (f[1] + f[2]));
      }
    } else if (shortened_ && r[1] == r[0] && r[2] > r[1]) {
      // Flat to f1 and then rising, likewise.
      fresh = insertAt(2, 0.5 * (f[1] + f[2]));
    } else {
      // The norm rises before f2: look closer to the current point.
      fresh = insertAt(1, 0.5 * (f[0] + f[1]));
      approaching = true;
    }
    evaluate(fresh);
  }
  if (bestFactor > 0.0) return bestFactor;
  // Said by the caller: at a root whose residual is down to its rounding no step can reduce
  // it further, and that is no fault.
  lastBracket_ = f[3] - f[0];
  noStepFound_ = true;
  return 0.0;
}

// Whether the Newton steps have become small at the last point (see kStepTolerance); the
// step there is found quietly when the iteration stopped before finding it.
bool NewtonRaphsonSolver::StepsHaveBecomeSmall(double norm, double* lastSize) {
  *lastSize = 0.0;
  if (norm == 0.0) return true;
  double size = stepSize_;
  double before = previousStepSize_;
  if (stepSize_ < 0.0 || stepPoint_ != x) {
    const QuietMessagesScope quiet;
    double here = 0.0;
    if (ResidualNorm(x.data(), current_, &here) && NewtonStep(true)) {
      size = stepSize_;
      before = previousStepSize_;
    } else if (zeroStep_) {
      return true;  // nothing is left to move
    }
  }
  if (size < 0.0) return false;
  *lastSize = size;
  if (size <= kStepTolerance) return true;
  if (!(before > 0.0)) return false;
  const double ratio = size / before;
  return ratio <= kSteadyRatio && size / (1.0 - ratio) <= kDistanceTolerance;
}

bool NewtonRaphsonSolver::ReportSolveTolerances(double absoluteTolerance, double relativeTolerance,
                                                int toleranceMode) {
  bool anyAbove = false;
  for (uint32_t i = 0; i < m_; ++i) {
    const double e = std::fabs(current_[i]);
    if (e <= absoluteTolerance) continue;
    anyAbove = true;
    if (!(e < relativeTolerance * std::fabs(initial_[i]))) return false;
  }
  if (!anyAbove) return true;
  PrintMessage("869", {"Solve", "absError", FormatValue(absoluteTolerance).c_str(), "relError",
                       FormatValue(relativeTolerance).c_str()});
  for (uint32_t i = 0; i < m_; ++i) {
    const double e = std::fabs(current_[i]);
    if (e <= absoluteTolerance) continue;
    const std::string number = std::to_string(i + 1);
    PrintMessage("870", {number.c_str(), FormatValue(current_[i]).c_str(),
                         FormatValue(current_[i] / initial_[i]).c_str()});
  }
  SleepMilliseconds(2300);
  if (toleranceMode == kAcceptWithinRelativeTolerance) return true;
  PrintMessage("871");
  for (double v : x) PutConsoleText(FormatValue(v) + "   ");
  PrintMessage("872");
  if (!AskYesNo()) return false;
  PrintMessage("873", {"Solve", "relError"});
  return true;
}

bool NewtonRaphsonSolver::NewtonRaphsonIterate(double tolerance, double relativeTolerance, bool report,
                                               int toleranceMode, bool linear) {
  double factor = linear ? 1.0 : 0.1;
  uint32_t cap = kIterationCap;
  uint32_t k = 0;
  double previous = 0.0;        // P
  double beforePrevious = 0.0;  // Q
  bool converged = false;
  bool refining = false;  // a refinement step has been taken
  bool failed = false;
  bool capReached = false;
  bool lineSearchFailed = false;
  double norm = 0.0;
  bool normKnown = false;
  double savedNorm = 0.0;
  std::unique_ptr<QuietMessagesScope> quiet;  // from the first refinement step on
  auto restoreSaved = [&] {
    x = saved_;
    norm = savedNorm;
  };
  for (;;) {
    normKnown = ResidualNorm(x.data(), current_, &norm);
    if (!normKnown) {
      failed = true;
      break;
    }
    if (k == 0) initial_ = current_;
    if (!converged && norm < tolerance) converged = true;
    if (converged) {
      if (refining && !(norm < 0.5 * previous)) {
        if (!(norm < 0.99 * previous)) restoreSaved();
        break;
      }
      if (norm <= kRefinementStop * tolerance) break;
      if (!quiet) quiet = std::make_unique<QuietMessagesScope>();
      saved_ = x;
      savedNorm = norm;
      refining = true;
      ++cap;
    }
    if (!NewtonStep(converged)) {
      failed = true;
      break;
    }
    const double f = LineSearch(factor, norm);
    if (f == 0.0) {
      failed = true;
      lineSearchFailed = !converged && noStepFound_;
      break;
    }
    for (uint32_t j = 0; j < n_; ++j) x[j] += f * step_[j];
    if (f > factor && previous != 0.0 && beforePrevious != 0.0 &&
        std::fabs(previous - norm) < 0.5 * std::fabs(beforePrevious - previous)) {
      ++cap;  // a slow approach gets one more iteration
    }
    ++k;
    beforePrevious = previous;
    previous = norm;
    // A factor cut far down (to keep clear of points without residuals, or by a long search)
    // says nothing of the next step, which starts afresh.
    factor = shortened_ || extended_ ? (linear ? 1.0 : 0.1) : f;
    if (k >= cap) {
      capReached = !converged;
      break;
    }
  }
  if (failed && refining) {
    restoreSaved();
    normKnown = true;
  }
  quiet.reset();
  // A small residual alone is no root, nor is a point no step improves on: only where the
  // steps have become small is the point taken, by the tolerance or by the check against
  // the first residuals.
  double lastStep = 0.0;
  const bool stepsSmall = normKnown && StepsHaveBecomeSmall(norm, &lastStep);
  if (converged && !stepsSmall) {
    converged = false;
    PrintMessage("557", {FormatValue(lastStep).c_str()});
  } else if (lineSearchFailed && !stepsSmall) {
    PrintMessage("731", {FormatValue(lastBracket_).c_str()});
  } else if (!converged && normKnown && stepsSmall) {
    converged = ReportSolveTolerances(tolerance, relativeTolerance, toleranceMode);
    if (!converged && lineSearchFailed) PrintMessage("731", {FormatValue(lastBracket_).c_str()});
  }
  if (converged) {
    if (report) {
      NumericEvaluationState& state = GetNumericEvaluationState();
      if (!linear && !state.newtonNoteShown) {
        state.newtonNoteShown = true;
        PrintMessage("550");
      }
      PrintMessage("551", {std::to_string(k + 1).c_str(), FormatValue(norm).c_str()});
    }
    return true;
  }
  PrintMessage("552", {FormatValue(tolerance).c_str()});
  if (capReached) PrintMessage("553", {std::to_string(cap).c_str()});
  if (normKnown) {
    PrintMessage("554", {FormatValue(norm).c_str()});
    uint32_t worst = 0;
    for (uint32_t i = 1; i < m_; ++i) {
      if (std::fabs(current_[i]) > std::fabs(current_[worst])) worst = i;
    }
    if (m_ > 0) {
      PrintMessage("555", {std::to_string(worst + 1).c_str(), FormatValue(std::fabs(current_[worst])).c_str()});
    }
  }
  PrintLiteralMessage("\n");
  return false;
}

// No Jacobian cell depends on the solution variables (the classes are those of the run).
bool IsLinearSystem(const Symbol& jacobian, const Symbol& variables) {
  if (jacobian.rows != jacobian.cols) return false;
  const uint64_t cells = CountMatrixCells(jacobian);
  for (uint64_t i = 0; i < cells; ++i) {
    const ExprNode* cell = jacobian.value.cells[i];
    if (cell && ClassifyDependency(cell, &variables, nullptr) != 1) return false;
  }
  return true;
}

}  // namespace

void ListUnknownValues(const Symbol& variables, const double* values, const Symbol* unitFactors,
                       const char* const* unitTexts) {
  PrintMessage("755");
  const uint64_t n = CountMatrixCells(variables);
  for (uint64_t i = 0; i < n; ++i) {
    const Symbol* s = GetMatrixCellSymbol(variables, i);
    double factor = 1.0;
    if (unitFactors && i < CountMatrixCells(*unitFactors)) {
      const ExprNode* f = unitFactors->value.cells[i];
      if (f && IsNumberExpression(f) && f->Number() != 0.0) factor = f->Number();
    }
    const std::string name = s ? GetSymbolName(*s) : std::string();
    // The iteration works in the unit system; the value is shown in the units typed.
    const std::string value = FormatValue(values[i] / factor);
    const char* units = unitTexts && unitTexts[i] ? unitTexts[i] : " ";
    char line[256];
    const int length = std::snprintf(line, sizeof line, "\n%-24s = %-22s %s", name.c_str(), value.c_str(), units);
    if (length < 0) continue;
    if (static_cast<size_t>(length) < sizeof line) {
      PutConsoleText(line);
    } else {
      PutConsoleText("\n" + name + " = " + value + " " + units);
    }
  }
  PrintMessage("712");
}

Symbol* SolveNonlinearNumerically(const Symbol& jacobian, const Symbol& residuals, const Symbol& variables,
                                  const Symbol& initialGuesses, const Symbol* unitFactors,
                                  const char* const* unitTexts, bool report, int toleranceMode,
                                  double relativeTolerance) {
  NumericRunScope run;
  if (run.outermost()) ResetVariableValues(VariableValueReset::kClearUnfixedValues);
  const uint32_t n = static_cast<uint32_t>(CountMatrixCells(variables));
  if (!ClassifyMatrixDependency(jacobian, &variables) || !ClassifyMatrixDependency(residuals, &variables) ||
      CountMatrixCells(jacobian) != CountMatrixCells(residuals) * n || CountMatrixCells(initialGuesses) != n) {
    PrintMessage("711");
    return nullptr;
  }
  Settings& settings = GetSettings();
  if (settings.degrees == kOn) PrintMessage("710");
  ScopedValue<const char*> degreesOff(settings.degrees, kOff);

  NewtonRaphsonSolver solver(jacobian, residuals, variables);
  if (!EvaluateMatrixNumerically(initialGuesses, nullptr, nullptr, nullptr, 0.0, solver.x.data(), true, true)) {
    return nullptr;
  }
  solver.KeepGuesses();
  double absoluteTolerance = GetInputNumericValue(GetBuiltinSymbols().absError, nullptr, kDefaultAbsoluteTolerance,
                                                  InputTextMode::kDefault, nullptr, nullptr, true, false);
  if (!(absoluteTolerance >= 0.0 && absoluteTolerance < 1e300)) absoluteTolerance = 1e-9;
  const bool linear = IsLinearSystem(jacobian, variables);
  const bool converged = solver.NewtonRaphsonIterate(absoluteTolerance, relativeTolerance, report, toleranceMode,
                                                     linear);
  if (run.outermost()) {
    ResetVariableValues(VariableValueReset::kClearNumericValues);
    ResetVariableValues(VariableValueReset::kClearRunState);
  }
  if (!converged) {
    ListUnknownValues(variables, solver.x.data(), unitFactors, unitTexts);
    return nullptr;
  }
  Symbol* result = NewMatrix(n, 1);
  for (uint32_t i = 0; i < n; ++i) result->value.cells[i] = MakeNumberNode(solver.x[i]);
  return result;
}
