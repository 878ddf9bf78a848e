#pragma once
// The variable-step Kutta-Merson integrator: five stages of fourth order with the built-in
// error estimate, step halving and doubling under absolute and relative tolerances, and the
// solution delivered at equally spaced output points. Its two callers are the in-program ODE
// run (the run writer supplies the derivatives of the equations of motion) and numeric
// integration of an expression (the state is the running integral, the derivative the
// integrand).
#include <cstdint>

#include "symbolic/numeric/numeric_matrix.h"

struct Symbol;

// Result codes of an integration.
enum class KuttaMersonResult : uint8_t {
  kSuccess = 0,
  kInvalidArguments = 1,
  kOutputFailed = 2,
  kDerivativeFailed = 3,
  kStepBelowMinimum = 4,  // error control needs a step below 1e-7 of the output step
  kStepTooSmall = 5,      // the step no longer changes the independent variable
  kStopped = 6,           // the derivative source asked to stop (an interrupt from the user)
};

// Supplies the derivatives of the state: the integrand record of a numeric integration or
// the run writer of an ODE run.
class IntegratorDerivativeSource {
 public:
  virtual ~IntegratorDerivativeSource() = default;
  // derivatives[i] = dy_i/dx at (x, state), n values. False when they cannot be evaluated.
  // While it runs, the integrator's time holds x.
  virtual bool ComputeDerivatives(double x, const double* state, double* derivatives) = 0;
  // True when the integration is to stop where it is, before the next evaluation.
  virtual bool StopRequested() const { return false; }
};

// The row counters handed to the output writer: it decides from them when a row is due
// (counting down from its print interval). The integrator sets both to 0 at the first point,
// before the last output and after a failure, so that those points are always written.
struct IntegratorRowCounters {
  int32_t screen = 0;
  int32_t file = 0;
};

class IntegratorOutputWriter {
 public:
  virtual ~IntegratorOutputWriter() = default;
  // Called at the initial point and after each output interval with the current value of the
  // independent variable (the state is the integrator's state) and whether the run is still
  // without error. False when the output fails.
  virtual bool WriteIntegratorOutput(double x, bool withoutError, IntegratorRowCounters& counters) = 0;
  // True when the writer has itself said why its output failed and where its rows end, so
  // that the integrator's own report (the point it had reached) would only contradict it.
  virtual bool ReportedOutputFailure() const { return false; }
};

class KuttaMersonIntegrator {
 public:
  // n state components; the five work vectors are sized here, once per integration.
  explicit KuttaMersonIntegrator(uint32_t n);
  ~KuttaMersonIntegrator();
  KuttaMersonIntegrator(const KuttaMersonIntegrator&) = delete;
  KuttaMersonIntegrator& operator=(const KuttaMersonIntegrator&) = delete;

  // Set by the owner before integrating.
  const Symbol* independentVariable = nullptr;  // named in messages
  double* time = nullptr;                       // advanced in place
  const Symbol* stateNames = nullptr;           // matrix of the state Symbols, or null
  double* state = nullptr;                      // n values, the last accepted state
  IntegratorDerivativeSource* derivativeSource = nullptr;
  double absoluteTolerance = 0.0;
  double relativeTolerance = 0.0;
  uint32_t derivativeCount = 0;  // derivative evaluations so far (for the caller's summary)

  // Integrates from start to end with output points every outputStep; on failure prints
  // message 722, 723, 734, 735 or 736 (995 when the source asked to stop) and returns false. On success the time holds end; on
  // failure the time and the state hold the last accepted point.
  bool RunKuttaMersonIntegration(double start, double end, double outputStep, double absoluteTolerance,
                                 double relativeTolerance, IntegratorOutputWriter* output);
  // The same without messages; worstIndex (may be null) receives the state component with
  // the largest error in the last step.
  KuttaMersonResult IntegrateKuttaMerson(double start, double end, double outputStep, double absoluteTolerance,
                                         double relativeTolerance, IntegratorOutputWriter* output,
                                         uint32_t* worstIndex);
  // One counted derivative evaluation at (x, y): the time holds x while the source runs and
  // is restored afterwards. A source that fails or gives a non-finite value is a failure.
  KuttaMersonResult EvaluateIntegratorDerivatives(double x, const double* y, double* derivatives);

  uint32_t size() const { return n_; }
  // The derivatives at the last point where they were refreshed (an output point, or the
  // last accepted point after a failure).
  const double* derivatives() const { return k1_.data; }

 private:
  KuttaMersonResult TakeKuttaMersonStep(double x, double* step, double* suggestedStep, double minimumStep,
                                        uint32_t* worstIndex);
  KuttaMersonResult ControlKuttaMersonStep(double* x, double interval, double* step, double minimumStep,
                                           uint32_t* worstIndex);

  uint32_t n_;
  DoubleVector k1_;     // derivatives at the start of a step
  DoubleVector kA_;     // second, third and fifth stages in turn
  DoubleVector k4_;     // fourth stage
  DoubleVector trial_;  // stage states; after the fifth stage the fourth-order solution
  DoubleVector fifth_;  // the fifth-stage solution
  IntegratorRowCounters counters_;
};
