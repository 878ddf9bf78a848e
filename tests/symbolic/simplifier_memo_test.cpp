// The memory of fixed points that spares the simplifier from simplifying settled groups
// again on every sweep around them.
#include <gtest/gtest.h>

#include "interpreter/memory/memory_pools.h"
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
  memo.ClearLasting();
  state.depth = 0;
  state.deepest = 0;
  EXPECT_FALSE(memo.IsFixedPoint(digest, state));
}

// The memory that lasts for the command keeps a fixed point from one simplification to the
// next only while everything the passes read of its Symbols is as it was.
TEST_F(SimplifierMemoTest, AFixedPointOutlivesItsSimplificationOnlyWhileItsSymbolsStayAsTheyWere) {
  SimplifierState& state = GetSimplifierState();
  SimplifierMemo& memo = state.memo;
  const char* list = "x * ( a + b ) ^ 2";
  const ListDigest digest = memo.DigestOf(Build(list), state);
  EXPECT_TRUE(digest.lasting);
  memo.AddFixedPoint(digest, 0);
  memo.Clear();  // the end of the outermost simplification
  EXPECT_TRUE(memo.IsFixedPoint(memo.DigestOf(Build(list), state), state));
  // Each thing the passes read of a Symbol, changed and restored.
  Symbol* a = symbols.Find("a");
  const char kind = a->kind;
  a->kind = kind == kKindConstant ? kKindVariable : kKindConstant;
  EXPECT_FALSE(memo.IsFixedPoint(memo.DigestOf(Build(list), state), state));
  a->kind = kind;
  a->signAttribute = 1;
  EXPECT_FALSE(memo.IsFixedPoint(memo.DigestOf(Build(list), state), state));
  a->signAttribute = 0;
  a->rows = 7;
  EXPECT_FALSE(memo.IsFixedPoint(memo.DigestOf(Build(list), state), state));
  a->rows = 0;
  const char* name = a->name;
  a->name = "a2";
  EXPECT_FALSE(memo.IsFixedPoint(memo.DigestOf(Build(list), state), state));
  a->name = name;
  EXPECT_TRUE(memo.IsFixedPoint(memo.DigestOf(Build(list), state), state));
  // A list that refers to a matrix is read through its cells: it lasts only for the running
  // simplification.
  symbols.Make(kKindMatrix, "M");
  const ListDigest withMatrix = memo.DigestOf(Build("x * M"), state);
  EXPECT_FALSE(withMatrix.lasting);
  memo.AddFixedPoint(withMatrix, 0);
  EXPECT_TRUE(memo.IsFixedPoint(withMatrix, state));
  memo.Clear();
  EXPECT_FALSE(memo.IsFixedPoint(withMatrix, state));
  // The next command starts with an empty memory.
  ResetCommandScratch();
  EXPECT_FALSE(memo.IsFixedPoint(memo.DigestOf(Build(list), state), state));
}

// A list that refers to no matrix is kept by the command's memory alone, which may lose it
// (a newer fixed point takes its slot): it is then simplified again, to the same list.
TEST_F(SimplifierMemoTest, AFixedPointTheMemoryLostIsSimplifiedAgainToTheSameList) {
  SimplifierState& state = GetSimplifierState();
  SimplifierMemo& memo = state.memo;
  const char* whole = "( ( a + b ) ^ 2 * ( c + d ) + x * ( c + d ) ) * ( ( c + d ) * y + u )";
  const std::string remembered = Simplify(whole);
  const ListDigest digest = memo.DigestOf(Build("a + b"), state);
  memo.AddFixedPoint(digest, 0);
  EXPECT_TRUE(memo.IsFixedPoint(digest, state));
  memo.ClearLasting();  // lost while the running simplification still goes on
  EXPECT_FALSE(memo.IsFixedPoint(digest, state));
  EXPECT_EQ(Simplify(whole), remembered);
  memo.Clear();
  memo.ClearLasting();
  EXPECT_EQ(Simplify(whole), remembered);
}

TEST_F(SimplifierMemoTest, ASymbolThatChangesBetweenSimplificationsIsReadAnew) {
  // x * |y| is settled while y has no sign; once y is declared positive the same tokens
  // simplify further, and the fixed point remembered before must not be taken for them.
  const std::string before = Simplify("x * abs ( y )");
  symbols.Find("y")->signAttribute = 1;
  const std::string after = Simplify("x * abs ( y )");
  EXPECT_NE(after, before);
  GetSimplifierState().memo.ClearLasting();
  EXPECT_EQ(Simplify("x * abs ( y )"), after);  // what an empty memory gives
  symbols.Find("y")->signAttribute = 0;
  EXPECT_EQ(Simplify("x * abs ( y )"), before);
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

TEST_F(SimplifierMemoTest, CheckedBuildsStopAtAFixedPointThatIsNone) {
#ifndef KINETRA_CHECKED_MEMO
  GTEST_SKIP() << "remembered fixed points are simplified again in the tests' build only";
#endif
  SimplifierState& state = GetSimplifierState();
  // x + x is no fixed point; a memory that held it for one would leave it as it is.
  state.memo.AddFixedPoint(state.memo.DigestOf(Build("a * ( x + x )"), state), 0);
  EXPECT_DEATH(Simplify("a * ( x + x )"), "Simplifier memory check failed");
  // Held for a group deep inside a list, it is found by the group's own lookup.
  state.memo.AddFixedPoint(state.memo.DigestOf(Build("y + y"), state), 0);
  EXPECT_DEATH(Simplify("b * ( c + d * ( u + ( y + y ) * w ) )"), "Simplifier memory check failed");
}

}  // namespace
