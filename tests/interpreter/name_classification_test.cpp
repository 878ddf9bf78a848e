/*
 * Checks how identifiers are classified by form and how new names are vetted. The first test
 * compares ClassifyIdentifier's returned kind character and recognised length against a table,
 * where kind 0 means rejected. The fixture tests run CheckNewIdentifier inside CapturePrinted and
 * compare both its result and the message numbers it printed. The last test checks that
 * GetBasisSubscriptIndex follows the basisSubscripts setting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/names/name_classification.h"
#include "symbol_test_fixture.h"

namespace {

using NameChecks = SymbolTableTest;

// A maxLength of 0 sets no limit: "abc" passes with 0 and with 3, but fails with 2. For a
// subscripted name such as "M[2,3]" the length counts only the name before the bracket.
TEST(NameClassification, FormsOfNames) {
  const struct {
    const char* name;
    size_t maxLength;
    char kind;
    size_t length;
  } cases[] = {
      {"x", 0, 'M', 1},         {"q_12", 0, 'M', 4},      {"x'", 0, 'F', 2},        {"x'''", 0, 'K', 4},
      {"x'a", 0, 0, 0},         {"v>", 0, 'X', 2},        {"D>>", 0, 'Z', 3},       {"T>>>", 0, '[', 4},
      {"v>>>>", 0, 0, 0},       {"v>x", 0, 0, 0},         {"M[2,3]", 0, '^', 1},    {"M[a[1]]", 0, '^', 1},
      {"M[2", 0, 0, 0},         {"M[2]x", 0, 0, 0},       {"1x", 0, 0, 0},          {"_x", 0, 0, 0},
      {"x+y", 0, 0, 0},         {"", 0, 0, 0},            {"abc", 2, 0, 0},         {"abc", 3, 'M', 3},
      {"Matrix[1]", 5, 0, 0},   {"f(x)", 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The value 99 is never expected, so a length left unset shows up as a mismatch.
    size_t length = 99;
    EXPECT_EQ(ClassifyIdentifier(c.name, c.maxLength, &length), c.kind) << c.name;
    if (c.kind) {
      EXPECT_EQ(length, c.length) << c.name;
    }
  }
  // A null name with a null length pointer is rejected with 0.
  EXPECT_EQ(ClassifyIdentifier(nullptr, 0, nullptr), 0);
}

TEST_F(NameChecks, NewNamesAndTheirMessages) {
  const std::string long65(65, 'a');
  const struct {
    const char* name;
    char expected;
    bool underscore;
    bool apostrophe;
    char result;
    std::vector<std::string> messages;
  } cases[] = {
      {"x", 0, true, true, 'M', {}},
      {"x'", 'M', true, true, 'F', {}},
      {"x''", 'M', true, true, 'K', {}},
      {"v>", 0, true, true, 'X', {}},
      {"v>", 'M', true, true, 0, {"106"}},
      {"", 0, true, true, 0, {"107"}},
      {"2x", 0, true, true, 0, {"108"}},
      {long65.c_str(), 0, true, true, 0, {"135"}},
      {"a_b", 'M', false, true, 0, {"783"}},
      {"k'", 'M', true, false, 0, {"784"}},
      {"M[1]", 'M', true, true, 0, {"143", "106"}},
      {"M[1]", 0, true, true, '^', {}},
      {"M[1]x", 'M', true, true, 0, {"143", "106"}},
      {"f(x)", 0, true, true, 0, {"250"}},
      {"f(x,y)", 0, true, true, 0, {"251"}},
      {"f(x,y,z)", 0, true, true, 0, {"106"}},
      {"x+y", 0, true, true, 0, {"106"}},
      {"x'", 'X', true, true, 0, {"106"}},
  };
  for (const auto& c : cases) {
    // The result starts at 1, which no row expects, so a call that never assigned it would fail.
    char result = 1;
    const Printed printed = CapturePrinted([&] {
      result = CheckNewIdentifier(c.name, kMaxAssignedNameLength, c.expected, c.underscore, c.apostrophe);
    });
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(printed.messages, c.messages) << c.name;
  }
  const Printed printed = CapturePrinted([&] { CheckNewIdentifier(long65.c_str(), 64, 0, true, true); });
  // Message 135 carries the rejected name and the limit as its arguments.
  EXPECT_EQ(printed.ArgumentsOf("135"), (std::vector<std::string>{long65, "64"}));
  // A name of exactly the limit's length, 64, is still accepted.
  EXPECT_EQ(CheckNewIdentifier(std::string(64, 'a').c_str(), 64, 0, true, true), 'M');
}

TEST_F(NameChecks, BasisSubscriptsFollowTheSetting) {
  EXPECT_EQ(GetBasisSubscriptIndex('x'), 1);
  EXPECT_EQ(GetBasisSubscriptIndex('Z'), 3);
  EXPECT_EQ(GetBasisSubscriptIndex('1'), 0);
  // After basisSubscripts is set to "123", digits take indexes and letters drop to 0.
  std::snprintf(GetSettings().basisSubscripts, sizeof GetSettings().basisSubscripts, "123");
  EXPECT_EQ(GetBasisSubscriptIndex('2'), 2);
  EXPECT_EQ(GetBasisSubscriptIndex('y'), 0);
}

}  // namespace
