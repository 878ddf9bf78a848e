// Numeric evaluation of shared definitions, one statement timed in a prepared session:
//  - the chain a1 = x + 1, a_i = a_(i-1)*a_(i-1) - a_(i-1)/2 (each definition used twice,
//    every value 1.5), EvaluateAtInput(a_n), its Taylor series and linearization about
//    x = 0.5, EvaluateAtInput of D(a_n, x) and of Dt(a_n), Evaluate(a_n, x = 0.5) and
//    GetCoefficient(a_n, x);
//  - the equations of motion of the spherical chain of bench/multibody_models.h at a state
//    (every constant, coordinate and speed with an Input value, the speed derivatives left as
//    names): EvaluateAtInput(KaneEq), the last equation with two coordinates given by Evaluate,
//    and its linearization about them;
//  - the Whipple bicycle (AutoZee, Constrain, Kane) at the upright straight run:
//    EvaluateAtInput of the derivative of its roll equation with respect to the roll angle,
//    and that derivative, the linearization and the first-order series of the equation in
//    the roll angle, and Evaluate of the equation at a roll angle.
// The display goes to /dev/null (KINETRA_BENCH_SHOW=1 shows it).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_session.h"
#include "bench/multibody_models.h"
#include "interpreter/console/console_state.h"

namespace {

std::FILE* Sink() {
  const char* show = std::getenv("KINETRA_BENCH_SHOW");
  static std::FILE* sink = show && *show == '1' ? stdout : std::fopen("/dev/null", "w");
  return sink;
}

// One line as the command loop runs it (scratch reset, blanks compressed); false on failure.
bool Run(const std::string& line) {
  ResetCommandScratch();
  return bench_session::RunLine(line);
}

// A fresh session that has run the text; false with the failed line.
bool Prepare(const std::string& text, std::string* failed) {
  bench_session::FreshSession();
  GetConsoleState().output = Sink();
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!Run(line)) {
      *failed = line;
      return false;
    }
  }
  return true;
}

void Time(benchmark::State& state, const std::string& session, const std::string& statement) {
  std::string failed;
  if (!Prepare(session, &failed)) {
    GetConsoleState().output = stdout;
    state.SkipWithError(("statement failed: " + failed).c_str());
    return;
  }
  for (auto _ : state) {
    if (!Run(statement)) {
      state.SkipWithError(("statement failed: " + statement).c_str());
      break;
    }
  }
  GetConsoleState().output = stdout;
}

std::string Chain(int n) {
  std::string s = "SetAutoOverwrite ALL\nVariable x\nInput x = 0.5\na1 = x + 1\n";
  for (int i = 2; i <= n; ++i) {
    const std::string previous = "a" + std::to_string(i - 1);
    s += "a" + std::to_string(i) + " = " + previous + "*" + previous + " - " + previous + "/2\n";
  }
  return s;
}

void BM_EvaluateAtInputChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Time(state, Chain(n), "EvaluateAtInput(a" + std::to_string(n) + ")");
  state.counters["definitions"] = n;
}

void BM_TaylorChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Time(state, Chain(n), "Taylor(a" + std::to_string(n) + ", 0:1, x = 0.5)");
  state.counters["definitions"] = n;
}

void BM_LinearizeChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Time(state, Chain(n), "Linearize(a" + std::to_string(n) + ", x = 0.5)");
  state.counters["definitions"] = n;
}

void BM_DerivativeOfChainAtInput(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Time(state, Chain(n), "EvaluateAtInput(D(a" + std::to_string(n) + ", x))");
  state.counters["definitions"] = n;
}

// The same chain with a rate for x: the time derivative of a_n, 2.5^(n-1)*x'.
void BM_TimeDerivativeOfChainAtInput(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string chain = Chain(n);
  chain.replace(chain.find("Variable x\nInput x = 0.5"), 24, "Variable x'\nInput x = 0.5, x' = 1");
  Time(state, chain, "EvaluateAtInput(Dt(a" + std::to_string(n) + "))");
  state.counters["definitions"] = n;
}

void BM_EvaluateChainAtValue(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Time(state, Chain(n), "Evaluate(a" + std::to_string(n) + ", x = 0.5)");
  state.counters["definitions"] = n;
}

void BM_CoefficientOfChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Time(state, Chain(n), "GetCoefficient(a" + std::to_string(n) + ", x)");
  state.counters["definitions"] = n;
}

// The spherical chain of n bodies with Input values for everything but the speed derivatives.
std::string ChainAtState(int n) {
  std::string s = multibody_models::SphericalChain(n);
  s += "Input L = 1.1, m = 2, g = 9.8, Ixx = 0.2, Iyy = 0.3, Izz = 0.4\n";
  for (int k = 1; k <= 3 * n; ++k) {
    const std::string q = "q" + std::to_string(k), u = "u" + std::to_string(k);
    s += "Input " + q + " = " + std::to_string(0.1 + 0.05 * k) + ", " + u + " = " + std::to_string(0.02 * k) + "\n";
  }
  return s;
}

void BM_KaneAtState(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Time(state, ChainAtState(n), "EvaluateAtInput(KaneEq)");
  state.counters["bodies"] = n;
}

void BM_KaneEquationEvaluate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Time(state, ChainAtState(n), "Evaluate(KaneEq[" + std::to_string(3 * n) + "], q1 = 0, q2 = 0)");
  state.counters["bodies"] = n;
}

void BM_KaneEquationLinearize(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Time(state, ChainAtState(n), "Linearize(KaneEq[" + std::to_string(3 * n) + "], q1 = 0, q2 = 0)");
  state.counters["bodies"] = n;
}

BENCHMARK(BM_EvaluateAtInputChain)->Arg(10)->Arg(14)->Arg(18)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
std::string BicycleUpright() {
  return multibody_models::WhippleBicycle() +
         "Input w = 1.02, c = 0.08, lambda = 0.31415926535897932, rR = 0.3, rF = 0.35, mR = 2, mB = 85\n"
         "Input mH = 4, mF = 3, IRxx = 0.0603, IRyy = 0.12, IFxx = 0.1405, IFyy = 0.28, xB = 0.3, zB = -0.9\n"
         "Input xH = 0.9, zH = -0.7, IBxx = 9.2, IByy = 11, IBzz = 2.8, IBxz = 2.4, IHxx = 0.05892\n"
         "Input IHyy = 0.06, IHzz = 0.00708, IHxz = -0.00756, g = 9.81\n"
         "Input q1 = 0, q2 = 0, q3 = 0, q4 = 0, q5 = 0.31415926535897932, q6 = 0, q7 = 0, q8 = 0\n"
         "Input u4 = 0, u6 = -16.666666666666667, u7 = 0, u4' = 0, u6' = 0, u7' = 0\n";
}

void BM_BicycleRowDerivativeAtInput(benchmark::State& state) {
  Time(state, BicycleUpright(), "EvaluateAtInput(D(KaneEq[1], q4))");
}

// The first-order series of the roll equation in the roll angle, beside its derivative: a
// value and first derivatives, each intermediate variable of the row expanded once; and the
// equation at a roll angle, each intermediate variable that changes given a new one.
void BM_BicycleRowSeries(benchmark::State& state) {
  const char* statements[] = {"D(KaneEq[1], q4)", "Linearize(KaneEq[1], q4 = 0)",
                              "GetTaylorSeries(KaneEq[1], 0:1, q4 = 0)", "Evaluate(KaneEq[1], q4 = 0.0001)"};
  Time(state, BicycleUpright(), statements[state.range(0)]);
  state.SetLabel(statements[state.range(0)]);
}

BENCHMARK(BM_TaylorChain)->Arg(10)->Arg(14)->Arg(16)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearizeChain)->Arg(10)->Arg(14)->Arg(16)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DerivativeOfChainAtInput)->Arg(10)->Arg(14)->Arg(16)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeDerivativeOfChainAtInput)->Arg(10)->Arg(16)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateChainAtValue)->Arg(10)->Arg(16)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoefficientOfChain)->Arg(10)->Arg(14)->Arg(16)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BicycleRowDerivativeAtInput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BicycleRowSeries)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KaneAtState)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KaneEquationEvaluate)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KaneEquationLinearize)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
