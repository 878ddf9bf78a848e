// The whole derivation of the equations of motion, from the declarations to GetDynamicsKane
// (and GetDynamicsLagrange), for the models of bench/multibody_models.h (the bicycle counts its
// four bodies),
// run in-process statement by statement as a command file would be, the display going to
// /dev/null. With KINETRA_WRITE_MODELS=<folder> the command files are also written there
// (chain_<n>.txt, cart_<n>.txt, anglechain_<off|on>_<kane|lagrange>_<n>.txt, bicycle_4.txt) to
// be run by the program itself.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_session.h"
#include "bench/multibody_models.h"
#include "interpreter/console/console_state.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs the lines; false when a statement failed (the benchmark then reports an error).
bool RunModel(const std::vector<std::string>& lines, std::FILE* sink, std::string* failed) {
  bench_session::FreshSession();
  GetConsoleState().output = sink;
  bool ok = true;
  for (const std::string& line : lines) {
    if (!bench_session::RunLine(line) && ok) {
      ok = false;
      *failed = line;
    }
  }
  GetConsoleState().output = stdout;
  return ok;
}

void WriteModelIfAsked(const char* name, int n, const std::string& text) {
  const char* folder = std::getenv("KINETRA_WRITE_MODELS");
  if (!folder || !*folder) return;
  std::ofstream(std::string(folder) + "/" + name + "_" + std::to_string(n) + ".txt") << text << "Quit\n";
}

void RunDerivation(benchmark::State& state, const char* name, const std::string& text) {
  const int n = static_cast<int>(state.range(0));
  WriteModelIfAsked(name, n, text);
  const std::vector<std::string> lines = Lines(text);
  // KINETRA_BENCH_SHOW=1 shows the session instead of discarding it.
  const char* show = std::getenv("KINETRA_BENCH_SHOW");
  std::FILE* sink = show && *show == '1' ? stdout : std::fopen("/dev/null", "w");
  std::string failed;
  for (auto _ : state) {
    if (!RunModel(lines, sink, &failed)) {
      state.SkipWithError(("statement failed: " + failed).c_str());
      break;
    }
  }
  if (sink != stdout) std::fclose(sink);
  state.counters["bodies"] = n;
}

template <std::string (*Model)(int)>
void BM_Derivation(benchmark::State& state, const char* name) {
  RunDerivation(state, name, Model(static_cast<int>(state.range(0))));
}

template <bool kAutoZee, bool kLagrange>
void BM_AngleRateChain(benchmark::State& state) {
  const std::string name = std::string("anglechain_") + (kAutoZee ? "on" : "off") + (kLagrange ? "_lagrange" : "_kane");
  RunDerivation(state, name.c_str(),
                multibody_models::AngleRateChain(static_cast<int>(state.range(0)), kAutoZee, kLagrange));
}

void BM_SphericalChainKane(benchmark::State& state) {
  BM_Derivation<multibody_models::SphericalChain>(state, "chain");
}
void BM_CartPendulumKane(benchmark::State& state) { BM_Derivation<multibody_models::CartPendulum>(state, "cart"); }

void BM_WhippleBicycleKane(benchmark::State& state) {
  RunDerivation(state, "bicycle", multibody_models::WhippleBicycle());
}

BENCHMARK(BM_WhippleBicycleKane)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SphericalChainKane)->Arg(2)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CartPendulumKane)->Arg(2)->Arg(5)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AngleRateChain<false, false>)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AngleRateChain<false, true>)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AngleRateChain<true, false>)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AngleRateChain<true, true>)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace
