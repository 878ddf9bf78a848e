// The foresight and the watch over symbolic eliminations: without intermediate variables the
// elements grow fourfold at each pivot, and an elimination that would pass the session's
// memory ceiling is stopped with a message instead of ending the session.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "interpreter/memory/memory_ceiling.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "support/message_log.h"
#include "support/test_session.h"
#include "support/workspace_release.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/matrix/elimination_cost.h"
#include "symbolic/matrix/matrix_determinant.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

class EliminationCostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSessionForTest();
    console_.emplace();
    GetSettings().autoZee = kOff;
  }
  void TearDown() override {
    console_.reset();
    ReleaseWorkspaceValuesForTest();
    ResetSessionForTest();
  }

  // n x n, element (i, j) the symbol a_i_j plus b_i (two names, so that no element is a
  // single node).
  Symbol* SymbolMatrix(uint32_t n) {
    Symbol* m = NewMatrix(n, n);
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = 0; j < n; ++j) {
        const std::string a = "a" + std::to_string(i) + "_" + std::to_string(j), b = "b" + std::to_string(i);
        ExprNode* sum = NewSymbolNode(NewSymbol(kKindConstant, SaveString(a.c_str())));
        ExprNode* plus = NewOperatorNode(kNodePlus);
        sum->next = plus;
        plus->next = NewSymbolNode(NewSymbol(kKindConstant, SaveString(b.c_str())));
        m->value.cells[uint64_t{i} * n + j] = sum;
      }
    }
    return m;
  }

  std::optional<ConsoleCapture> console_;  // the messages are checked by number, not read
};

// Every element times one sum of names: the simplification keeps the elements as short as
// they were (numbers over the sum), and the growth measured at the first pivots says so.
Symbol* MultiplesOfOneSum(uint32_t n) {
  ExprNode* sum = NewSymbolNode(NewSymbol(kKindConstant, SaveString("k")));
  ExprNode* plus = NewOperatorNode(kNodePlus);
  sum->next = plus;
  plus->next = NewSymbolNode(NewSymbol(kKindConstant, SaveString("h")));
  Symbol* m = NewMatrix(n, n);
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      // A matrix of integers dominated by its diagonal, so that it is far from singular.
      const double number = i == j ? 3.0 * n : double((i * 7 + j * 3) % 5) - 2.0;
      m->value.cells[uint64_t{i} * n + j] =
          number == 0 ? GetZeroNode() : MultiplyExpressions(NewNumberNode(number), CopyExpression(sum, nullptr).first);
    }
  }
  return m;
}

Symbol* Column(uint32_t n, const char* prefix) {
  Symbol* b = NewMatrix(n, 1);
  for (uint32_t i = 0; i < n; ++i) {
    const std::string name = prefix + std::to_string(i);
    b->value.cells[i] = NewSymbolNode(NewSymbol(kKindConstant, SaveString(name.c_str())));
  }
  return b;
}

// A dense matrix of distinct names without intermediate variables: the forecast after the
// first pivots passes the ceiling (64 MB beyond what is held), and the elimination stops
// there with 378, holding far less than the ceiling; the session is not ended. The same
// ceiling takes the eliminations whose elements stay short: a small matrix of names, and a
// large one whose elements are multiples of one sum.
TEST_F(EliminationCostTest, AnEliminationForeseenToPassTheCeilingStopsAfterItsFirstPivots) {
  const ScopedMemoryCeiling ceiling(GetMemoryCeiling().held + (uint64_t{64} << 20));
  {
    MessageLog log;
    Symbol* m = SymbolMatrix(10);
    EXPECT_EQ(GaussianElimination(*m, Column(10, "c"), 0, nullptr), nullptr);
    EXPECT_TRUE(log.Has("378"));
    EXPECT_LT(GetMemoryCeiling().held, GetMemoryCeiling().limit - (uint64_t{32} << 20));
  }
  ResetCommandScratch();
  {
    MessageLog log;
    Symbol* m = SymbolMatrix(3);
    EXPECT_NE(GaussianElimination(*m, Column(3, "c"), 0, nullptr), nullptr);
    EXPECT_TRUE(log.messages().empty());
  }
  ResetCommandScratch();
  {
    MessageLog log;
    const uint32_t n = 12;
    Symbol* m = MultiplesOfOneSum(n);
    Symbol* b = Column(n, "c");
    // Nothing merges in the forecast made before the first pivot: that alone would refuse.
    EXPECT_GT(ForecastEliminationNodes(*m, b, false) * sizeof(ExprNode), double(uint64_t{64} << 20));
    EXPECT_NE(GaussianElimination(*m, b, 0, nullptr), nullptr);
    EXPECT_FALSE(log.Has("378"));
    EXPECT_FALSE(log.Has("379"));
  }
}

// Under SetAutoZee ON the elements stay short: nothing is forecast or stopped.
TEST_F(EliminationCostTest, NothingIsForeseenUnderAutoZeeOn) {
  GetSettings().autoZee = kOn;
  const ScopedMemoryCeiling ceiling(GetMemoryCeiling().held + (uint64_t{64} << 20));
  MessageLog log;
  Symbol* m = SymbolMatrix(6);
  EXPECT_NE(GaussianElimination(*m, Column(6, "c"), 0, nullptr), nullptr);
  EXPECT_FALSE(log.Has("378"));
}

// An expansion by cofactors, bounded in its count of products but not in their size, is
// watched too: once the memory held nears the ceiling, 379 and no inverse.
TEST_F(EliminationCostTest, TheWatchStopsAnInverseByCofactorsNearTheCeiling) {
  Symbol* m = SymbolMatrix(6);
  const uint64_t held = GetMemoryCeiling().held;
  // The watch stops at three quarters of the ceiling, 2 MB beyond what is held now; the
  // determinant formed first takes less than the quarter above that.
  const ScopedMemoryCeiling ceiling((held + (uint64_t{2} << 20)) * 4 / 3);
  MessageLog log;
  EXPECT_EQ(InvertByCofactors(*m), nullptr);
  EXPECT_TRUE(log.Has("379"));
  EXPECT_FALSE(log.Has("216"));
}

}  // namespace
