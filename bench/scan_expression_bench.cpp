// Scanner throughput: a long sum of products of declared names scanned (no simplification),
// the path that texts built by the program itself take many times per command.
#include <benchmark/benchmark.h>

#include <string>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/scanner/expression_text.h"

namespace {

const std::string& LongText() {
  static const std::string text = [] {
    std::string t;
    for (int i = 0; i < 2000; ++i) {
      if (i) t += (i % 3) ? "+" : "-";
      t += "q" + std::to_string(i % 10 + 1) + "*u" + std::to_string(i % 7 + 1) + "^2/2";
    }
    return t;
  }();
  return text;
}

void BM_ScanLongSum(benchmark::State& state) {
  ResetSymbolTable();
  for (int i = 1; i <= 10; ++i) FindOrCreateSymbol(kKindVariable, ("q" + std::to_string(i)).c_str());
  for (int i = 1; i <= 7; ++i) FindOrCreateSymbol(kKindVariable, ("u" + std::to_string(i)).c_str());
  std::string text;
  for (auto _ : state) {
    const NodeArenaMarkGuard mark;
    text = LongText();
    benchmark::DoNotOptimize(ParseExpression(text.data(), nullptr, nullptr));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(LongText().size()));
}
BENCHMARK(BM_ScanLongSum);

}  // namespace
