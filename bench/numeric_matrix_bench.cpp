// Dense numeric kernels on a 200 x 200 random matrix: the LU solve and the eigenvalues
// (balancing, Hessenberg reduction, shifted QR) with and without eigenvectors; and the
// eigenvalues of a 30 x 30 one, the size of the matrices the eigenvalue words meet.
#include <benchmark/benchmark.h>

#include <random>

#include "symbolic/numeric/numeric_matrix.h"

namespace {

constexpr uint32_t kOrder = 200;

void FillRandom(NumericMatrix& m, uint32_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  ResizeNumericMatrix(m, n, n);
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) m.At(i, j) = value(random);
  }
}

void BM_DenseLuSolve(benchmark::State& state) {
  NumericMatrix m;
  DoubleVector b, x;
  ResizeDoubleVector(b, kOrder);
  for (uint32_t i = 0; i < kOrder; ++i) b[i] = 1.0;
  for (auto _ : state) {
    state.PauseTiming();
    FillRandom(m, kOrder, 3);
    state.ResumeTiming();
    benchmark::DoNotOptimize(SolveNumericMatrixLU(m, b, x));
  }
}
BENCHMARK(BM_DenseLuSolve)->Unit(benchmark::kMillisecond);

// The eigenvalues of a fresh random matrix of the order given, with eigenvectors for a
// non-zero argument.
void TimeEigen(benchmark::State& state, uint32_t order, unsigned seed) {
  const bool vectors = state.range(0) != 0;
  NumericMatrix m, vr, vi;
  DoubleVector re, im;
  for (auto _ : state) {
    state.PauseTiming();
    FillRandom(m, order, seed);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ComputeEigenDecomposition(m, re, im, vectors, &vr, &vi));
  }
}

void BM_DenseEigen(benchmark::State& state) { TimeEigen(state, kOrder, 5); }
BENCHMARK(BM_DenseEigen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DenseEigen30(benchmark::State& state) { TimeEigen(state, 30, 7); }
BENCHMARK(BM_DenseEigen30)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
