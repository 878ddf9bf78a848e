// The memory of fixed points that spares the simplifier from simplifying settled groups
// again on every sweep around them.
#include <gtest/gtest.h>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "simplifier_fixture.h"
#include "symbolic/expr/simplifier.h"

namespace {

using SimplifierMemoTest = SimplifierTest;

TEST_F(SimplifierMemoTest, FixedPointsAreKnownByTheirTokensAndEverythingThePassesRead) {
  SimplifierState& state = GetSimplifierState();
  SimplifierMemo& memo = state.memo;
  const ListDigest digest = memo.DigestOf(Build("x * ( a + b ) ^ 2"), state);
  EXPECT_EQ(memo.DigestOf(Build("x * ( a + b ) ^ 2"), state), digest);  // other nodes, same tokens
  EXPECT_NE(memo.DigestOf(Build("x * ( a + c ) ^ 2"), state), digest);
  EXPECT_NE(memo.DigestOf(Build("x * ( a + b ) ^ 3"), state), digest);
  EXPECT_NE(memo.DigestOf(Build("x * ( a + b ) * 2"), state), digest);
  ExprNode* zero = Build("x + 0");
  const ListDigest plusZero = memo.DigestOf(zero, state);
  zero->next->next->value.number = -0.0;  // prints differently, so it is another list
  EXPECT_NE(memo.DigestOf(zero, state), plusZero);
  {
    Settings& settings = GetSettings();
    const char* saved = settings.autoFactor;
    settings.autoFactor = settings.autoFactor == kOn ? kOff : kOn;
    EXPECT_NE(memo.DigestOf(Build("x * ( a + b ) ^ 2"), state), digest);
    settings.autoFactor = saved;
  }
  state.likeTermsEnabled = false;
  EXPECT_NE(memo.DigestOf(Build("x * ( a + b ) ^ 2"), state), digest);
  state.likeTermsEnabled = true;
  // A fixed point whose sweep went three levels deeper is used only where that sweep would
  // stay within the depth limit (beyond it the sweep itself reports the depth).
  memo.AddFixedPoint(digest, 3);
  state.depthLimit = 5;
  state.depth = 3;
  EXPECT_FALSE(memo.IsFixedPoint(digest, state));
  state.depth = 2;
  state.deepest = 2;
  EXPECT_TRUE(memo.IsFixedPoint(digest, state));
  EXPECT_EQ(state.deepest, 5u);
  EXPECT_FALSE(memo.IsFixedPoint(memo.DigestOf(Build("x"), state), state));
  memo.Clear();
  state.depth = 0;
  state.deepest = 0;
  EXPECT_FALSE(memo.IsFixedPoint(digest, state));
}

TEST_F(SimplifierMemoTest, NestedRepeatedGroupsSimplifyAsEachAlone) {
  // The same groups at several depths and in several terms: the memory must give what
  // simplifying each occurrence would.
  const char* whole = "( ( a + b ) ^ 2 * ( c + d ) + ( ( a + b ) ^ 2 * ( c + d ) ) * x ) * ( ( c + d ) * y + u )";
  const std::string once = SimplifyTwice(whole);
  EXPECT_NE(once, "(failed)");
  EXPECT_EQ(GetSimplifierState().depth, 0u);
  EXPECT_EQ(GetSimplifierState().deepest, 0u);  // the memory ends with the outermost call
  // The depth limit is still met where the nesting would pass it.
  GetSimplifierState().depthLimit = 2;
  EXPECT_EQ(Simplify("( ( ( ( a + b ) * c + d ) * x + u ) * y + v ) * w"), "(failed)");
}

}  // namespace
