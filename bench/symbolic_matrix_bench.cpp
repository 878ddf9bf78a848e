// Symbolic matrices: the determinant and the inverse of a 6 x 6 matrix of distinct symbols,
// linear solves of 12 symbolic equations (a triangular set solved block by block with the
// default method, and a tridiagonal set by Gaussian elimination), and the default inverse
// and determinant of random numeric matrices of order 12 and 20 (eliminated, where the
// expansion by cofactors would not end).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/matrix/matrix_determinant.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/solve/solve_equations.h"

namespace {

std::vector<Symbol*> gSymbols;  // made once, for every benchmark of the run

Symbol* Named(const std::string& name) {
  for (Symbol* s : gSymbols) {
    if (name == s->name) return s;
  }
  gSymbols.push_back(NewSymbol(kKindConstant, SaveString(name.c_str())));
  return gSymbols.back();
}

void Configure() {
  GetSettings().autoZee = kOff;
  GetMessageState().quietMessages = 1;
}

Symbol* SymbolMatrix(uint32_t n) {
  Symbol* m = NewMatrix(n, n);
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      m->value.cells[uint64_t{i} * n + j] = NewSymbolNode(Named("m" + std::to_string(i) + std::to_string(j)));
    }
  }
  return m;
}

void BM_SymbolicDeterminant6(benchmark::State& state) {
  Configure();
  for (auto _ : state) {
    ResetCommandScratch();
    benchmark::DoNotOptimize(MatrixDeterminant(*SymbolMatrix(6)));
  }
}
BENCHMARK(BM_SymbolicDeterminant6)->Unit(benchmark::kMillisecond);

void BM_SymbolicInverse6(benchmark::State& state) {
  Configure();
  for (auto _ : state) {
    ResetCommandScratch();
    benchmark::DoNotOptimize(InvertByCofactors(*SymbolMatrix(6)));
  }
}
BENCHMARK(BM_SymbolicInverse6)->Unit(benchmark::kMillisecond)->Iterations(1);

Symbol* RandomNumericMatrix(uint32_t n) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  Symbol* m = NewMatrix(n, n);
  for (uint64_t i = 0; i < uint64_t{n} * n; ++i) m->value.cells[i] = NewNumberNode(value(random));
  return m;
}

// The default form (no method word) of the inverse or the determinant of a fresh random
// matrix of the benchmark's order.
template <class Form>
void TimeNumericMatrix(benchmark::State& state, Form form) {
  Configure();
  const auto n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    ResetCommandScratch();
    benchmark::DoNotOptimize(form(*RandomNumericMatrix(n)));
  }
}

void BM_NumericInverse(benchmark::State& state) {
  TimeNumericMatrix(state, [](const Symbol& m) { return InvertMatrix(m, 0); });
}
BENCHMARK(BM_NumericInverse)->Arg(12)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_NumericDeterminant(benchmark::State& state) {
  TimeNumericMatrix(state, [](const Symbol& m) { return GetDeterminant(m, 0); });
}
BENCHMARK(BM_NumericDeterminant)->Arg(12)->Arg(20)->Unit(benchmark::kMicrosecond);

// Equation i: sum over the listed columns of a_ij x_j - d_i.
Symbol* Equations(uint32_t n, bool tridiagonal, Symbol* unknowns) {
  Symbol* equations = NewMatrix(n, 1);
  for (uint32_t i = 0; i < n; ++i) {
    ExprNode* sum = MultiplyExpressions(NewNumberNode(-1.0), NewSymbolNode(Named("d" + std::to_string(i))));
    const uint32_t first = tridiagonal ? (i ? i - 1 : 0) : 0;
    const uint32_t last = tridiagonal ? (i + 1 < n ? i + 1 : i) : i;
    for (uint32_t j = first; j <= last; ++j) {
      ExprNode* term = MultiplyExpressions(NewSymbolNode(Named("a" + std::to_string(i) + "_" + std::to_string(j))),
                                           NewSymbolNode(unknowns->value.cells[j]->GetSymbol()));
      sum = AddExpressions(sum, term, '+', false);
    }
    equations->value.cells[i] = sum;
  }
  return equations;
}

void BM_SymbolicSolve12(benchmark::State& state) {
  Configure();
  const bool tridiagonal = state.range(0) != 0;
  for (auto _ : state) {
    ResetCommandScratch();
    Symbol* unknowns = NewMatrix(12, 1);
    for (uint32_t j = 0; j < 12; ++j) {
      Symbol* x = Named("x" + std::to_string(j));
      x->kind = kKindVariable;
      unknowns->value.cells[j] = NewSymbolNode(x);
    }
    Symbol* equations = Equations(12, tridiagonal, unknowns);
    SolveRequest request;
    request.method = tridiagonal ? 4 : 0;
    benchmark::DoNotOptimize(SolveEquations(*equations, *unknowns, request));
  }
}
BENCHMARK(BM_SymbolicSolve12)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
