#include "symbolic/numeric/newton_solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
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
  bool ResidualNorm(const double* point, std::vector<double>& out, double* norm) {
    ClearVaryingNumericValues();
    bindings_.SetValues(point);
    double sum = 0.0;
    bool ok = EvaluateMatrixWithBindings(residuals_, bindings_, out.data(), true);
    for (uint32_t i = 0; ok && i < m_; ++i) sum += out[i] * out[i];
    if (ok && !std::isfinite(sum)) ok = false;
    if (!ok) {
      PrintMessage("714");
      return false;
    }
    *norm = std::sqrt(sum);
    return true;
  }

  bool NormAtFactor(double factor, double* norm) {
    for (uint32_t j = 0; j < n_; ++j) trialPoint_[j] = x[j] + factor * step_[j];
    return ResidualNorm(trialPoint_.data(), trial_, norm);
  }

  // The Newton step at x for the residuals in current_: false after message 713, 715 or
  // (before convergence) 716.
  bool NewtonStep(bool converged) {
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
    if (largest == 0.0) {
      if (!converged) PrintMessage("716");
      return false;
    }
    return true;
  }

  double LineSearch(double startFactor, double currentNorm);
  bool ReportSolveTolerances(double absoluteTolerance, double relativeTolerance, int toleranceMode);

  DoubleVector step_;
  DoubleVector rhs_;
  NumericMatrix jacobianValues_;
  std::vector<double> saved_;
  std::vector<double> trialPoint_;
  std::vector<double> initial_;
  std::vector<double> current_;  // residuals at x
  std::vector<double> trial_;    // residuals at a trial point of the line search
  std::vector<double> jacobianCells_;  // as evaluated, row-major
};

double NewtonRaphsonSolver::LineSearch(double startFactor, double currentNorm) {
  const double a = std::fmin(startFactor, 0.5);
  double f[4] = {0.0, 0.8 * a, 1.2 * a, 2.0 * a};
  double r[4] = {currentNorm, 0.0, 0.0, 0.0};
  // The lowest point found is kept even when the bracket moves away from it.
  double bestFactor = 0.0;
  double bestNorm = currentNorm;
  auto evaluate = [&](int i) {
    if (!NormAtFactor(f[i], &r[i])) return false;
    if (r[i] < bestNorm) {
      bestNorm = r[i];
      bestFactor = f[i];
    }
    return true;
  };
  for (int i = 1; i < 4; ++i) {
    if (!evaluate(i)) return 0.0;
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
  for (int pass = 0; pass < kLineSearchPasses; ++pass) {
    int fresh = -1;
    if (r[0] >= r[1] && r[1] >= r[2] && r[2] >= r[3]) {
      if (r[0] > r[3] && f[3] != 0.0) return r[3] <= bestNorm ? f[3] : bestFactor;
      continue;  // all four equal: nothing to learn
    }
    if (r[0] >= r[1] && r[1] >= r[2] && r[2] < r[3]) {
      // A minimum inside the bracket: halve the widest gap, keeping the lowest point f2.
      const double g1 = f[1] - f[0];
      const double g2 = f[2] - f[1];
      const double g3 = f[3] - f[2];
      if (g1 >= 0.99 * g2 && g1 >= 0.99 * g3) {
        fresh = insertAt(1, 0.5 * (f[0] + f[1]));
      } else if (0.99 * g2 <= g3) {
        f[3] = 0.5 * (f[2] + f[3]);
        fresh = 3;
      } else {
        fresh = insertAt(2, 0.5 * (f[1] + f[2]));
      }
    } else {
      // The norm rises before f2: look closer to the current point.
      fresh = insertAt(1, 0.5 * (f[0] + f[1]));
    }
    if (!evaluate(fresh)) return 0.0;
  }
  if (bestFactor > 0.0) return bestFactor;
  PrintMessage("731", {FormatValue(f[3] - f[0]).c_str()});
  return 0.0;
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
  double norm = 0.0;
  bool normKnown = false;
  double savedNorm = 0.0;
  std::optional<QuietMessagesScope> quiet;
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
      if (!quiet) quiet.emplace();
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
    factor = f;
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
  if (!converged && normKnown) converged = ReportSolveTolerances(tolerance, relativeTolerance, toleranceMode);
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
