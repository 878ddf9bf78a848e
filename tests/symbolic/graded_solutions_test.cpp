// Linear sets of numbers where one element is far larger than the others (3e188 beside
// numbers near 1): the unknown that its row fixes is tiny, and the others are near 1. Every
// method word must give every unknown to its own relative precision, the tiny one included,
// against the exact solution held here by Cramer's rule in 128-bit integers (the large
// element is m 2^k, so each determinant is P + Q 2^k with integers P and Q).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "support/message_log.h"
#include "support/test_session.h"
#include "support/workspace_release.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/solve/solve_equations.h"

namespace {

using Int = __int128;
using Real = long double;

Int Determinant(std::vector<Int> a, uint32_t n) {
  Int sign = 1, previous = 1;
  auto at = [&a, n](uint32_t i, uint32_t j) -> Int& { return a[size_t{i} * n + j]; };
  for (uint32_t k = 0; k + 1 < n; ++k) {
    if (at(k, k) == 0) {
      uint32_t p = k + 1;
      while (p < n && at(p, k) == 0) ++p;
      if (p == n) return 0;
      for (uint32_t j = 0; j < n; ++j) std::swap(at(k, j), at(p, j));
      sign = -sign;
    }
    for (uint32_t i = k + 1; i < n; ++i) {
      for (uint32_t j = k + 1; j < n; ++j) at(i, j) = (at(i, j) * at(k, k) - at(i, k) * at(k, j)) / previous;
    }
    previous = at(k, k);
  }
  return sign * at(n - 1, n - 1);
}

// det of the matrix b with element (p, q) replaced by m t, as P + Q t: P with that element 0,
// Q = m times its cofactor.
std::pair<Int, Int> SplitDeterminant(std::vector<Int> b, uint32_t n, uint32_t p, uint32_t q, int m) {
  b[size_t{p} * n + q] = 0;
  const Int constant = Determinant(b, n);
  std::vector<Int> minor;
  for (uint32_t r = 0; r < n; ++r) {
    for (uint32_t c = 0; c < n; ++c) {
      if (r != p && c != q) minor.push_back(b[size_t{r} * n + c]);
    }
  }
  const Int cofactor = (n == 1 ? 1 : Determinant(minor, n - 1)) * ((p + q) % 2 ? -1 : 1);
  return {constant, m * cofactor};
}

Real Value(std::pair<Int, Int> d, int k) {
  return static_cast<Real>(d.first) + std::ldexp(static_cast<Real>(d.second), k);
}

class GradedSolutionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSessionForTest();
    console_.emplace();
    GetSettings().autoZee = kOff;
    for (uint32_t j = 0; j < 10; ++j) {
      const std::string name = "u" + std::to_string(j + 1);
      unknowns_.push_back(NewSymbol(kKindVariable, SaveString(name.c_str())));
    }
  }
  void TearDown() override {
    console_.reset();
    ReleaseWorkspaceValuesForTest();
    ResetSessionForTest();
  }
  Symbol* Unknowns(uint32_t n) {
    Symbol* list = NewMatrix(n, 1);
    for (uint32_t j = 0; j < n; ++j) list->value.cells[j] = NewSymbolNode(unknowns_[j]);
    return list;
  }
  std::vector<Symbol*> unknowns_;
  std::optional<ConsoleCapture> console_;
};

TEST_F(GradedSolutionsTest, AnUnknownThatOneLargeElementFixesKeepsItsDigits) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> entry(-3, 3), large(1, 9), power(300, 700);
  int checked = 0;
  for (int trial = 0; trial < 60; ++trial) {
    const uint32_t n = 2 + trial % 7;
    std::vector<Int> b(size_t{n} * n);
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = 0; j < n; ++j) b[size_t{i} * n + j] = entry(random) + (i == j ? 12 : 0);
    }
    std::vector<Int> w(n);
    for (Int& x : w) x = entry(random) + 5;
    const uint32_t p = trial % n, q = (trial / 2) % n;
    const int m = large(random), k = power(random);
    const auto det = SplitDeterminant(b, n, p, q, m);
    if (det.second == 0) continue;
    std::vector<Real> exact(n);
    for (uint32_t i = 0; i < n; ++i) {
      std::vector<Int> replaced(b);
      for (uint32_t r = 0; r < n; ++r) replaced[size_t{r} * n + i] = w[r];
      // With column q replaced, the large element is gone.
      const auto numerator = i == q ? std::pair<Int, Int>{Determinant(replaced, n), 0}
                                    : SplitDeterminant(replaced, n, p, q, m);
      exact[i] = Value(numerator, k) / Value(det, k);
    }
    for (int method : {0, 3, 4, 5, 6}) {
      const std::string where = "order " + std::to_string(n) + " trial " + std::to_string(trial) + " method " +
                                std::to_string(method);
      Symbol* a = NewMatrix(n, n);
      for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) {
          const Real x = i == p && j == q ? std::ldexp(Real(m), k) : Real(b[size_t{i} * n + j]);
          a->value.cells[uint64_t{i} * n + j] = x == 0 ? GetZeroNode() : NewNumberNode(static_cast<double>(x));
        }
      }
      Symbol* right = NewMatrix(n, 1);
      for (uint32_t i = 0; i < n; ++i) right->value.cells[i] = NewNumberNode(static_cast<double>(w[i]));
      MessageLog log;
      Symbol* result = SolveLinearSystem(*a, *right, *Unknowns(n), method, 0);
      ASSERT_NE(result, nullptr) << where;
      for (uint32_t i = 0; i < n; ++i) {
        const ExprNode* cell = result->value.cells[i];
        ASSERT_TRUE(IsZeroCell(cell) || IsNumberExpression(cell)) << where;
        const double x = IsZeroCell(cell) ? 0.0 : cell->Number();
        EXPECT_LE(std::fabs(x - exact[i]), 1e-12L * std::fabs(exact[i])) << where << " unknown " << i;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 200);
}

}  // namespace
