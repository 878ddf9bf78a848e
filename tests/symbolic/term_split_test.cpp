// Splitting a list into its terms and the factors of each in one walk gives what splitting
// the terms and then each term's factors gives, on every list of tokens, well formed or not;
// and a group's terms read from the list as it stands are its terms cut off at its ")"
// whenever that walk stops at the ")".
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "simplifier_fixture.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

using TermSplitTest = SimplifierTest;

// Random token texts: mostly sums of products with powers and groups, with stray operators
// and parentheses among them.
std::string RandomTokens(std::mt19937& rng, bool wellFormed) {
  static const char* const kOperands[] = {"a", "b", "x", "2", "-1", "0.5", "true", "i", "a1>"};
  static const char* const kStray[] = {"(", ")", "+", "*", "^", "/"};
  std::string text;
  int depth = 0;
  const int length = 1 + static_cast<int>(rng() % 24);
  bool wantOperand = true;
  for (int n = 0; n < length; ++n) {
    if (!wellFormed && rng() % 6 == 0) {
      text += kStray[rng() % 6];
      text += ' ';
      continue;
    }
    if (wantOperand) {
      const unsigned r = rng() % 10;
      if (r < 2) {
        text += r == 0 ? "( " : "sin ( ";
        ++depth;
        continue;  // an operand still follows
      }
      text += kOperands[rng() % 9];
      text += ' ';
      wantOperand = false;
      continue;
    }
    const unsigned r = rng() % 10;
    if (depth > 0 && r < 3) {
      text += ") ";
      --depth;
      continue;
    }
    text += r < 6 ? "* " : r < 8 ? "+ " : r < 9 ? "^ " : "/ ";
    wantOperand = true;
  }
  if (wellFormed) {
    if (wantOperand) text += "a ";
    while (depth-- > 0) text += ") ";
  }
  return text;
}

bool SameFactor(const FactorSpan& a, const FactorSpan& b) {
  return a.first == b.first && a.baseLast == b.baseLast && a.last == b.last;
}

void ExpectOneWalkSplit(ExprNode* list, const std::string& text) {
  std::vector<TermSpan> terms;
  std::vector<FactorSpan> factors;
  std::vector<uint32_t> starts;
  SplitTermsAndFactors(list, terms, factors, starts);
  std::vector<TermSpan> expectedTerms;
  SplitTopLevelTerms(list, expectedTerms);
  ASSERT_EQ(terms.size(), expectedTerms.size()) << text;
  ASSERT_EQ(starts.size(), terms.size() + 1) << text;
  EXPECT_EQ(starts.back(), factors.size()) << text;
  for (size_t t = 0; t < terms.size(); ++t) {
    EXPECT_EQ(terms[t].first, expectedTerms[t].first) << text << " term " << t;
    EXPECT_EQ(terms[t].last, expectedTerms[t].last) << text << " term " << t;
    std::vector<FactorSpan> expectedFactors;
    SplitFactors(expectedTerms[t].first, expectedTerms[t].last, expectedFactors);
    ASSERT_EQ(starts[t + 1] - starts[t], expectedFactors.size()) << text << " term " << t;
    for (size_t f = 0; f < expectedFactors.size(); ++f) {
      EXPECT_TRUE(SameFactor(factors[starts[t] + f], expectedFactors[f])) << text << " term " << t << " factor " << f;
    }
  }
}

TEST_F(TermSplitTest, OneWalkSplitsAsTermsThenFactors) {
  for (const char* text : {"a", "a * b + c", "a ^ 2 * ( b + c ) ^ -1 + sin ( x ) * 2", "a * b *", "a +",
                           "a + + b", "a * * b", "a ^ * b", "a * ^ b", "a ^ ^ b", "a ) + b", "( a + b",
                           "a * ( b + c", "a / b * c + d", "a * b /", "a / / b + c", ") a", "+ a", "* a",
                           "a + ) * b", "( a ) ( b ) ^ 2 + c"}) {
    ExpectOneWalkSplit(Build(text), text);
  }
  std::mt19937 rng(20261218);
  for (int n = 0; n < 4000; ++n) {
    const std::string text = RandomTokens(rng, n % 3 != 0);
    ExprNode* list = Build(text.c_str());
    // Half the lists are split first with their groups' links not yet known, half after the
    // general walks have made them known.
    if (n % 2) {
      std::vector<TermSpan> warm;
      SplitTopLevelTerms(list, warm);
      for (const TermSpan& t : warm) {
        std::vector<FactorSpan> f;
        SplitFactors(t.first, t.last, f);
      }
    }
    ExpectOneWalkSplit(list, text);
  }
}

// The terms of the group's contents read from the list as it stands, when their walk ends at
// the group's ")", are the terms of the contents cut off there.
TEST_F(TermSplitTest, AGroupsTermsReadInPlaceAreItsTermsCutOff) {
  std::mt19937 rng(1218);
  int readInPlace = 0, cutOff = 0;
  std::vector<std::string> texts = {"( a * ) + b", "( a + ) * b", "( a ^ ) * c", "( a + b * ( c + d ) ) ^ 2",
                                    "( ) * a", "( + a ) + b", "( a / ) + b", "( a * ( b ) * ) * c"};
  for (int n = 0; n < 3000; ++n) texts.push_back("( " + RandomTokens(rng, n % 4 != 0) + ") * u + v");
  for (const std::string& text : texts) {
    ExprNode* list = Build(text.c_str());
    ExprNode* close = FindCloseParen(list);
    if (!close || list->next == close) continue;
    std::vector<TermSpan> inPlace;
    SplitTopLevelTerms(list->next, inPlace);
    ASSERT_FALSE(inPlace.empty());
    ExprNode* inside = FindMatchingParen(list);
    ASSERT_NE(inside, nullptr) << text;
    inside->next = nullptr;
    std::vector<TermSpan> cut;
    SplitTopLevelTerms(list->next, cut);
    inside->next = close;
    if (inPlace.back().last->next != close) {
      ++cutOff;
      continue;
    }
    ++readInPlace;
    ASSERT_EQ(inPlace.size(), cut.size()) << text;
    for (size_t t = 0; t < cut.size(); ++t) {
      EXPECT_EQ(inPlace[t].first, cut[t].first) << text << " term " << t;
      EXPECT_EQ(inPlace[t].last, cut[t].last) << text << " term " << t;
    }
  }
  // Both ways are met.
  EXPECT_GT(readInPlace, 1000);
  EXPECT_GT(cutOff, 10);
}

// Checked builds stop where a term is handed factors that are not its own.
TEST_F(TermSplitTest, CheckedBuildsStopAtFactorsThatAreNotTheTerms) {
  if (!kCheckedSkips) GTEST_SKIP() << "handed factors are checked in the tests' build only";
  ExprNode* list = Build("a * b ^ 2 + c");
  std::vector<TermSpan> terms;
  std::vector<FactorSpan> factors;
  std::vector<uint32_t> starts;
  SplitTermsAndFactors(list, terms, factors, starts);
  CheckHandedFactors("test", terms[0], factors.data(), 2);  // its own: nothing happens
  EXPECT_DEATH(CheckHandedFactors("test", terms[0], factors.data(), 1), "split check failed: test");
  EXPECT_DEATH(CheckHandedFactors("test", terms[1], factors.data(), 1), "split check failed: test");
}

}  // namespace
