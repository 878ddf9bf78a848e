// Name lookup as the expression scanner uses it: every name of every expression goes through
// FindSymbol.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_table.h"

namespace {

// A workspace of n variables with first derivatives and n constants, declared in a shuffled
// order so that the trees are not lists.
std::vector<std::string> MakeWorkspace(int n) {
  DestroyMemoryPools();
  ResetSymbolTable();
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) {
    const int j = static_cast<int>((static_cast<unsigned>(i) * 2654435761u) % static_cast<unsigned>(n));
    char name[32];
    std::snprintf(name, sizeof name, "q%d", j);
    FindOrCreateSymbol('@', name);
    names.push_back(name);
    std::snprintf(name, sizeof name, "q%d'", j);
    FindOrCreateSymbol('F', name);
    names.push_back(name);
    std::snprintf(name, sizeof name, "k%d", j);
    FindOrCreateSymbol('4', name);
    names.push_back(name);
  }
  return names;
}

void BM_FindSymbol(benchmark::State& state) {
  const std::vector<std::string> names = MakeWorkspace(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindSymbol(names[i].c_str(), false, false));
    if (++i == names.size()) i = 0;
  }
}
BENCHMARK(BM_FindSymbol)->Arg(100)->Arg(10000);

}  // namespace
