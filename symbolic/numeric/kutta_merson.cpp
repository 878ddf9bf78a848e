/*
 * Advances an n-component state with the five-stage Kutta-Merson method between equally spaced
 * output points. IntegrateKuttaMerson checks its arguments, walks output targets computed from the
 * start, and hands each interval to ControlKuttaMersonStep. That function takes adaptive steps
 * through TakeKuttaMersonStep until the target is reached. Every derivative call goes through
 * EvaluateIntegratorDerivatives, which counts it and points the shared time at the stage abscissa.
 * The owner's time and state buffers change in place, the writer is called at each output point,
 * and RunKuttaMersonIntegration turns failure codes into printed messages.
 */
#include "symbolic/numeric/kutta_merson.h"

#include <cmath>
#include <string>

#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/display/screen_syntax_writer.h"

namespace {

// For example, an output step of 0.1 gives a minimum step of 1e-8, and the last output point snaps
// to end within 1e-8.
constexpr double kMinimumStepFraction = 1e-7;  // of the output step
// A step whose largest scaled error is under this share suggests twice its length for the next
// step.
constexpr double kDoublingThreshold = 1.0 / 64.0;
// The name reported when no state symbol is found for the worst component.
constexpr char kIntegrandStateName[] = "function (integrand)";

bool IsFiniteNumber(double x) { return std::isfinite(x); }

}  // namespace

// Zero-filled so that derivatives() reads defined values before any step.
KuttaMersonIntegrator::KuttaMersonIntegrator(uint32_t n) : n_(n) {
  for (DoubleVector* v : {&k1_, &kA_, &k4_, &trial_, &fifth_}) {
    ResizeDoubleVector(*v, n);
    for (uint32_t i = 0; i < n; ++i) (*v)[i] = 0.0;
  }
}

KuttaMersonIntegrator::~KuttaMersonIntegrator() {
  for (DoubleVector* v : {&k1_, &kA_, &k4_, &trial_, &fifth_}) DestroyDoubleVector(*v);
}

KuttaMersonResult KuttaMersonIntegrator::EvaluateIntegratorDerivatives(double x, const double* y, double* derivatives) {
  // The stop request is checked before counting, so a stopped call is not counted. A missing
  // source counts as a failed evaluation.
  if (derivativeSource && derivativeSource->StopRequested()) return KuttaMersonResult::kStopped;
  ++derivativeCount;
  const double saved = *time;
  *time = x;
  bool ok = derivativeSource && derivativeSource->ComputeDerivatives(x, y, derivatives);
  *time = saved;
  // A NaN or an infinity would poison the error estimate (every comparison with NaN fails,
  // so the step would be accepted): it is a failed evaluation.
  for (uint32_t i = 0; ok && i < n_; ++i) ok = IsFiniteNumber(derivatives[i]);
  return ok ? KuttaMersonResult::kSuccess : KuttaMersonResult::kDerivativeFailed;
}

// Always evaluates k1 at (x, state) first; with a null or zero step that refresh is all it does.
// Otherwise it tries h, halving it on rejection. On acceptance it writes the fifth-stage solution
// into state, the step taken into *step and the next step into *suggestedStep.
KuttaMersonResult KuttaMersonIntegrator::TakeKuttaMersonStep(double x, double* step, double* suggestedStep,
                                                             double minimumStep, uint32_t* worstIndex) {
  KuttaMersonResult code = EvaluateIntegratorDerivatives(x, state, k1_.data);
  if (code != KuttaMersonResult::kSuccess || !step || *step == 0.0) return code;
  double* const y = state;
  double h = *step;
  for (;;) {
    // Ends with kStepTooSmall once a tenth of the step is lost in rounding against x.
    if (x + 0.1 * h == x) {
      code = KuttaMersonResult::kStepTooSmall;
      break;
    }
    // The stages sit at x + h/3 (twice), x + h/2 and x + h. trial_ ends as y + h/2 (k1 - 3 k3 + 4
    // k4), and fifth_ as y + h/6 (k1 + 4 k4 + k5).
    const double h3 = h / 3.0;
    for (uint32_t i = 0; i < n_; ++i) trial_[i] = y[i] + h3 * k1_[i];
    if ((code = EvaluateIntegratorDerivatives(x + h3, trial_.data, kA_.data)) != KuttaMersonResult::kSuccess) break;
    for (uint32_t i = 0; i < n_; ++i) trial_[i] = y[i] + (h / 6.0) * (k1_[i] + kA_[i]);
    if ((code = EvaluateIntegratorDerivatives(x + h3, trial_.data, kA_.data)) != KuttaMersonResult::kSuccess) break;
    for (uint32_t i = 0; i < n_; ++i) trial_[i] = y[i] + (h / 8.0) * (k1_[i] + 3.0 * kA_[i]);
    if ((code = EvaluateIntegratorDerivatives(x + h / 2.0, trial_.data, k4_.data)) != KuttaMersonResult::kSuccess) break;
    for (uint32_t i = 0; i < n_; ++i) trial_[i] = y[i] + (h / 2.0) * (k1_[i] - 3.0 * kA_[i] + 4.0 * k4_[i]);
    // kA_ now receives the fifth stage; the third stage's last use was on the line above.
    if ((code = EvaluateIntegratorDerivatives(x + h, trial_.data, kA_.data)) != KuttaMersonResult::kSuccess) break;
    for (uint32_t i = 0; i < n_; ++i) fifth_[i] = y[i] + (h / 6.0) * (k1_[i] + 4.0 * k4_[i] + kA_[i]);

    // Starting at -1 makes component 0 the worst even when every error is 0. With no components,
    // largest stays 0 and the step is accepted.
    double largest = n_ ? -1.0 : 0.0;
    uint32_t worst = 0;
    for (uint32_t i = 0; i < n_; ++i) {
      const double scale = std::fmax(relativeTolerance * std::fabs(fifth_[i]), absoluteTolerance);
      // A fifth of the gap between the two solutions, over the larger of relative tolerance times
      // |fifth| and the absolute tolerance. For example, a gap of 5e-6 against a scale of 1e-6
      // gives e = 1, which is rejected.
      double e = 0.2 * std::fabs(fifth_[i] - trial_[i]) / scale;
      if (!(e < INFINITY)) e = INFINITY;  // an overflowing stage counts as too large an error
      if (e > largest) {
        largest = e;
        worst = i;
      }
    }
    // Reported for every attempt, including rejected ones.
    if (worstIndex) *worstIndex = worst;
    if (largest >= 1.0) {
      // Halving is refused when half the step would be no larger than the minimum, so every step
      // tried stays above minimumStep in size.
      if (std::fabs(minimumStep) >= std::fabs(h / 2.0)) {
        code = KuttaMersonResult::kStepBelowMinimum;
        break;
      }
      h /= 2.0;
      continue;
    }
    // Only an accepted step writes the state.
    for (uint32_t i = 0; i < n_; ++i) y[i] = fifth_[i];
    *step = h;
    *suggestedStep = largest >= kDoublingThreshold ? h : 2.0 * h;
    return KuttaMersonResult::kSuccess;
  }
  // The step was not taken: the state is still the one at x, so the derivatives (and whatever
  // the source stores while computing them) are refreshed there, never at x plus the
  // rejected step.
  EvaluateIntegratorDerivatives(x, state, k1_.data);
  return code;
}

// Covers interval from *x in accepted steps, starting from *step and leaving in *step the
// suggestion for the next interval. A zero interval only refreshes the derivatives at *x.
KuttaMersonResult KuttaMersonIntegrator::ControlKuttaMersonStep(double* x, double interval, double* step,
                                                                double minimumStep, uint32_t* worstIndex) {
  if (interval == 0.0) return TakeKuttaMersonStep(*x, nullptr, nullptr, minimumStep, worstIndex);
  double progress = 0.0;
  double s = *step;
  // An interval a rounding shorter than the step is taken in one step of exactly its length.
  if (std::fabs(1.1 * s) > std::fabs(interval)) s = interval;
  for (;;) {
    const double given = s;
    double suggested = s;
    const KuttaMersonResult code = TakeKuttaMersonStep(*x, &s, &suggested, minimumStep, worstIndex);
    if (code != KuttaMersonResult::kSuccess) return code;
    *x += s;
    progress += s;
    // Done once progress is within minimumStep of the interval. For example, interval 0.1,
    // minimumStep 1e-8 and progress 0.1 - 5e-9 count as finished.
    const bool finished = std::fabs(minimumStep + progress) > std::fabs(interval);
    const bool reduced = s != given;
    // A step shortened only to land on the output point does not shrink the caller's step.
    if (!finished || reduced || std::fabs(*step) < std::fabs(suggested)) {
      // The suggestion is clipped to the interval's length.
      s = std::fabs(suggested) > std::fabs(interval) ? interval : suggested;
      *step = s;
    }
    if (finished) break;
    // A next step that would end within a tenth of its length of the target is stretched or cut to
    // land exactly on it.
    if (std::fabs(1.1 * s + progress) > std::fabs(interval)) s = interval - progress;
  }
  // Refreshes the derivatives at the output point so that derivatives() matches the state the
  // writer sees.
  return TakeKuttaMersonStep(*x, nullptr, nullptr, minimumStep, worstIndex);
}

// Records the tolerances in the public fields, sets *time to start and resets the row counters,
// then visits output points k = 0, 1, and so on. Point 0 only evaluates the derivatives at start
// and writes that point.
KuttaMersonResult KuttaMersonIntegrator::IntegrateKuttaMerson(double start, double end, double outputStep,
                                                              double absTolerance, double relTolerance,
                                                              IntegratorOutputWriter* output, uint32_t* worstIndex) {
  uint32_t worst = 0;
  if (worstIndex) *worstIndex = 0;
  // end equal to start counts as forward, so outputStep must then be positive.
  const double direction = end >= start ? 1.0 : -1.0;
  // A zero step, or one pointing away from the end, would never reach it.
  const bool valid = IsFiniteNumber(start) && IsFiniteNumber(end) && IsFiniteNumber(outputStep) &&
                     IsFiniteNumber(absTolerance) && IsFiniteNumber(relTolerance) && absTolerance > 0.0 &&
                     relTolerance >= 0.0 && outputStep != 0.0 && (outputStep > 0.0) == (direction > 0.0) &&
                     time && (state || n_ == 0);
  if (!valid) return KuttaMersonResult::kInvalidArguments;
  absoluteTolerance = absTolerance;
  relativeTolerance = relTolerance;
  const double minimumStep = kMinimumStepFraction * outputStep;
  const double endTest = end - minimumStep;
  *time = start;
  double h = outputStep;
  counters_ = {};
  KuttaMersonResult code = KuttaMersonResult::kSuccess;
  for (uint64_t k = 0;; ++k) {
    double target = start;
    double interval = 0.0;
    if (k > 0) {
      // Output points are computed from the start, not accumulated, so they do not drift; the
      // one within the smallest step of the end (or past it) is the end itself.
      target = start + static_cast<double>(k) * outputStep;
      const bool last = direction * (target - endTest) >= 0.0;
      if (last) target = end;
      interval = target - *time;
      if (!last) {
        // Away from the end, a step within 1% of the output step is restored to the whole output
        // step.
        if (std::fabs(h) >= 0.99 * std::fabs(outputStep)) h = outputStep;
      } else if (std::fabs(interval) < direction * h) {
        h = interval;
      }
      // A zero interval means the target equals the time already reached, so no progress is
      // possible.
      if (interval == 0.0) code = KuttaMersonResult::kStepTooSmall;
    }
    if (code == KuttaMersonResult::kSuccess) code = ControlKuttaMersonStep(time, interval, &h, minimumStep, &worst);
    // The time is set to the computed target rather than left at the rounded sum of the steps.
    if (code == KuttaMersonResult::kSuccess) *time = target;
    const bool finished = direction * (*time - endTest) > 0.0;
    if (output) {
      // Zeroed counters make the writer write the last point and a failed point.
      if (finished || code != KuttaMersonResult::kSuccess) counters_ = {};
      const bool withoutError = code == KuttaMersonResult::kSuccess;
      // An output failure replaces only a success; an earlier failure code is kept.
      if (!output->WriteIntegratorOutput(*time, withoutError, counters_) && withoutError) {
        code = KuttaMersonResult::kOutputFailed;
      }
    }
    if (code != KuttaMersonResult::kSuccess || finished) break;
  }
  if (worstIndex) *worstIndex = worst;
  return code;
}

// Invalid arguments print 722 without a point. Every other failure names the independent variable
// (t when none is set) and the time reached, and the two step failures also name the worst state
// symbol.
bool KuttaMersonIntegrator::RunKuttaMersonIntegration(double start, double end, double outputStep,
                                                      double absTolerance, double relTolerance,
                                                      IntegratorOutputWriter* output) {
  uint32_t worst = 0;
  const KuttaMersonResult code =
      IntegrateKuttaMerson(start, end, outputStep, absTolerance, relTolerance, output, &worst);
  if (code == KuttaMersonResult::kSuccess) return true;
  if (code == KuttaMersonResult::kInvalidArguments) {
    PrintMessage("722");
    return false;
  }
  const std::string name = independentVariable ? GetSymbolName(*independentVariable) : std::string("t");
  const std::string value = GetScreenSyntaxWriter().FormatNumber(*time);
  std::string worstName = kIntegrandStateName;
  // Falls back to kIntegrandStateName when there is no state matrix, the index lies beyond it, or
  // the cell has no symbol.
  if (stateNames && worst < CountMatrixCells(*stateNames)) {
    if (const Symbol* s = GetMatrixCellSymbol(*stateNames, worst)) worstName = GetSymbolName(*s);
  }
  switch (code) {
    case KuttaMersonResult::kOutputFailed:
      // A writer that has already explained its own failure suppresses message 723.
      if (!output || !output->ReportedOutputFailure()) PrintMessage("723", {name.c_str(), value.c_str()});
      break;
    case KuttaMersonResult::kDerivativeFailed:
      PrintMessage("734", {name.c_str(), value.c_str()});
      break;
    case KuttaMersonResult::kStopped:
      PrintMessage("995", {name.c_str(), value.c_str()});
      break;
    case KuttaMersonResult::kStepBelowMinimum:
      PrintMessage("735", {name.c_str(), value.c_str(), worstName.c_str()});
      break;
    // kStepTooSmall, and any other code, ends up here.
    default:
      PrintMessage("736", {name.c_str(), value.c_str(), worstName.c_str()});
      break;
  }
  return false;
}
