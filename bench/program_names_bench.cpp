// The name checks of a Code command over the whole workspace: the Fortran check of the
// derivatives' spellings against every quantity, and the choice of the program's names
// (every quantity against the language's words and the others' spellings). Both run once per
// command over every symbol, so they must stay near-linear in the number of quantities.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "codegen/languages/c_syntax_writer.h"
#include "codegen/languages/fortran_syntax_writer.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/symbols/symbol_table.h"

namespace {

// n variables with their first derivatives, every one of them a quantity of the program.
void MakeWorkspace(int n) {
  DestroyMemoryPools();
  ResetSymbolTable();
  char name[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(name, sizeof name, "x%d", i);
    FindOrCreateSymbol('@', name)->codeGenClass = 6;
    std::snprintf(name, sizeof name, "x%d'", i);
    FindOrCreateSymbol('F', name)->codeGenClass = 14;
  }
}

CodeWriterSetup Setup(CodeWriterNumber writer, const char* extension) {
  CodeWriterSetup setup;
  setup.writer = writer;
  setup.kind = kProblemOde;
  setup.baseName = "bench";
  setup.extension = extension;
  setup.fixedForm = writer == kWriterFortran;
  return setup;
}

void BM_FortranCheckNames(benchmark::State& state) {
  MakeWorkspace(static_cast<int>(state.range(0)));
  FortranSyntaxWriter writer(Setup(kWriterFortran, "FOR"));
  for (auto _ : state) benchmark::DoNotOptimize(writer.CheckNames());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FortranCheckNames)->RangeMultiplier(4)->Range(1000, 64000)->Complexity();

void BM_AssignProgramNames(benchmark::State& state) {
  MakeWorkspace(static_cast<int>(state.range(0)));
  const bool fortran = state.range(1) != 0;
  FortranSyntaxWriter fortranWriter(Setup(kWriterFortran, "FOR"));
  CSyntaxWriter cWriter(Setup(kWriterC, "c"));
  SyntaxWriter& writer = fortran ? static_cast<SyntaxWriter&>(fortranWriter) : cWriter;
  for (auto _ : state) writer.AssignProgramNames();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AssignProgramNames)->ArgsProduct({{1000, 4000, 16000, 64000}, {0, 1}})->Complexity();

}  // namespace
