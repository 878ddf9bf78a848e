// Splitting several symbols off a sum in one pass gives what splitting them off one after
// another gives: the same coefficients, node for node, and the same rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "simplifier_fixture.h"
#include "symbolic/expr/expr_coefficients.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

using CoefficientSplitTest = SimplifierTest;

std::string Dump(const ExprNode* list) {
  if (!list) return "(failed)";
  return IsZeroSentinel(list) ? "(zero)" : DumpExpression(list);
}

std::vector<Symbol*> SymbolsOf(const TestSymbols& symbols, const char* names) {
  std::vector<Symbol*> list;
  std::istringstream in(names);
  for (std::string name; in >> name;) list.push_back(symbols.Find(name));
  return list;
}

// The coefficients and the rest as one text, from the splits one after another.
std::string SequentialSplits(const ExprNode* list, const std::vector<Symbol*>& symbols) {
  std::string text;
  const ExprNode* rest = list;
  for (const Symbol* s : symbols) {
    ExprNode* remaining = nullptr;
    ExprNode* coefficient = SplitCoefficientOfSymbol(rest, s, &remaining);
    if (!coefficient) return "(failed)";
    text += Dump(coefficient) + " | ";
    // Once every term has gone, the zero left stays that zero (splitting it again would
    // give a written zero).
    if (!IsZeroSentinel(rest)) rest = remaining;
  }
  return text + Dump(rest);
}

std::string OnePassSplit(const ExprNode* list, const std::vector<Symbol*>& symbols) {
  std::vector<ExprNode*> coefficients;
  ExprNode* rest = nullptr;
  if (!SplitCoefficientsOfSymbols(list, symbols, coefficients, &rest)) return "(failed)";
  std::string text;
  for (const ExprNode* c : coefficients) text += Dump(c) + " | ";
  return text + Dump(rest);
}

TEST_F(CoefficientSplitTest, OnePassEqualsOneSymbolAfterAnother) {
  struct Case {
    const char* list;
    const char* symbols;
    const char* expected;
  };
  const Case cases[] = {
      {"2 * x + y", "x", "2 | y"},
      {"x", "x", "1 | (zero)"},
      {"k", "x y", "(zero) | (zero) | k"},
      // A term holding both goes with the symbol split first, whatever its factor order.
      {"y * x + 3 * y * z + x + z", "x y", "y + 1 | 3 * z | z"},
      {"y * x + 3 * y * z + x + z", "y x", "x + 3 * z | 1 | z"},
      // A group that is the only factor holding the symbols, with factors on both sides.
      {"a * ( x * b + y * c + d ) * w + x * k", "x y", "b * a * w + k | c * a * w | a * ( d ) * w"},
      {"( x * b + y * c ) * ( d + k )", "y x", "c * ( d + k ) | b * ( d + k ) | (zero)"},
      {"a * ( x + y )", "x y", "a | a | (zero)"},
      {"( x ) * a + b", "x", "a | b"},
      // Groups within groups, the symbols in an order other than that of their occurrence.
      {"a * ( b * ( x + y * c + k ) + x * d + w ) + y", "y x",
       "c * b * a + 1 | ( b + d ) * a | a * ( b * ( k ) + w )"},
      // Several factors hold the symbols: the term is split symbol by symbol. The symbol
      // itself as a factor takes the whole term; two groups holding it give no linear
      // coefficient (taking one group's would drop the other's terms).
      {"( x * b + y * c ) * ( x * d + k )", "x y", "(failed)"},
      {"( x * a + b ) * x + c", "x", "( x * a + b ) | c"},
      {"x * ( x * a + b ) * y + c", "x y", "( x * a + b ) * y | (zero) | c"},
      {"x * a1> + y * a2> + z * a1>", "x y", "a1> | a2> | z * a1>"},
      // Vectors in groups: the coefficients are multiplied as vectors are.
      {"a * ( x * a1> + y * a2> ) + ( b + x ) * a2> + 2 * ( x * c + y ) * a1>", "x y",
       "a * a1> + a2> + 2 * c * a1> | a * a2> + 2 * a1> | ( b ) * a2>"},
  };
  for (const Case& c : cases) {
    const std::vector<Symbol*> list = SymbolsOf(symbols, c.symbols);
    ExprNode* expression = Build(c.list);
    testing::internal::CaptureStdout();
    const std::string sequential = SequentialSplits(expression, list);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(sequential, c.expected) << c.list;
    testing::internal::CaptureStdout();
    EXPECT_EQ(OnePassSplit(expression, list), sequential) << c.list;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.list;  // the one pass prints nothing
    EXPECT_EQ(Dump(expression), Dump(Build(c.list))) << c.list;  // its list is only read
  }
}

TEST_F(CoefficientSplitTest, OnePassRefusesWhatTheSequentialSplitsReject) {
  for (const char* list : {"x ^ 2 + y", "sin ( x ) * y", "( x + y ) ^ 2", "a * ( b + x ^ 2 )", "x * y + sin ( y )",
                           "a * ( b * ( cos ( y ) + c ) + x )"}) {
    const std::vector<Symbol*> symbols2 = SymbolsOf(symbols, "x y");
    ExprNode* expression = Build(list);
    testing::internal::CaptureStdout();
    EXPECT_EQ(SequentialSplits(expression, symbols2), "(failed)") << list;
    testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    EXPECT_EQ(OnePassSplit(expression, symbols2), "(failed)") << list;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << list;
  }
}

// Random sums of products, with groups inside groups (the one pass goes through these),
// and symbols where no linear coefficient exists or the term must be split symbol by symbol:
// raised to powers, in function arguments, in groups with powers, after a divide, in two
// factors of one term.
class RandomSums {
 public:
  explicit RandomSums(uint32_t seed) : rng_(seed) {}

  std::string Sum(int depth) {
    std::string text = Term(depth);
    for (int k = Pick(3); k > 0; --k) text += " + " + Term(depth);
    return text;
  }
  // Two to four of the symbols x y z u, in a random order.
  std::string Symbols() {
    std::vector<std::string> names{"x", "y", "z", "u"};
    std::shuffle(names.begin(), names.end(), rng_);
    names.resize(2 + Pick(3));
    std::string text;
    for (const std::string& name : names) text += name + " ";
    return text;
  }

 private:
  uint32_t Pick(uint32_t n) { return rng_() % n; }
  std::string Term(int depth) {
    std::string text = Factor(depth);
    for (int k = Pick(3); k > 0; --k) text += " * " + Factor(depth);
    if (Pick(16) == 0) text += " / " + Factor(0);
    return text;
  }
  std::string Factor(int depth) {
    static const char* const kPlain[] = {"x", "y", "z", "u", "a", "b", "c", "k", "2", "0.5", "-1"};
    const uint32_t roll = Pick(depth > 0 ? 24 : 20);
    if (roll < 15) return kPlain[Pick(11)];
    switch (roll) {
      case 15: return std::string(kPlain[Pick(4)]) + " ^ 2";
      case 16: return "sin ( " + Sum(0) + " )";
      case 17: return "0";
      case 18: return "( " + Term(0) + " )";
      case 19: return "( " + Sum(0) + " ) ^ 2";
      default: return "( " + Sum(depth - 1) + " )";
    }
  }
  std::mt19937 rng_;
};

TEST_F(CoefficientSplitTest, OnePassEqualsOneSymbolAfterAnotherOnRandomNestedSums) {
  RandomSums random(20261218);
  int split = 0;
  for (int n = 0; n < 3000; ++n) {
    const std::string text = random.Sum(3);
    const std::vector<Symbol*> list = SymbolsOf(symbols, random.Symbols().c_str());
    ExprNode* expression = Build(text.c_str());
    testing::internal::CaptureStdout();
    const std::string sequential = SequentialSplits(expression, list);
    testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    const std::string onePass = OnePassSplit(expression, list);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << text;
    ASSERT_EQ(onePass, sequential) << text;
    EXPECT_EQ(Dump(expression), Dump(Build(text.c_str()))) << text;
    if (onePass != "(failed)") ++split;
  }
  // Most of the sums split; the rest are refused as the symbol-by-symbol splits refuse them.
  EXPECT_GT(split, 1500);
}

}  // namespace
