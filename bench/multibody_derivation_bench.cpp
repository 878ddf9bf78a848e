// The whole derivation of the equations of motion, from the declarations to GetDynamicsKane
// (and GetDynamicsLagrange), for the models of bench/multibody_models.h (the bicycle counts its
// four bodies),
// run in-process statement by statement as a command file would be, the display going to
// /dev/null. With KINETRA_WRITE_MODELS=<folder> the command files are also written there
// (chain_<n>.txt, cart_<n>.txt, anglechain_<off|on>_<kane|lagrange>_<n>.txt, bicycle_4.txt) to
// be run by the program itself.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/multibody_models.h"
#include "interpreter/console/console_state.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/session/command_loop.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/settings.h"

namespace {

// The build folder (the one holding KtToolbox/), from this program's own path.
const char* ProgramFolder() {
  static std::string folder = [] {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string(".");
    std::string exe(path, static_cast<size_t>(n));
    exe.resize(exe.rfind('/'));  // bench/
    exe.resize(exe.rfind('/'));  // the build folder
    return exe;
  }();
  return folder.c_str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void FreshSession() {
  DestroyMemoryPools();
  ResetSettings();
  ResetWorkspaceRoots();
  LoopState& loop = GetLoopState();
  loop.inputMode = InputMode::kCommandFile;
  loop.homeFolder = ProgramFolder();
  GetMessageState() = MessageState{};
  GetSettings().pauseOnWarning = 0;
}

// Runs the lines; false when a statement failed (the benchmark then reports an error).
bool RunModel(const std::vector<std::string>& lines, std::FILE* sink, std::string* failed) {
  FreshSession();
  GetConsoleState().output = sink;
  bool ok = true;
  for (const std::string& line : lines) {
    // As the command loop reads it: blanks compressed (room left for what that adds).
    std::string text = line;
    text.resize(2 * line.size() + 16, '\0');
    NormalizeCommandLine(text.data(), text.size());
    if (ExecuteInputLine(text.data()) == 0 && ok) {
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
