// A command line with several items is taken whole or not at all: the Input, ClearInput and
// declaration lines below, each run on the session the lines before it left, and what the
// session holds after each (Input values, declared names, values).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "interpreter/input/input_values.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "workspace_fixture.h"

namespace {

constexpr const char* kNoValue = nullptr;

struct Row {
  const char* line;
  uint8_t result;
  std::vector<std::string> messages;                           // numbered messages, in order
  std::vector<std::pair<const char*, const char*>> inputs;     // Input value text, or none
  std::vector<std::pair<const char*, char>> kinds;             // declared kind, 0 for none
};

class WholeLinesTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    GetSettings().autoOverwrite = kOn;  // replacing a value asks nothing
  }

  void Check(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      log->Clear();
      EXPECT_EQ(Line(row.line), row.result) << row.line << ": " << Numbers();
      std::vector<std::string> numbers;
      for (const LoggedMessage& m : log->messages()) numbers.push_back(m.number);
      EXPECT_EQ(numbers, row.messages) << row.line;
      for (const auto& [name, text] : row.inputs) {
        const char* stored = GetInputValueTextOfQuantity(nullptr, name);
        if (text) {
          EXPECT_STREQ(stored, text) << row.line << ": " << name;
        } else {
          EXPECT_EQ(stored, nullptr) << row.line << ": " << name << " holds " << stored;
        }
      }
      for (const auto& [name, kind] : row.kinds) {
        const Symbol* s = FindSymbol(name, false, true);
        EXPECT_EQ(s ? s->kind : 0, kind) << row.line << ": " << name;
      }
    }
  }
};

TEST_F(WholeLinesTest, AnInputLineWithABadItemSetsNothing) {
  Check({
      {"Constant a1, a2, k", 1, {}, {}, {{"a1", '4'}, {"a2", '4'}, {"k", '4'}}},
      {"Variable x'", 1, {}, {}, {{"x", '@'}}},
      // The items before the bad one are not kept, and those after it not dropped unnamed.
      {"Input a1 = 1, bad = 2, a2 = 3", 0, {"082", "993"}, {{"a1", kNoValue}, {"a2", kNoValue}}, {}},
      {"Input k = 2, cc = 1, Kk = 3, x = 1, tFinal = 1, tStep = 0.5",
       0,
       {"082", "082", "993"},
       {{"k", kNoValue}, {"x", kNoValue}, {"tFinal", kNoValue}, {"tStep", kNoValue}},
       {}},
      {"Input a1 = 1, a2 = 3", 1, {}, {{"a1", "1"}, {"a2", "3"}}, {}},
      // Every refused item is named; a line of one item needs no list of them.
      {"Input a1 = 5, a2 = 3 parsnips, nothing = 1", 0, {"455", "461", "082", "993"}, {{"a1", "1"}, {"a2", "3"}}, {}},
      {"Input a2 = 7 kgs", 0, {"990"}, {{"a2", "3"}}, {}},
      {"Input a1 = 2 kg, a2 = 4", 1, {}, {{"a1", "2"}, {"a2", "4"}}, {}},
      // The hint for two units written together is their product.
      {"Input a1 = 5 Nm", 0, {"455", "991", "461"}, {{"a1", "2"}}, {}},
      // What a ClearInput line would do is clearing: its note says nothing was cleared.
      {"ClearInput a1, nothing", 0, {"082", "979"}, {{"a1", "2"}}, {}},
      {"ClearInput a1, a2", 1, {}, {{"a1", kNoValue}, {"a2", kNoValue}}, {}},
  });
}

// The sign of tStep is judged against the span the whole line leaves, and the warning that a
// stored step no longer fits comes once the line is in.
TEST_F(WholeLinesTest, TheStepIsJudgedAgainstTheSpanOfTheWholeLine) {
  Check({
      {"Input tStep = 0.5", 1, {}, {{"tStep", "0.5"}}, {}},
      {"Input tInitial = 2, tFinal = 0, tStep = -0.5", 1, {}, {{"tInitial", "2"}, {"tFinal", "0"}, {"tStep", "-0.5"}}, {}},
      {"Input tFinal = 5", 1, {"273"}, {{"tFinal", "5"}, {"tStep", "-0.5"}}, {}},
      {"Input tStep = 1, tFinal = -3", 0, {"962", "993"}, {{"tFinal", "5"}, {"tStep", "-0.5"}}, {}},
      {"Input tStep = 1, tFinal = 3 min", 1, {"764"}, {{"tFinal", "3"}, {"tStep", "1"}}, {}},
      {"Input tFinal = 1 min, tInitial = 2 min", 1, {"273"}, {{"tInitial", "2"}}, {}},
  });
}

TEST_F(WholeLinesTest, ADeclarationWithABadItemDeclaresNothing) {
  Check({
      // T is the time t; G and F are not declared without it.
      {"Specified F, T, G", 0, {"114", "626", "625"}, {}, {{"F", 0}, {"G", 0}}},
      // g is G of an earlier item of the same line.
      {"Constant k, L, c, G, kc, xs, g, mQ, mR, Fa",
       0,
       {"968", "626", "625"},
       {},
       {{"k", 0}, {"G", 0}, {"mQ", 0}, {"Fa", 0}}},
      {"Constant k, L, c, G, kc, xs, mQ, mR, Fa", 1, {}, {}, {{"k", '4'}, {"G", '4'}, {"Fa", '4'}}},
      {"Constant c1 = 3 parsnips, c2 = 3 Kg, c3 = 2",
       0,
       {"455", "461", "455", "601", "461", "604", "625"},
       {},
       {{"c1", 0}, {"c2", 0}, {"c3", 0}}},
      {"Constant w = 2*u1, w2 = 3", 0, {"917", "180", "604", "625"}, {}, {{"w", 0}, {"w2", 0}}},
      // A value may use an item before it, and a prime an earlier item of the same base.
      {"Constant w = 3, w2 = 2*w, w3 = w2 + 1", 1, {"604"}, {{"w", "3"}}, {{"w", '4'}, {"w2", '4'}, {"w3", '4'}}},
      {"Variable y, y'", 1, {}, {}, {{"y", '@'}, {"y'", 'F'}}},
      {"Variable z, z", 0, {"968", "625"}, {}, {{"z", 0}}},
      {"Variable z', Z", 0, {"968", "626", "625"}, {}, {{"z", 0}}},
  });
}

}  // namespace
