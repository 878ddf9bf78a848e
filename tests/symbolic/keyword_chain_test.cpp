// The keyword chain: words to the canonical keyword of the first group that takes them, the
// flags Help uses, and the names it leaves to the user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/declarations/builtin_names.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "support/message_log.h"
#include "support/test_session.h"
#include "symbolic/builtins/keyword_chain.h"
#include "symbolic/scanner/expression_text.h"

namespace {

class KeywordChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSessionForTest();
    ResetSymbolTable();
  }
  void TearDown() override {
    GetSettings().legacyDefaults = false;
    ResetMemoryForTest();
  }
  static std::string Canonical(const char* word) {
    const char* k = GetCanonicalKeywordQuietly(word);
    return k ? k : "(none)";
  }
};

TEST_F(KeywordChainTest, WordsGiveTheKeywordOfTheirFirstGroup) {
  const struct {
    const char* word;
    const char* keyword;
  } cases[] = {
      {"Plus", "+"},         {"Minus", "+"},          {"pi", "pi"},           {"Mass", "Mass"},
      {"GetMass", "GetMass"}, {"Times", "*"},         {"Divide", "*"},        {"equals", "="},
      {"true", "TrueFalse"}, {"elseIf", "if"},        {"sindeg", "sindeg"},   {"atan2", "atan2"},
      {"sqrt", "SquareRoot"}, {"D", "D"},             {"Dt", "Dt"},           {"FactorLinearDeep", "FactorLinear"},
      {"RoundDigits", "RoundDigits"}, {"Quit", "Quit"}, {"Exit", "Quit"},     {"RigidBody", "RigidBody"},
      {"GetDigits", "SetDigits"}, {"VEXLOR", "VEXLOR"}, {"Constrain", "Constrain"},
      {"GetQuadraticRoots", "(none)"},  // polynomial names are reserved only through GetPolynomialRoots
      {"qwerty", "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Canonical(c.word), c.keyword) << c.word;
}

TEST_F(KeywordChainTest, AbbreviationsDoNotReserveShortNames) {
  // Only whole words count: Ti, Tim, Di or Div stay names (T is the independent variable t
  // until that is renamed; names ignore letter case).
  for (const char* word : {"Ti", "Tim", "Di", "Div", "Divid", "Pl", "Ex", "Ma"}) {
    EXPECT_EQ(Canonical(word), "(none)") << word;
  }
  ASSERT_EQ(DeclareIndependentVariable("IndependentVariable", "tau"), 1);
  EXPECT_EQ(Canonical("T"), "(none)");
}

TEST_F(KeywordChainTest, TheIndependentVariableIsReservedUnderItsCurrentName) {
  EXPECT_EQ(Canonical("t"), "t");
  ASSERT_EQ(DeclareIndependentVariable("IndependentVariable", "tau"), 1);
  EXPECT_EQ(Canonical("tau"), "t");
  EXPECT_EQ(Canonical("t"), "(none)");
}

TEST_F(KeywordChainTest, FlagsForHelpAndNoticesWhenNotQuiet) {
  CanonicalKeywordFlags flags;
  EXPECT_STREQ(GetCanonicalKeyword("Kinetra", &flags), "GetDefaults");
  EXPECT_TRUE(flags.product);
  EXPECT_FALSE(flags.defaults);
  EXPECT_STREQ(GetCanonicalKeyword("SetDefaults", &flags), "GetDefaults");
  EXPECT_TRUE(flags.defaults);
  EXPECT_FALSE(flags.product);
  EXPECT_NE(GetCanonicalKeyword("SetUnitSystem", &flags), nullptr);
  EXPECT_TRUE(flags.unitSystem);
  MessageLog log;
  EXPECT_STREQ(GetCanonicalKeyword("ZEE_NOT", nullptr), "SetNoZeeSymbol");
  EXPECT_TRUE(log.Has("029"));
  log.Clear();
  EXPECT_STREQ(GetCanonicalKeywordQuietly("ZEE_NOT"), "SetNoZeeSymbol");
  EXPECT_TRUE(log.messages().empty());
}

// A reserved word is refused with a free name to take instead; the built-in word is named
// only when the name is another spelling of it (its Get or Set form, its plural), never a
// word of its own filed under another topic.
TEST_F(KeywordChainTest, ReservedNamesAreRefusedWithAFreeName) {
  MessageLog log;
  EXPECT_TRUE(CheckNotBuiltinName("Plus"));
  EXPECT_EQ(log.ArgumentsOf("129"), (std::vector<std::string>{"Plus", "Plus1"}));
  EXPECT_FALSE(CheckNotBuiltinName("Tim"));
  // A name an expression does not know: every word of the language is refused as one, the
  // words of commands and methods too, and the older dialect's own words in either dialect;
  // only Time stays a name.
  const struct {
    const char* name;
    const char* number;  // null: nothing said
    std::vector<std::string> arguments;
  } cases[] = {
      {"times", "129", {"times", "times1"}},
      {"sqrt", "129", {"sqrt", "sqrt1"}},
      {"time", nullptr, {}},
      {"mass", "129", {"mass", "mass1"}},
      {"Kane", "129", {"Kane", "Kane1"}},
      {"Speed", "613", {"Speed", "GetSpeed", "Speed1"}},
      {"GetConstant", "613", {"GetConstant", "Constant", "GetConstant1"}},
      {"GetSystems", "613", {"GetSystems", "System", "GetSystems1"}},
      {"Plot", "129", {"Plot", "Plot1"}},
      {"d", "129", {"d", "dd"}},
      {"RotateZ", "129", {"RotateZ", "RotateZ1"}},
      {"Max", "129", {"Max", "Max1"}},
      {"Denominator", "129", {"Denominator", "Denominator1"}},
      {"Step", "129", {"Step", "Step1"}},
      {"FlexibleFrame", "129", {"FlexibleFrame", "FlexibleFrame1"}},
      {"MotionVariable", "129", {"MotionVariable", "MotionVariable1"}},
      {"Represent", "129", {"Represent", "Represent1"}},
      {"CM", "129", {"CM", "CM1"}},
      {"speeds2", nullptr, {}},
  };
  for (const auto& c : cases) {
    log.Clear();
    CheckNotReservedName(c.name);
    if (!c.number) {
      EXPECT_TRUE(log.messages().empty()) << c.name;
      continue;
    }
    ASSERT_EQ(log.messages().size(), 1u) << c.name;
    EXPECT_EQ(log.messages()[0].number, c.number) << c.name;
    EXPECT_EQ(log.messages()[0].arguments, c.arguments) << c.name;
  }
}

// A word at the start of a statement is a command (its argument after a blank), a function
// or method (its arguments in parentheses), or a syntax word, by the first group of the
// chain that accepts it.
TEST_F(KeywordChainTest, WordsAreClassifiedByHowAStatementUsesThem) {
  const struct {
    const char* word;
    KeywordUse use;
  } cases[] = {
      {"SetLineSpacing", KeywordUse::kCommand}, {"cd", KeywordUse::kCommand},
      {"Save", KeywordUse::kCommand},           {"Input", KeywordUse::kCommand},
      {"Constants", KeywordUse::kCommand},      {"Units", KeywordUse::kCommand},
      {"Code", KeywordUse::kCommand},           {"SetGeneralizedSpeed", KeywordUse::kFunction},
      {"ConvertUnits", KeywordUse::kFunction},  {"Derivative", KeywordUse::kFunction},
      {"Kane", KeywordUse::kFunction},          {"RotateZ", KeywordUse::kFunction},
      {"Plus", KeywordUse::kSyntax},            {"pi", KeywordUse::kSyntax},
      {"Kinetra", KeywordUse::kNone},           {"speeds2", KeywordUse::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyKeywordUse(c.word), c.use) << c.word;
}

TEST_F(KeywordChainTest, AWordOfTheLanguageCalledAsAFunctionSaysWhatItIs) {
  MessageLog log;
  EXPECT_TRUE(ReportWordCalledAsFunction("Deriv"));
  EXPECT_EQ(log.ArgumentsOf("686"), (std::vector<std::string>{"Deriv"}));
  log.Clear();
  // A Get form of a command word names the command, whose help tells its use.
  EXPECT_TRUE(ReportWordCalledAsFunction("GetConstants"));
  EXPECT_EQ(log.ArgumentsOf("614"), (std::vector<std::string>{"GetConstants", "Constant"}));
  log.Clear();
  EXPECT_FALSE(ReportWordCalledAsFunction("myFunction"));
  EXPECT_TRUE(log.messages().empty());
}

}  // namespace
