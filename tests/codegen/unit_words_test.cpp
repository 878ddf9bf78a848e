// Unit names that are also words of the language (a function such as min, a command, a
// setting word): where units are expected they are units, in every place that takes units
// and in both dialects; and the older dialect's UNITS command, typed in the current one, is
// refused for what it is, not for its unit words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "codegen/codegen_fixture.h"
#include "interpreter/input/input_units.h"
#include "interpreter/input/input_values.h"
#include "interpreter/units/unit_table.h"
#include "symbolic/builtins/keyword_chain.h"
#include "symbolic/expr_node.h"

namespace {

// Every name of the unit table that the language also gives a meaning of its own.
std::vector<std::string> UnitWordsOfTheLanguage() {
  std::vector<std::string> words;
  for (const UnitCategory& category : GetUnitTable()) {
    for (const UnitRow& row : category.rows) {
      for (const char* name : row.names) {
        if (*name && (GetCanonicalKeywordQuietly(name) || GetReservedNameKeyword(name))) words.push_back(name);
      }
    }
  }
  return words;
}

class UnitWordsTest : public CodegenTest {
 protected:
  void SetUp() override {
    CodegenTest::SetUp();
    words = UnitWordsOfTheLanguage();
    ASSERT_NE(std::find(words.begin(), words.end(), "min"), words.end());
    ASSERT_NE(std::find(words.begin(), words.end(), "sec"), words.end());
    ASSERT_EQ(Line("Constant c"), 1);
    ASSERT_EQ(Line("SetAutoOverwrite ALL"), 1);
  }
  // The number a name holds, or NaN.
  double Value(const char* name) {
    const Symbol* s = Find(name);
    const ExprNode* v = s ? s->value.expr : nullptr;
    return v && v->kind == kNodeNumber && !v->next ? v->Number() : std::nan("");
  }
  // The unit word in every place of the current dialect that takes units.
  void ExpectReadAsUnits(const std::string& word) {
    EXPECT_EQ(Line(("Input c := 2 " + word).c_str()), 1) << word << " " << Numbers();
    const char* units = GetQuantityUnitsText(Find("c"), nullptr, false);
    EXPECT_EQ(units ? std::string(units) : "", word);
    EXPECT_EQ(Line(("Output c " + word).c_str()), 1) << word << " " << Numbers();
    EXPECT_EQ(Line("ClearOutput"), 1);
    EXPECT_EQ(Line(("k = ConvertUnits(3 " + word + ", " + word + ")").c_str()), 1) << word << " " << Numbers();
    EXPECT_EQ(Value("k"), 3) << word;
    EXPECT_EQ(Line(("GetUnitSystem(" + word + ")").c_str()), 254) << word << " " << Numbers();
    const std::string declared = "d" + std::to_string(++declarations);
    EXPECT_EQ(Line(("Constant " + declared + " = 2 " + word).c_str()), 1) << word << " " << Numbers();
    const char* declaredUnits = GetQuantityUnitsText(Find(declared.c_str()), nullptr, false);
    EXPECT_EQ(declaredUnits ? std::string(declaredUnits) : "", word);
  }

  std::vector<std::string> words;
  unsigned declarations = 0;
};

TEST_F(UnitWordsTest, AreUnitsWhereUnitsAreExpected) {
  for (const std::string& word : words) ExpectReadAsUnits(word);
  EXPECT_FALSE(log->Has("129")) << Numbers();
  EXPECT_FALSE(log->Has("455")) << Numbers();
  EXPECT_FALSE(log->Has("646")) << Numbers();
}

TEST_F(UnitWordsTest, AreUnitsOfTheOlderDialectsUnitsCommand) {
  ASSERT_EQ(Line("SetDefaults Vexlor"), 1);
  // The older dialect's own words as well.
  for (const std::string& word : UnitWordsOfTheLanguage()) {
    if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
  }
  for (const std::string& word : words) {
    EXPECT_EQ(Line(("UNITS c = " + word).c_str()), 1) << word << " " << Numbers();
    const char* units = GetQuantityUnitsText(Find("c"), nullptr, false);
    EXPECT_EQ(units ? std::string(units) : "", word);
  }
  EXPECT_FALSE(log->Has("129")) << Numbers();
  EXPECT_FALSE(log->Has("646")) << Numbers();
}

// In the current dialect units go with the Input values: the older command says so, whatever
// its units, and nothing is assigned.
TEST_F(UnitWordsTest, TheOlderUnitsCommandIsRefusedForWhatItIs) {
  words.push_back("m");
  for (const std::string& word : words) {
    log->Clear();
    EXPECT_EQ(Line(("UNITS tFinal = " + word + ", c = " + word).c_str()), 0) << word;
    EXPECT_EQ(Numbers(), "659") << word;
  }
  EXPECT_EQ(GetQuantityUnitsText(Find("c"), nullptr, false), nullptr);
  // Units is a word of the language: no quantity takes it as its name.
  log->Clear();
  EXPECT_EQ(Line("Variable Units"), 0);
  EXPECT_EQ(Line("Units = 4"), 0);
  EXPECT_EQ(Numbers(), "129 129");
  EXPECT_EQ(Find("Units"), nullptr);
}

}  // namespace
