// The term pass remembers the terms it left as they were during a command: a term comes back
// to it as it was only when everything the pass reads is as it was, the term's tokens, what
// the pass reads of its names, the settings and whether the sweep has changed anything yet.
#include <gtest/gtest.h>

#include <string>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "simplifier_fixture.h"
#include "support/expr_builder.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

using SettledTermsTest = SimplifierTest;

// One run of the term pass under the given changed flag; the token text after it.
std::string RunTermPass(ExprNode*& list, uint8_t changedFlag) {
  SimplifierState& state = GetSimplifierState();
  state.changed = changedFlag;
  EXPECT_TRUE(TermPass(list, changedFlag != 0));
  state.changed = 0;
  return DumpExpression(list);
}

// The term pass run until it leaves the term alone: the term is then remembered as settled.
std::string Settle(ExprNode*& list, uint8_t changedFlag) {
  std::string text = RunTermPass(list, changedFlag);
  for (int i = 0; i < 4; ++i) {
    const std::string again = RunTermPass(list, changedFlag);
    if (again == text) break;
    text = again;
  }
  return text;
}

TEST_F(SettledTermsTest, ATermSettledUnderOneStateIsRewrittenWhenWhatThePassReadsChanges) {
  Settings& settings = GetSettings();
  struct Case {
    const char* tokens;
    void (*change)(SettledTermsTest&, Settings&);
    void (*restore)(SettledTermsTest&, Settings&);
  };
  const Case cases[] = {
      // Trailing negative powers are gathered only while the sweep has changed nothing: the
      // flag is flipped by the runs below, not here.
      {"x ^ -1 * y ^ -2", nullptr, nullptr},
      // exp(x)^w becomes exp(x w) under SetComplex ON only for an exponent known to be real.
      {"y * exp ( x ) ^ w",
       [](SettledTermsTest& t, Settings&) { t.symbols.Find("w")->signAttribute = 1; },
       [](SettledTermsTest& t, Settings&) { t.symbols.Find("w")->signAttribute = 0; }},
      // sin(x) cos(x)^-1 becomes tan(x) only under SetAutoTrigonometry ON.
      {"sin ( x ) * cos ( x ) ^ -1", [](SettledTermsTest&, Settings& s) { s.autoTrigonometry = kOn; },
       [](SettledTermsTest&, Settings& s) { s.autoTrigonometry = kOff; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tokens);
    settings.complex = kOn;
    settings.autoTrigonometry = kOff;
    ExprNode* list = Build(c.tokens);
    const uint8_t settledFlag = c.change ? 0 : 1;
    const std::string settled = Settle(list, settledFlag);
    EXPECT_EQ(RunTermPass(list, settledFlag), settled);  // remembered: left as it is
    // In the other state the remembered term is rewritten, as a pass without any memory
    // rewrites a fresh copy of it.
    if (c.change) c.change(*this, settings);
    constexpr uint8_t kNothingChangedYet = 0;
    const std::string rewritten = RunTermPass(list, kNothingChangedYet);
    EXPECT_NE(rewritten, settled);
    ResetSimplifierState();
    ExprNode* fresh = Build(settled.c_str());
    EXPECT_EQ(RunTermPass(fresh, kNothingChangedYet), rewritten);
    // Back in the first state the settled term is settled again.
    if (c.restore) c.restore(*this, settings);
    ExprNode* again = Build(settled.c_str());
    EXPECT_EQ(RunTermPass(again, settledFlag), settled);
  }
  settings.complex = kOff;
}

// Long sums of the same products simplify as they do with an empty memory, in the same
// command and after it.
TEST_F(SettledTermsTest, RepeatedProductsSimplifyAsWithAnEmptyMemory) {
  const char* lists[] = {
      "2 * x * y + 3 * y * x + x ^ 2 * x ^ -1 * y + z * ( x * y + y * x )",
      "x * y * z + z * y * x + ( 2 * x * y ) ^ 2 + y ^ -1 * x ^ -1 * z ^ -2",
      "sin ( x ) * cos ( x ) + cos ( x ) * sin ( x ) + abs ( x ) * abs ( y ) * p",
  };
  std::string expected[3];
  for (int i = 0; i < 3; ++i) {
    ResetSimplifierState();
    expected[i] = Simplify(lists[i]);
  }
  ResetSimplifierState();
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Simplify(lists[i]), expected[i]) << lists[i];
  }
}

}  // namespace
