/*
 * Tests how generalized speeds and coordinates are declared: Set and Reset change the kinds of the
 * listed Symbols and of their derivatives, store them in the dynamic system's speed or coordinate
 * list, and refuse bad input with a message before anything is changed. The fixture's Set copies a
 * comma list into a writable zero-terminated buffer, splits it with SplitArguments, and passes the
 * first argument and the count to SetGeneralizedSpeedOrCoordinate together with the list chosen by
 * role. Names reads a list back, showing a cell without a Symbol as "0".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/symbols/generalized_variables.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "symbolic/builtins/function_call.h"
#include "symbol_test_fixture.h"

namespace {

class GeneralizedVariables : public SymbolTableTest {
 protected:
  // Runs SetGeneralizedSpeed or SetGeneralizedCoordinate on a comma list.
  ExprNode* Set(const char* command, const std::string& text, bool reset, char role) {
    // SplitArguments works on the buffer's own characters, so the text is copied and a terminating
    // zero appended first.
    buffer_.assign(text.begin(), text.end());
    buffer_.push_back(0);
    unsigned count = 0;
    SplitArguments(buffer_.data(), &count, 0, true, true);
    Symbol& target = role == kRoleSpeed ? GetDynamicSystem().speeds : GetDynamicSystem().coordinates;
    return SetGeneralizedSpeedOrCoordinate(target, command, buffer_.data(), count, reset, role);
  }
  static std::vector<std::string> Names(const Symbol& list) {
    std::vector<std::string> out;
    for (uint64_t i = 0; i < CountMatrixCells(list); ++i) {
      const Symbol* s = GetMatrixCellSymbol(list, i);
      // A cell without a Symbol, such as the single zero of an emptied list, is shown as "0".
      out.push_back(s ? s->name : "0");
    }
    return out;
  }
  std::vector<char> buffer_;
};

TEST_F(GeneralizedVariables, SpeedsTakeTheirKindsAndTheirDerivativesFollow) {
  Symbol* u1 = FindOrCreateSymbol('@', "u1");
  Symbol* u1d = FindOrCreateSymbol('F', "u1'");
  Symbol* c = FindOrCreateSymbol('4', "c");
  Symbol* s = FindOrCreateSymbol(':', "s");
  FindOrCreateSymbol('@', "u2");
  ExprNode* result = Set(kSetGeneralizedSpeed, "u1", false, kRoleSpeed);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetSymbol(), &GetDynamicSystem().speeds);
  // Declaring u1 a speed turns u1 from '@' into 'D' and its derivative u1' from 'F' into 'I', and
  // puts u1' into speedDerivatives.
  EXPECT_EQ(u1->kind, 'D');
  EXPECT_EQ(u1d->kind, 'I');
  EXPECT_EQ(GetDynamicSystem().speeds.value.cells[0]->kind, 'D');  // the list's node too
  EXPECT_EQ(Names(GetDynamicSystem().speedDerivatives), std::vector<std::string>{"u1'"});
  // A constant and a specified quantity as speeds: 'B' and 'C' (no derivative Symbols, as the
  // reset list's first item decides).
  ASSERT_NE(Set(kResetGeneralizedSpeed, "c, s", true, kRoleSpeed), nullptr);
  EXPECT_EQ(c->kind, 'B');
  EXPECT_EQ(s->kind, 'C');
  EXPECT_EQ(Names(GetDynamicSystem().speeds), (std::vector<std::string>{"c", "s"}));
  EXPECT_EQ(Names(GetDynamicSystem().speedDerivatives), std::vector<std::string>{});
}

TEST_F(GeneralizedVariables, RefusalsStopBeforeAnyChange) {
  FindOrCreateSymbol('@', "q1");
  FindOrCreateSymbol('F', "q1'");
  Symbol* q2 = FindOrCreateSymbol('@', "q2");
  FindOrCreateSymbol('@', "q3");
  FindOrCreateSymbol('F', "q3'");
  Symbol* assigned = FindOrCreateSymbol('6', "a");
  // q1 is registered first so that the cases can try it again and try it in the other role.
  ASSERT_NE(Set(kSetGeneralizedCoordinate, "q1", false, kRoleCoordinate), nullptr);
  const struct {
    const char* command;
    const char* text;
    char role;
    std::vector<std::string> messages;
    std::vector<std::string> arguments;  // of the first message
  } cases[] = {
      {kSetGeneralizedCoordinate, "q1", kRoleCoordinate, {"384"}, {"q1", "SetGeneralizedCoordinate", "ResetGeneralizedCoordinate"}},
      {kSetGeneralizedCoordinate, "q2", kRoleCoordinate, {"405"}, {"SetGeneralizedCoordinate", "q2"}},
      {kSetGeneralizedSpeed, "q1", kRoleSpeed, {"390"}, {"q1", "SetGeneralizedSpeed", "a generalized coordinate"}},
      {kSetGeneralizedSpeed, "q3, q2", kRoleSpeed, {"405"}, {"SetGeneralizedSpeed", "q2"}},
      {kSetGeneralizedSpeed, "t", kRoleSpeed, {"510"}, {"t", "SetGeneralizedSpeed"}},
      {kSetGeneralizedSpeed, "imaginary", kRoleSpeed, {"509"}, {"imaginary", "SetGeneralizedSpeed"}},
      {kSetGeneralizedSpeed, "a", kRoleSpeed, {"512"}, {"a", "SetGeneralizedSpeed", "Variable"}},
      {kSetGeneralizedSpeed, "nothing", kRoleSpeed, {"285", "181"}, {"nothing"}},
      {kSetGeneralizedSpeed, "", kRoleSpeed, {"187"}, {"SetGeneralizedSpeed"}},
  };
  // Each refused call returns null; in the "q3, q2" case q3 alone would be accepted, yet the
  // refusal of q2 leaves the speed list empty.
  for (const auto& c : cases) {
    const Printed printed = CapturePrinted([&] { EXPECT_EQ(Set(c.command, c.text, false, c.role), nullptr) << c.text; });
    EXPECT_EQ(printed.messages, c.messages) << c.text;
    EXPECT_EQ(printed.ArgumentsOf(c.messages[0]), c.arguments) << c.text;
  }
  // No refused Symbol changed kind and neither list grew.
  EXPECT_EQ(q2->kind, '@');
  EXPECT_EQ(assigned->kind, '6');
  EXPECT_EQ(Names(GetDynamicSystem().coordinates), std::vector<std::string>{"q1"});
  EXPECT_EQ(GetDynamicSystem().speeds.rows, 0u);
}

TEST_F(GeneralizedVariables, NotesForPrimesAndValues) {
  Symbol* q = FindOrCreateSymbol('@', "q");
  FindOrCreateSymbol('F', "q'");
  FindOrCreateSymbol('K', "q''");
  ExprNode one{nullptr, {1.0}, kNodeNumber};
  // A number value on q gives note 403, but the coordinate is still accepted; the value is cleared
  // before the next call.
  q->value.expr = &one;
  Printed printed = CapturePrinted([&] { EXPECT_NE(Set(kSetGeneralizedCoordinate, "q", false, kRoleCoordinate), nullptr); });
  EXPECT_EQ(printed.ArgumentsOf("403"), (std::vector<std::string>{"SetGeneralizedCoordinate", "q"}));
  q->value.expr = nullptr;
  // q' as a speed turns q' into 'D' and q'' into 'I' in their derivative trees, with no message.
  printed = CapturePrinted([&] { EXPECT_NE(Set(kSetGeneralizedSpeed, "q'", false, kRoleSpeed), nullptr); });
  EXPECT_TRUE(printed.messages.empty());
  EXPECT_EQ(FindSymbolInTree(GetTreeRoot(kVariableDtTree), "q'")->kind, 'D');
  EXPECT_EQ(FindSymbolInTree(GetTreeRoot(kVariableDt2Tree), "q''")->kind, 'I');
}

TEST_F(GeneralizedVariables, NoRegistrationAfterConstraints) {
  Symbol* u = FindOrCreateSymbol('D', "u");
  ExprNode* cell = MakePersistentSymbolReferenceNode(*u);
  // Once the dependent speeds list holds a Symbol, another speed is refused with 393.
  SetMatrixStorage(GetDynamicSystem().dependentSpeeds, &cell, 1, 1);
  FindOrCreateSymbol('@', "v");
  const Printed printed = CapturePrinted([&] { EXPECT_EQ(Set(kSetGeneralizedSpeed, "v", false, kRoleSpeed), nullptr); });
  EXPECT_EQ(printed.messages, std::vector<std::string>{"393"});
}

TEST_F(GeneralizedVariables, RoleKindsAreCheckedBeforeAnyIsChanged) {
  Symbol* x = FindOrCreateSymbol('@', "x");
  Symbol* bad = FindOrCreateSymbol('6', "b");
  Symbol* y = FindOrCreateSymbol('@', "y");
  Symbol* list = NewMatrix(3, 1);
  list->value.cells[0] = MakeSymbolReferenceNode(*x);
  list->value.cells[1] = MakeSymbolReferenceNode(*bad);
  list->value.cells[2] = MakeSymbolReferenceNode(*y);
  Symbol& speeds = GetDynamicSystem().speeds;
  // All kinds are checked before any is changed: b, of kind '6', stops the call, so x and y keep
  // '@' and the speed list stays empty.
  const Printed printed = CapturePrinted([&] { EXPECT_FALSE(SetVariableRoleKinds(speeds, false, *list, kRoleSpeed)); });
  EXPECT_NE(printed.text.find("Wrong parameter being set as a generalized speed."), std::string::npos);
  EXPECT_EQ(x->kind, '@');
  EXPECT_EQ(y->kind, '@');
  EXPECT_EQ(speeds.rows, 0u);
  // Without the unsuitable Symbol the list is stored and extended.
  list->rows = 1;
  EXPECT_TRUE(SetVariableRoleKinds(speeds, false, *list, kRoleSpeed));
  list->value.cells[0] = list->value.cells[2];
  EXPECT_TRUE(SetVariableRoleKinds(speeds, false, *list, kRoleSpeed));
  EXPECT_EQ(Names(speeds), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(y->kind, 'D');
  // The cells are session copies: they survive the next command.
  ResetCommandScratch();
  EXPECT_EQ(Names(speeds), (std::vector<std::string>{"x", "y"}));
  // A Reset without names leaves the list holding a single zero.
  EXPECT_NE(Set(kResetGeneralizedSpeed, "", true, kRoleSpeed), nullptr);
  EXPECT_TRUE(IsEmptyList(speeds));
}

}  // namespace

// The built-in words as typed, in any spelling: the Reset forms replace the list, also with
// names it holds already, and an empty list reads back as the empty matrix; the Set forms
// refuse a name listed twice and name the Reset form.
TEST_F(GeneralizedVariables, TypedResetFormsReplaceTheListWithNamesItHolds) {
  // Each name gets a derivative Symbol so that it can serve as a speed or a coordinate.
  for (const char* name : {"u", "w", "x", "y"}) {
    FindOrCreateSymbol('@', name);
    FindOrCreateSymbol('F', (std::string(name) + "'").c_str());
  }
  // For empty text no split is done and the count stays 0; the call is routed by the typed word,
  // and handled must come back true.
  auto call = [&](std::string word, const std::string& text) -> ExprNode* {
    buffer_.assign(text.begin(), text.end());
    buffer_.push_back(0);
    unsigned count = 0;
    if (!text.empty()) SplitArguments(buffer_.data(), &count, 0, true, true);
    char* first = buffer_.data();
    bool handled = false;
    ExprNode* result = EvaluateGeneralizedVariableFunction(word.c_str(), &first, count, &handled);
    EXPECT_TRUE(handled) << word;
    return result;
  };
  DynamicSystem& d = GetDynamicSystem();
  const struct {
    const char* word;
    const char* names;
    std::vector<std::string> speeds, coordinates;
  } steps[] = {
      {"SetGeneralizedSpeed", "u, w", {"u", "w"}, {}},
      {"ResetGeneralizedSpeed", "u, w", {"u", "w"}, {}},
      {"resetgeneralizedspeeds", "w", {"w"}, {}},
      {"SetGeneralizedCoordinates", "x, y", {"w"}, {"x", "y"}},
      {"ResetGeneralizedCoordinate", "y", {"w"}, {"y"}},
      {"ResetGeneralizedSpeed", "", {}, {"y"}},
  };
  // Each step lists both lists as they should be after the call: Reset replaces even names already
  // held, and lowercase and plural spellings are accepted.
  for (const auto& step : steps) {
    const Printed printed = CapturePrinted([&] { EXPECT_NE(call(step.word, step.names), nullptr) << step.word; });
    // Only the listing of what a Reset leaves (450, 451) is printed.
    for (const std::string& m : printed.messages) EXPECT_TRUE(m == "450" || m == "451") << step.word << ": " << m;
    // An emptied list holds a single zero cell, which Names would show as "0", so it is checked
    // with IsEmptyList first.
    EXPECT_EQ(IsEmptyList(d.speeds) ? std::vector<std::string>{} : Names(d.speeds), step.speeds) << step.word;
    EXPECT_EQ(Names(d.coordinates), step.coordinates) << step.word;
  }
  // Reading back the emptied speeds gives a matrix with no cells.
  ExprNode* emptied = call("GetGeneralizedSpeeds", "");
  ASSERT_NE(emptied, nullptr);
  EXPECT_EQ(CountMatrixCells(*emptied->GetSymbol()), 0u);
  // y is already a coordinate, so the lowercase Set is refused with 384 naming the Reset form.
  Printed printed = CapturePrinted([&] { EXPECT_EQ(call("setGeneralizedCoordinate", "y"), nullptr); });
  EXPECT_EQ(printed.ArgumentsOf("384"), (std::vector<std::string>{"y", "SetGeneralizedCoordinate", "ResetGeneralizedCoordinate"}));
}
