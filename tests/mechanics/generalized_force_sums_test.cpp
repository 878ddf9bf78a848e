// The per-speed accumulator of Kane's sums: every member adds to every cell, the cells are
// compacted as scratch piles up, and each cell remembers where it ends so that an addition
// does not walk it; what is remembered must stay the cell's true end through all of that.
#include <gtest/gtest.h>

#include <string>

#include "frames_fixture.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "mechanics/forces/generalized_forces.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

class GeneralizedForceSumsTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().pauseOnWarning = 0;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("Constant", "a, b, c"), 1);
    ASSERT_EQ(Declare("Variable", "u1', u2'"), 1);
    ASSERT_EQ(Run("speeds = SetGeneralizedSpeed(u1, u2)"), 1) << console_.Text();
  }
};

// Each remembered end is checked against a walk of its cell after every member; the members'
// scratch is made large enough to make the accumulator compact itself now and then.
TEST_F(GeneralizedForceSumsTest, CellsKnowTheirEndsThroughAdditionsAndCompactions) {
  const NodeArenaMarkGuard guard;
  ExprNode* velocity = Eval("u1*Nx> + u2*(Nx> + Ny>)");
  ASSERT_NE(velocity, nullptr) << console_.Text();
  const uint64_t mark = GetNodeArenaMark();
  ExprNode** sums = ClearGeneralizedForceSums();
  std::string expected[2];
  const DynamicSystem& d = GetDynamicSystem();
  for (int k = 1; k <= 12; ++k) {
    const std::string force = "a*b^" + std::to_string(k) + "*Nx> + c^" + std::to_string(k) + "*Ny>";
    ExprNode* f = Eval(force.c_str());
    ASSERT_NE(f, nullptr) << force;
    if (k % 3 == 0) {
      for (int junk = 0; junk < 70000; ++junk) NewNumberNode(k);  // scratch of a large member
    }
    ASSERT_TRUE(AccumulateGeneralizedForce(velocity, f, nullptr, mark, 2)) << console_.Text();
    const std::string power = k > 1 ? "^" + std::to_string(k) : "";
    expected[0] += (k > 1 ? " + a*b" : "a*b") + power;
    expected[1] += (k > 1 ? " + c" : "c") + power + " + a*b" + power;
    for (uint32_t i = 0; i < 2; ++i) {
      ASSERT_LT(i, d.sumEnds.size());
      if (d.sumEnds[i].first == sums[i] && d.sumEnds[i].last && !d.sumEnds[i].last->next) {
        EXPECT_EQ(d.sumEnds[i].last, FindLastNode(sums[i])) << "cell " << i << " after member " << k;
      }
    }
  }
  EXPECT_EQ(Text(sums[0]), expected[0]);
  EXPECT_EQ(Text(sums[1]), expected[1]);
  // The junk went: the cells were compacted down to the mark at least once.
  EXPECT_LT(GetNodeArenaMark() - mark, uint64_t{70000});
}

}  // namespace
