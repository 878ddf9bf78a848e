// Kutta-Merson throughput on a chain of six coupled pendulums (12 states) over 10 s at
// tolerance 1e-8, reported as integrator steps per second; a second benchmark times one
// right-hand-side evaluation alone, so the integrator's own overhead per step shows as the
// difference between a step and five evaluations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "symbolic/numeric/kutta_merson.h"

namespace {

constexpr unsigned kPendulums = 6;
constexpr double kCoupling = 0.7;

// theta_i' = omega_i; omega_i' = -sin(theta_i) + k (theta_{i-1} - 2 theta_i + theta_{i+1})
// - 0.05 omega_i, with free ends.
void ChainRhs(const double* y, double* d) {
  for (unsigned i = 0; i < kPendulums; ++i) {
    const double theta = y[2 * i];
    const double left = i > 0 ? y[2 * (i - 1)] : theta;
    const double right = i + 1 < kPendulums ? y[2 * (i + 1)] : theta;
    d[2 * i] = y[2 * i + 1];
    d[2 * i + 1] = -std::sin(theta) + kCoupling * (left - 2.0 * theta + right) - 0.05 * y[2 * i + 1];
  }
}

class ChainSource : public IntegratorDerivativeSource {
 public:
  bool ComputeDerivatives(double, const double* y, double* d) override {
    ChainRhs(y, d);
    return true;
  }
};

std::vector<double> InitialState() {
  std::vector<double> y(2 * kPendulums, 0.0);
  for (unsigned i = 0; i < kPendulums; ++i) y[2 * i] = 0.3 * (i + 1);  // up to 1.8 rad
  return y;
}

void BM_KuttaMersonPendulumChain(benchmark::State& state) {
  uint64_t evaluations = 0;
  for (auto _ : state) {
    std::vector<double> y = InitialState();
    double t = 0.0;
    ChainSource source;
    KuttaMersonIntegrator integrator(2 * kPendulums);
    integrator.time = &t;
    integrator.state = y.data();
    integrator.derivativeSource = &source;
    const KuttaMersonResult code = integrator.IntegrateKuttaMerson(0.0, 10.0, 0.1, 1e-8, 1e-8, nullptr, nullptr);
    if (code != KuttaMersonResult::kSuccess) state.SkipWithError("integration failed");
    benchmark::DoNotOptimize(y.data());
    evaluations += integrator.derivativeCount;
  }
  // Five evaluations per accepted step (refreshes and rejected steps counted in too).
  state.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(evaluations) / 5.0, benchmark::Counter::kIsRate);
  state.counters["evaluations_per_run"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KuttaMersonPendulumChain)->Unit(benchmark::kMillisecond);

void BM_PendulumChainRhsAlone(benchmark::State& state) {
  std::vector<double> y = InitialState();
  std::vector<double> d(y.size());
  for (auto _ : state) {
    ChainRhs(y.data(), d.data());
    benchmark::DoNotOptimize(d.data());
    benchmark::ClobberMemory();
    y[0] += 1e-12;
  }
}
BENCHMARK(BM_PendulumChainRhsAlone);

}  // namespace
