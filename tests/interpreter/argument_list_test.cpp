/*
 * Tests the reading of argument text, starting with SplitArguments, which cuts a text in place at
 * top-level commas into NUL-ended items that Items walks with NextStringInList. FindAssignment and
 * CountPrimes find an assignment operator and the primes of a name. ParseAssignmentList turns the
 * split items into a matrix of name Symbols, with the value, unit and factor lists asked for
 * through AssignmentListRequest. ParseNameListIntoMatrix and CheckToleranceArguments are tested on
 * their own. Refusals are captured with CapturePrinted and checked by message number and
 * arguments.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/assignment_list.h"
#include "interpreter/arguments/string_list.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "symbolic/expr/expr_copy.h"
#include "symbol_test_fixture.h"

namespace {

using ArgumentListTest = SymbolTableTest;

// Reads exactly count items from the start of the buffer, so the list must already have been split
// with at least that many items.
std::vector<std::string> Items(const char* list, unsigned count) {
  std::vector<std::string> out;
  for (const char* p = list; count--; p = NextStringInList(p)) out.push_back(p);
  return out;
}

// A cell that is no Symbol, or a Symbol without a name, shows as "?", and a null list gives an
// empty vector.
std::vector<std::string> CellNames(const Symbol* list) {
  std::vector<std::string> out;
  for (uint64_t i = 0; list && i < CountMatrixCells(*list); ++i) {
    const Symbol* s = GetMatrixCellSymbol(*list, i);
    out.push_back(s && s->name ? s->name : "?");
  }
  return out;
}

// The cases show that commas inside parentheses, brackets, braces and quotes do not split. Leading
// spaces stay in an item, a trailing comma adds no empty item, and an empty text gives no items.
TEST_F(ArgumentListTest, SplittingAtTopLevelCommas) {
  const struct {
    const char* text;
    char terminator;
    unsigned count;
    std::vector<std::string> items;
    const char* rest;  // what follows where the split stopped
  } cases[] = {
      {"a, f(b, c), [d, e], {g, h}", 0, 4, {"a", " f(b, c)", " [d, e]", " {g, h}"}, ""},
      {"a,b,", 0, 2, {"a", "b"}, ""},
      {"", 0, 0, {}, ""},
      {")x", ')', 0, {}, ")x"},
      {"a, \"b, c\")tail", ')', 2, {"a", " \"b, c\""}, "tail"},
      {"x,)rest", ')', 1, {"x"}, "rest"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    // 99 is set first, so the test sees that the split writes the count even when it is zero.
    unsigned count = 99;
    char* stop = SplitArguments(text.data(), &count, c.terminator, true, true);
    ASSERT_NE(stop, nullptr) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
    EXPECT_EQ(Items(text.data(), count), c.items) << c.text;
    // With a terminator, stop points at it, and stop + 1 is the remaining text.
    if (c.count && c.terminator) {
      EXPECT_STREQ(stop + 1, c.rest) << c.text;
    }
    // Without a terminator, the split runs to the end, and stop points at the text's NUL.
    if (!c.terminator) {
      EXPECT_EQ(*stop, 0) << c.text;
    }
  }
}

// An unclosed parenthesis fails with message 279, naming the bracket and the text it opens. The
// count still reaches 2, but the text is left uncut.
TEST_F(ArgumentListTest, SplittingFailures) {
  std::string text = "a, f(b, c";
  unsigned count = 0;
  Printed printed = CapturePrinted([&] { EXPECT_EQ(SplitArguments(text.data(), &count, 0, true, true), nullptr); });
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(printed.ArgumentsOf("279"), (std::vector<std::string>{"(", "(b, c"}));
  EXPECT_EQ(text, "a, f(b, c");  // nothing cut
  std::string open = "a, b";
  // With the fourth argument false, a missing ')' fails with message 278, naming the terminator
  // and the last item.
  printed = CapturePrinted([&] { EXPECT_EQ(SplitArguments(open.data(), &count, ')', false, true), nullptr); });
  EXPECT_EQ(printed.messages, std::vector<std::string>{"278"});
  EXPECT_EQ(printed.ArgumentsOf("278"), (std::vector<std::string>{")", " b"}));
}

// The position is that of the '='. op receives the character before it for a compound operator,
// and 0 otherwise. An '=' inside parentheses, brackets or quotes is not found, and "==" yields its
// first '=' with no operator.
TEST(ArgumentSplit, AssignmentsAndPrimes) {
  const struct {
    const char* text;
    int position;  // of the '=', -1 none
    char op;
  } cases[] = {{"x += 1", 3, '+'},  {"x == 1", 2, 0},    {"=1", 0, 0},        {"y:=2", 2, ':'},
               {"f(a=1)", -1, 0},   {"m[i=2] ^= 3", 8, '^'}, {"\"a=b\"=c", 2, 0}, {"x", -1, 0}};
  for (const auto& c : cases) {
    // 'q' is set first, so the test sees that op is written even when no assignment is found.
    char op = 'q';
    const char* at = FindAssignment(c.text, &op);
    EXPECT_EQ(at ? static_cast<int>(at - c.text) : -1, c.position) << c.text;
    EXPECT_EQ(op, c.op) << c.text;
  }
  // Both modes count the three primes and overwrite them with NULs, leaving "x" followed by four
  // zero bytes.
  char name[] = "x'''";
  EXPECT_EQ(CountPrimes(name, false), 3u);
  EXPECT_EQ(CountPrimes(name, true), 3u);
  EXPECT_EQ(std::memcmp(name, "x\0\0\0", 5), 0);
}

// A NUL-separated list of the items, in a buffer that lives for the test.
struct ItemList {
  // The text is copied and NUL-ended before it is split in place, so the items stay in the buffer
  // for the life of the object.
  explicit ItemList(const std::string& text) : buffer(text.begin(), text.end()) {
    buffer.push_back(0);
    SplitArguments(buffer.data(), &count, 0, true, true);
  }
  std::vector<char> buffer;
  unsigned count = 0;
};

// An item without a value gives a zero expression in the values list. An item without units gives
// a null units text, and kg gives the factor 1.
TEST_F(ArgumentListTest, NamesAndValues) {
  FindOrCreateSymbol('@', "x");
  FindOrCreateSymbol('@', "y");
  FindOrCreateSymbol('4', "k");
  ItemList list("x = 2, y, k=3 kg");
  AssignmentListRequest request;
  request.wantValues = request.wantUnitsTexts = request.wantFactors = true;
  request.unitsAllowed = true;
  AssignmentLists out;
  Symbol* names = ParseAssignmentList("Input", list.buffer.data(), list.count, request, &out);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(CellNames(names), (std::vector<std::string>{"x", "y", "k"}));
  ASSERT_NE(out.values, nullptr);
  EXPECT_EQ(out.values->value.cells[0]->Number(), 2.0);
  EXPECT_TRUE(IsZeroExpression(out.values->value.cells[1]));
  EXPECT_EQ(out.values->value.cells[2]->Number(), 3.0);
  ASSERT_NE(out.unitsTexts, nullptr);
  EXPECT_EQ(out.unitsTexts[0], nullptr);
  EXPECT_STREQ(out.unitsTexts[2], "kg");
  EXPECT_EQ(out.factors->value.cells[2]->Number(), 1.0);
}

// The value is stored scaled by the unit's factor: 250 × 0.01 = 2.5.
TEST_F(ArgumentListTest, UnitFactorsScaleValues) {
  FindOrCreateSymbol('4', "len");
  ItemList list("len = 250 cm");
  AssignmentListRequest request;
  request.wantValues = request.wantFactors = request.unitsAllowed = true;
  AssignmentLists out;
  ASSERT_NE(ParseAssignmentList("Input", list.buffer.data(), list.count, request, &out), nullptr);
  EXPECT_DOUBLE_EQ(out.values->value.cells[0]->Number(), 2.5);
  EXPECT_DOUBLE_EQ(out.factors->value.cells[0]->Number(), 0.01);
}

// Every case must fail with exactly the listed messages. The output pointer is null, so only the
// returned names matter.
TEST_F(ArgumentListTest, ItemErrors) {
  FindOrCreateSymbol('@', "x");
  FindOrCreateSymbol('@', "y");
  Symbol* v = FindOrCreateSymbol('X', "v");
  v->value.expr = MakePersistentExpression(NewZeroVectorNode());
  FindOrCreateSymbol('X', "w");  // no value
  const struct {
    const char* text;
    bool wantValues;
    bool valuesRequired;
    bool unitsAllowed;
    char kindWanted;
    std::vector<std::string> messages;
  } cases[] = {
      {"x = 1, y", true, true, false, 0, {"709", "620"}},      // a value missing after the first
      {"y, x = 1", false, false, false, 0, {"618", "619"}},    // a value where none is wanted
      {"x = 1", false, false, false, 0, {"618"}},              // the first item: no second message
      {"nothing", false, false, false, 0, {"285"}},
      {"v>", false, false, true, 0, {"185"}},                  // scalar-only with units allowed
      {"v>", false, false, false, 'M', {"180"}},
      {"x = v>", true, false, false, 0, {"284"}},
      {"x = w>", true, false, false, 0, {"966"}},               // a vector without value is reported
      {"x = 1 parsnip", true, false, true, 0, {"455", "461"}},  // the unit report
      {"", false, false, false, 0, {"187"}},
  };
  for (const auto& c : cases) {
    ItemList list(c.text);
    AssignmentListRequest request;
    request.wantValues = c.wantValues;
    request.valuesRequired = c.valuesRequired;
    request.unitsAllowed = c.unitsAllowed;
    request.kindWanted = c.kindWanted;
    // A non-null marker, so the test sees that a failed parse returns null rather than leaving
    // names untouched.
    Symbol* names = reinterpret_cast<Symbol*>(1);
    const Printed printed = CapturePrinted([&] { names = ParseAssignmentList("Cmd", list.buffer.data(), list.count, request, nullptr); });
    EXPECT_EQ(names, nullptr) << c.text;
    EXPECT_EQ(printed.messages, c.messages) << c.text;
  }
  // The vector value was allocated by this test, so it is freed and cleared here.
  FreeExpression(v->value.expr);
  v->value.expr = nullptr;
}

// A matrix of Symbol references expands into its cells. With duplicates allowed by default, "L, S"
// gives c twice.
TEST_F(ArgumentListTest, MatrixNamesExpandIntoTheirSymbols) {
  Symbol* a = FindOrCreateSymbol('@', "a");
  Symbol* b = FindOrCreateSymbol('@', "b");
  Symbol* c = FindOrCreateSymbol('@', "c");
  Symbol* list = FindOrCreateSymbol('^', "L");
  ExprNode* cells[3] = {MakeSymbolReferenceNode(*a), MakeSymbolReferenceNode(*b), MakeSymbolReferenceNode(*c)};
  SetMatrixStorage(*list, cells, 3, 1);
  Symbol* single = FindOrCreateSymbol('^', "S");
  ExprNode* one[1] = {MakeSymbolReferenceNode(*c)};
  SetMatrixStorage(*single, one, 1, 1);
  ItemList items("L, S");
  AssignmentListRequest request;
  Symbol* names = ParseAssignmentList("Solve", items.buffer.data(), items.count, request, nullptr);
  EXPECT_EQ(CellNames(names), (std::vector<std::string>{"a", "b", "c", "c"}));
  // Duplicates refused, or dropped.
  ItemList again("L, S");
  // kRefused fails on the second c, naming it in message 252.
  request.duplicates = DuplicateNames::kRefused;
  const Printed printed = CapturePrinted([&] { EXPECT_EQ(ParseAssignmentList("Solve", again.buffer.data(), again.count, request, nullptr), nullptr); });
  EXPECT_EQ(printed.ArgumentsOf("252"), std::vector<std::string>{"c"});
  ItemList third("S, L");
  // kDropped keeps the first occurrence: "S, L" gives c from S, then a and b from L.
  request.duplicates = DuplicateNames::kDropped;
  EXPECT_EQ(CellNames(ParseAssignmentList("Solve", third.buffer.data(), third.count, request, nullptr)),
            (std::vector<std::string>{"c", "a", "b"}));
  // A list whose cells are not all Symbols is refused.
  ExprNode* mixed[2] = {MakeSymbolReferenceNode(*a), MakeNumberNode(2.0)};
  SetMatrixStorage(*FindOrCreateSymbol('^', "Mixed"), mixed, 2, 1);
  ItemList bad("Mixed");
  request.duplicates = DuplicateNames::kAllowed;
  EXPECT_EQ(CapturePrinted([&] { ParseAssignmentList("Solve", bad.buffer.data(), bad.count, request, nullptr); }).messages,
            std::vector<std::string>{"178"});
}

// One value for L, which expands to two names, is refused with message 283.
TEST_F(ArgumentListTest, ValuesMustMatchTheNames) {
  Symbol* a = FindOrCreateSymbol('@', "a");
  Symbol* b = FindOrCreateSymbol('@', "b");
  Symbol* list = FindOrCreateSymbol('^', "L");
  ExprNode* cells[2] = {MakeSymbolReferenceNode(*a), MakeSymbolReferenceNode(*b)};
  SetMatrixStorage(*list, cells, 2, 1);
  ItemList items("L = 1");
  AssignmentListRequest request;
  request.wantValues = true;
  const Printed printed = CapturePrinted([&] { EXPECT_EQ(ParseAssignmentList("Solve", items.buffer.data(), items.count, request, nullptr), nullptr); });
  EXPECT_EQ(printed.messages, std::vector<std::string>{"283"});
}

// The list is still accepted. The warning names the command, the listed name that is used and the
// name whose value uses it.
TEST_F(ArgumentListTest, ValuesThatDependOnListedNamesAreWarnedWithBothNames) {
  FindOrCreateSymbol('@', "x");
  FindOrCreateSymbol('@', "y");
  ItemList list("x = y, y = 1");
  AssignmentListRequest request;
  request.wantValues = true;
  AssignmentLists out;
  const Printed printed = CapturePrinted([&] { EXPECT_NE(ParseAssignmentList("Solve", list.buffer.data(), list.count, request, &out), nullptr); });
  // Two different names in one message: each argument has its own text.
  EXPECT_EQ(printed.ArgumentsOf("730"), (std::vector<std::string>{"Solve", "y", "x"}));
  EXPECT_EQ(printed.messages, std::vector<std::string>{"730"});
}

// Names and values are reordered together, so the first value, 2, is q's. Each item without ':'
// has itself as its secondary name.
TEST_F(ArgumentListTest, SecondaryNamesComeFirstWhenTheyAreTheirOwn) {
  FindOrCreateSymbol('@', "p");
  FindOrCreateSymbol('@', "q");
  FindOrCreateSymbol('@', "r");
  ItemList list("p = 0, q = 2, r = 3 : p");
  AssignmentListRequest request;
  request.wantValues = request.wantSecondaryNames = true;
  AssignmentLists out;
  Symbol* names = ParseAssignmentList("Solve", list.buffer.data(), list.count, request, &out);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(CellNames(names), (std::vector<std::string>{"q", "p", "r"}));
  EXPECT_EQ(CellNames(out.secondaryNames), (std::vector<std::string>{"q", "p", "p"}));
  EXPECT_EQ(out.values->value.cells[0]->Number(), 2.0);
  // A name given as its own secondary name is refused with message 429.
  ItemList self("q = 2 : q");
  EXPECT_EQ(CapturePrinted([&] { ParseAssignmentList("Solve", self.buffer.data(), self.count, request, &out); }).messages,
            std::vector<std::string>{"429"});
}

// q has a derivative Symbol q' and is accepted, and "0" leaves a zero cell. w has no derivative
// Symbol and is refused with message 861, naming it and the command.
TEST_F(ArgumentListTest, NameListsOfVariablesWithDerivatives) {
  Symbol* q = FindOrCreateSymbol('@', "q");
  FindOrCreateSymbol('F', "q'");
  FindOrCreateSymbol('@', "w");
  ItemList list("q, 0");
  Symbol* target = NewMatrix(2, 1);
  EXPECT_TRUE(ParseNameListIntoMatrix("Cmd", list.buffer.data(), list.count, *target));
  EXPECT_EQ(GetMatrixCellSymbol(*target, 0), q);
  EXPECT_TRUE(IsZeroExpression(target->value.cells[1]));
  ItemList bad("w");
  const Printed printed = CapturePrinted([&] { EXPECT_FALSE(ParseNameListIntoMatrix("Cmd", bad.buffer.data(), bad.count, *target)); });
  EXPECT_EQ(printed.ArgumentsOf("861"), (std::vector<std::string>{"w", "Cmd"}));
}

// The cases accept 0 and 0.49 and refuse 0.5, 0.7 and a negative value with message 090. A text
// that is no number is refused with message 180.
TEST_F(ArgumentListTest, Tolerances) {
  const struct {
    const char* first;
    const char* second;
    bool ok;
    std::vector<std::string> messages;
  } cases[] = {{"0.49", nullptr, true, {}},       {"0.5", nullptr, false, {"090"}},   {"-1e-9", "0.1", false, {"090"}},
               {"0", "1e-8", true, {}},           {"abc", "0.1", false, {"180"}}, {"0.1", "0.7", false, {"090"}}};
  for (const auto& c : cases) {
    double a = -1, b = -1;
    const Printed printed = CapturePrinted([&] { EXPECT_EQ(CheckToleranceArguments("Solve", c.first, c.second, &a, &b), c.ok) << c.first; });
    EXPECT_EQ(printed.messages, c.messages) << c.first;
  }
  // With no second text, a null second output is accepted, and only the first value is written.
  double a = 0;
  CheckToleranceArguments("Solve", "0.25", nullptr, &a, nullptr);
  EXPECT_EQ(a, 0.25);
}

}  // namespace
