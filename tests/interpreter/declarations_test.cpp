// Declarations: the symbols and objects each keyword creates, index ranges, primes, sign
// marks, the messages of refused items and the result codes of lists.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/declarations/builtin_names.h"
#include "interpreter/declarations/declare.h"
#include "interpreter/declarations/mass_declarations.h"
#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/declarations/numbered_names.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/systems/system_objects.h"
#include "support/message_log.h"
#include "support/test_session.h"
#include "support/workspace_release.h"
#include "symbolic/scanner/expression_text.h"

namespace {

class DeclarationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ownPool_) ReleaseWorkspaceValuesForTest();
    ResetSessionForTest();
    ResetWorkspaceRoots();
    InitializeDynamicSystem();
    GetLoopState().inputMode = InputMode::kCommandFile;
    logged_.reset();  // the session reset dropped the observer: install a fresh log
    logged_ = std::make_unique<MessageLog>();
    ownPool_ = true;
  }
  void TearDown() override {
    logged_.reset();
    ReleaseWorkspaceValuesForTest();
    ResetSessionForTest();
  }

  uint8_t Declare(const char* keyword, const char* list) {
    std::string text(list);
    return DeclareByKeyword(keyword, text.data());
  }
  static void Legacy() {
    Settings& s = GetSettings();
    s.legacyDefaults = true;
    std::memcpy(s.basisSubscripts, "123", 4);
    s.cmSymbol = "O";
  }
  static char KindOf(const char* name) {
    const Symbol* s = FindSymbol(name, false, true);
    return s ? s->kind : 0;
  }

  ConsoleCapture console;
  std::unique_ptr<MessageLog> logged_;
  bool ownPool_ = false;  // every Symbol of the pool was made by this test
  MessageLog& log() { return *logged_; }
};

struct Case {
  const char* keyword;
  const char* list;
  uint8_t result;
  std::vector<std::string> messages;                   // numbered messages in order
  std::vector<std::pair<const char*, char>> symbols;  // created: name and kind (0: absent)
};

TEST_F(DeclarationsTest, TableOfDeclarations) {
  const std::vector<Case> cases = {
      {"Variable", "q{1:3}''", 1, {},
       {{"q1", '@'}, {"q3", '@'}, {"q2'", 'F'}, {"q3''", 'K'}, {"q4", 0}}},
      {"Constant", "M{1:2,1:3}", 1, {}, {{"M11", '4'}, {"M13", '4'}, {"M23", '4'}, {"M14", 0}, {"M31", 0}}},
      {"Constant", "M{1:10,1:3}", 0, {"126"}, {{"M11", 0}}},
      {"Constant", "c{3}", 1, {"035"}, {{"c3", '4'}, {"c1", 0}}},
      {"Constant", "c{1}", 1, {}, {{"c1", '4'}}},
      {"Constant", "c{3:1}", 1, {}, {{"c1", '4'}, {"c2", '4'}, {"c3", '4'}}},
      {"Constant", "c{1:2:3}", 0, {"150"}, {}},
      {"Constant", "c{1:2,1:3,1:4}", 0, {"119"}, {}},
      {"Constant", "c{x}", 0, {"117"}, {}},
      {"Constant", "c{1:3", 0, {"279"}, {}},  // the list splitter meets the open brace first
      {"Constant", "c{1:3, d}", 0, {"117"}, {}},
      {"Constant", "c{1:100000000}", 0, {"117"}, {{"c1", 0}}},
      // A list is declared whole or not at all; the items that cannot be are named.
      {"Constant", "a, b, a", 0, {"968", "625"}, {{"a", 0}, {"b", 0}}},
      // Names are one whatever their case.
      {"Constant", "M, m, L, g", 0, {"968", "626", "625"}, {{"M", 0}, {"L", 0}, {"g", 0}}},
      {"Constant", "x'", 0, {"784"}, {{"x", 0}}},
      {"Constant", "pi", 0, {"341"}, {}},
      {"Constant", "t", 0, {"114"}, {}},
      // No word of the language names a quantity: not the functions expressions call, the
      // syntax words, nor the words of commands, methods and operations.
      {"Constant", "sqrt", 0, {"129"}, {{"sqrt", 0}}},
      {"Constant", "exp, sin, int, if", 0, {"129", "129", "129", "129", "625"}, {{"exp", 0}, {"sin", 0}}},
      {"Constant", "k, if", 0, {"129", "625"}, {{"k", 0}, {"if", 0}}},
      {"Constant", "Plus", 0, {"129"}, {}},
      {"Variable", "cos'", 0, {"129"}, {{"cos", 0}, {"cos'", 0}}},
      {"Specified", "atan2, sinDeg", 0, {"129", "129", "625"}, {{"atan2", 0}}},
      {"Variable", "Output", 0, {"129"}, {{"Output", 0}}},
      {"Variable", "Mass, Kane", 0, {"129", "129", "625"}, {{"Mass", 0}, {"Kane", 0}}},
      {"Constant", "Plot", 0, {"129"}, {{"Plot", 0}}},
      {"Specified", "RotateZ''", 0, {"129"}, {{"RotateZ", 0}, {"RotateZ''", 0}}},
      {"Variable", "x, Derivative'", 0, {"129", "625"}, {{"x", 0}, {"Derivative", 0}}},
      // Time is what models name the time by; Times stays the help word of multiplication.
      {"Constant", "time", 1, {}, {{"time", '4'}}},
      {"Variable", "time''", 1, {}, {{"time", '@'}, {"time''", 'K'}}},
      {"Constant", "times", 0, {"129"}, {{"times", 0}}},
      {"Specified", "d''", 0, {"129"}, {{"d", 0}, {"d''", 0}}},
      {"Specified", "dd''", 1, {}, {{"dd", ':'}, {"dd''", '>'}}},
      {"Variable", "x, x", 0, {"968", "625"}, {{"x", 0}}},
      {"Variable", "x', X", 0, {"968", "626", "625"}, {{"x", 0}, {"x'", 0}}},
      {"Variable", "x, x'", 1, {}, {{"x", '@'}, {"x'", 'F'}}},
      {"Specified", "s''", 1, {}, {{"s", ':'}, {"s'", '<'}, {"s''", '>'}}},
      {"SpecifiedEncode", "e", 1, {}, {{"e", ':'}}},
      {"Variable", "a_1, 1a", 0, {"108", "625"}, {{"a_1", 0}}},
      // T is the time t, and G waits for no T.
      {"Specified", "F, T, G", 0, {"114", "626", "625"}, {{"F", 0}, {"G", 0}}},
      {"Constant", "c1 = 3 parsnips, c2 = 3 Kg, c3 = 2", 0, {"455", "461", "455", "601", "461", "604", "625"},
       {{"c1", 0}, {"c3", 0}}},
      {"Point", "P = 2", 0, {"139"}, {}},
      {"Point", "P+", 0, {"139"}, {}},
      {"Point", "P_1", 0, {"783"}, {}},
      // One note names the points without mass of the list.
      {"Point", "P, Q(), R", 1, {"969"}, {}},
      {"Point", "P, Q()", 1, {"096"}, {}},
      {"PositionConstant", "x", 0, {"388"}, {}},
      {"RigidSystem", "S", 255, {}, {}},
      {"Mixed", "x", 255, {}, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    log().Clear();
    EXPECT_EQ(Declare(c.keyword, c.list), c.result) << c.keyword << " " << c.list;
    std::vector<std::string> numbers;
    for (const LoggedMessage& m : log().messages()) numbers.push_back(m.number);
    EXPECT_EQ(numbers, c.messages) << c.keyword << " " << c.list;
    for (const auto& [name, kind] : c.symbols) EXPECT_EQ(KindOf(name), kind) << c.list << ": " << name;
  }
}

TEST_F(DeclarationsTest, ValuesSignMarksAndEncodeFlags) {
  EXPECT_EQ(Declare("Constant", "g = 9.81, k+, n-, L = 2 m"), 1);
  const Symbol* g = FindSymbol("g");
  ASSERT_NE(g, nullptr);
  EXPECT_STREQ(g->inputValueText, "A9.81");  // a number for a constant is its Input value
  EXPECT_EQ(g->value.expr, nullptr);
  EXPECT_EQ(FindSymbol("k")->signAttribute, 1);
  EXPECT_EQ(FindSymbol("n")->signAttribute, 2);
  EXPECT_STREQ(FindSymbol("L")->unitsText, "m");
  EXPECT_EQ(Declare("ConstantEncode", "c"), 1);
  EXPECT_TRUE(FindSymbol("c")->encode);
  EXPECT_EQ(Declare("Variable", "x = 2, y' = 3"), 1);
  EXPECT_NE(FindSymbol("x")->value.expr, nullptr);
  EXPECT_EQ(FindSymbol("y")->value.expr, nullptr);
  EXPECT_NE(FindSymbol("y'")->value.expr, nullptr);  // a value with primes goes to the derivative
  EXPECT_EQ(Declare("Constant", "h ="), 0);
  EXPECT_TRUE(log().Has("139"));
}

// A sign mark written before a value ("k+ = 3") is the mark, not a compound assignment:
// it stays with the Symbol, with or without units or other Variable and Specified forms,
// and a number against it is told as Input tells it. A character before '=' that is no
// mark is part of the name and refused with it.
TEST_F(DeclarationsTest, SignMarksBeforeAValue) {
  const struct {
    const char* keyword;
    const char* list;
    const char* name;
    int32_t sign;
    std::vector<std::string> messages;
  } cases[] = {
      {"Constant", "k+ = 3", "k", 1, {"604"}},
      {"Constant", "k- = -3", "k", 2, {"604"}},
      {"Constant", "k+=3", "k", 1, {"604"}},
      {"Constant", "k+ = 2 m", "k", 1, {}},
      {"Constant", "k+ = -3", "k", 1, {"604", "276"}},
      {"Constant", "k- = 2 kg", "k", 2, {"277"}},
      {"Variable", "x+ = 2", "x", 1, {"604"}},
      {"Specified", "s- = 2", "s", 2, {"604", "277"}},
      {"Constant", "k* = 3", "k", 0, {"604", "106"}},
      {"Constant", "k/ = 3", "k", 0, {"604", "106"}},
  };
  for (const auto& c : cases) {
    SetUp();
    log().Clear();
    Declare(c.keyword, c.list);
    std::vector<std::string> numbers;
    for (const LoggedMessage& m : log().messages()) numbers.push_back(m.number);
    EXPECT_EQ(numbers, c.messages) << c.list;
    const Symbol* symbol = FindSymbol(c.name);
    if (c.sign == 0) {
      EXPECT_EQ(symbol, nullptr) << c.list;
      continue;
    }
    ASSERT_NE(symbol, nullptr) << c.list;
    EXPECT_EQ(symbol->signAttribute, c.sign) << c.list;
  }
  // The note names the item as typed, mark and all.
  SetUp();
  log().Clear();
  Declare("Constant", "k+ = 3");
  EXPECT_EQ(log().ArgumentsOf("604"), (std::vector<std::string>{"k+", "3"}));
}

TEST_F(DeclarationsTest, ObjectsAndTheirConflicts) {
  EXPECT_EQ(Declare("RigidFrame", "A"), 1);
  EXPECT_EQ(Declare("RigidBody", "B"), 1);
  EXPECT_EQ(Declare("Point", "P"), 1);
  struct Refusal {
    const char* keyword;
    const char* list;
    const char* message;
  };
  for (const Refusal& r : {Refusal{"RigidBody", "P", "097"}, Refusal{"Point", "A", "111"},
                           Refusal{"Particle", "Bcm", "417"}, Refusal{"Point", "Bo", "418"},
                           Refusal{"Point", "Ao", "419"}, Refusal{"Point", "P", "112"},
                           Refusal{"RigidBody", "C(A)", "280"}, Refusal{"Point", "Q(A, B)", "113"},
                           Refusal{"Point", "Q(Z)", "118"}, Refusal{"RigidFrame", "Abcdefghijklmnopqrstuvwxyz12", "135"}}) {
    log().Clear();
    EXPECT_EQ(Declare(r.keyword, r.list), 0) << r.list;
    EXPECT_TRUE(log().Has(r.message)) << r.list;
  }
  // A list with an object that cannot be declared declares none of its objects.
  log().Clear();
  EXPECT_EQ(Declare("RigidFrame", "G, H(G), G"), 0);
  EXPECT_TRUE(log().Has("968") && log().Has("625"));
  EXPECT_EQ(FindBodyOrFrame("G"), nullptr);
  EXPECT_EQ(FindBodyOrFrame("H"), nullptr);
  EXPECT_EQ(Declare("Point", "R, Q(Z), S"), 0);
  EXPECT_EQ(FindPointOrParticle("R"), nullptr);
  EXPECT_EQ(FindPointOrParticle("S"), nullptr);
  // A frame of the list may be the parent of a later one.
  EXPECT_EQ(Declare("RigidFrame", "E, F(E)"), 1);
  EXPECT_EQ(FindBodyOrFrame("F")->fixedIn, FindBodyOrFrame("E"));
  // A point declared again with a parent is recorded as fixed in it.
  EXPECT_EQ(Declare("Point", "P(B)"), 1);
  EXPECT_EQ(FindPointOrParticle("P")->fixedIn, FindBodyOrFrame("B"));
  EXPECT_EQ(Declare("Point", "P(A)"), 0);
  EXPECT_TRUE(log().Has("113"));
  // A frame fixed in another starts with zero angular velocity and acceleration in it.
  EXPECT_EQ(Declare("RigidFrame", "K(A)"), 1);
  for (const char* name : {"w_K_A>", "alf_K_A>"}) {
    const Symbol* w = FindSymbol(name);
    ASSERT_NE(w, nullptr) << name;
    ASSERT_NE(w->value.expr, nullptr) << name;
    EXPECT_EQ(w->value.expr->value.referent, &GetZeroVectorSymbol()) << name;
  }
}

TEST_F(DeclarationsTest, SystemsAreNamedMemberLists) {
  EXPECT_EQ(Declare("RigidBody", "B"), 1);
  EXPECT_EQ(Declare("Particle", "Q"), 1);
  EXPECT_EQ(Declare("System", "S(B, Q)"), 1);
  const SystemObject* s = FindSystemByName("s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->members->rows, 2u);
  EXPECT_EQ(Declare("System", "system(B)"), 0);
  EXPECT_TRUE(log().Has("786"));
  EXPECT_EQ(Declare("System", "V"), 0);
  EXPECT_TRUE(log().Has("785"));
  // An empty member list declares nothing, and says so as a missing one does.
  for (const char* empty : {"T6()", "T7(,)", "T8( , )"}) {
    log().Clear();
    EXPECT_EQ(Declare("System", empty), 0) << empty;
    EXPECT_EQ(log().Count("785"), 1u) << empty;
    const std::string name(empty, std::strchr(empty, '('));
    EXPECT_EQ(FindSystemByName(name.c_str()), nullptr) << empty;
  }
  log().Clear();
  EXPECT_EQ(Declare("System", "T9(, B)"), 0);
  EXPECT_TRUE(log().Has("106"));
  EXPECT_EQ(FindSystemByName("T9"), nullptr);
  EXPECT_EQ(Declare("System", "U(B, Nothing)"), 0);
  EXPECT_TRUE(log().Has("175"));
  EXPECT_EQ(Declare("Point", "S"), 0);
  EXPECT_TRUE(log().Has("102"));
}

TEST_F(DeclarationsTest, NewtonianFrame) {
  EXPECT_EQ(FindNewtonianFrame(), nullptr);
  EXPECT_EQ(GetNewtonianFrameNameOrReport(), nullptr);
  EXPECT_NE(console.Take().find("The declaration  NewtonianFrame  is missing."), std::string::npos);
  EXPECT_EQ(Declare("NewtonianFrame", "N"), 1);
  EXPECT_EQ(Declare("NewtonianFrame", "N"), 1);  // the same frame again: nothing to say
  EXPECT_STREQ(GetNewtonianFrameName(), "N");
  EXPECT_FALSE(log().Has("282"));
  EXPECT_NE(FindSymbol("Nx>"), nullptr);
  // A second, different frame replaces it with a notice naming both.
  EXPECT_EQ(Declare("NewtonianFrame", "G"), 1);
  EXPECT_STREQ(GetNewtonianFrameName(), "G");
  EXPECT_EQ(log().ArgumentsOf("282"), (std::vector<std::string>{"N", "G"}));
  EXPECT_EQ(Declare("RigidFrame", "A(G)"), 1);
  log().Clear();
  EXPECT_EQ(Declare("NewtonianFrame", "A"), 0);
  EXPECT_EQ(log().ArgumentsOf("281"), (std::vector<std::string>{"A", "G"}));
  EXPECT_TRUE(log().Has("180"));
  EXPECT_EQ(Declare("NewtonianFrame", "Twelve_chars"), 0);
  {
    const NewtonianFrameScope scope(FindBodyOrFrame("N"));
    EXPECT_STREQ(GetNewtonianFrameName(), "N");
  }
  EXPECT_STREQ(GetNewtonianFrameName(), "G");
}

TEST_F(DeclarationsTest, MotionVariablesOnlyUnderTheLegacyDefaults) {
  EXPECT_EQ(Declare("MotionVariable", "u"), 0);
  EXPECT_TRUE(log().Has("030"));
  EXPECT_EQ(FindSymbol("u"), nullptr);
  Legacy();
  EXPECT_EQ(Declare("MotionVariable'", "u{1:2}'"), 1);
  EXPECT_EQ(KindOf("u1"), 'D');
  EXPECT_EQ(KindOf("u2'"), 'I');
  EXPECT_EQ(GetDynamicSystem().speeds.rows, 2u);
  EXPECT_EQ(GetDynamicSystem().speedDerivatives.rows, 2u);
  // Plain speeds cannot follow once their derivatives are registered.
  log().Clear();
  EXPECT_EQ(Declare("MotionVariable", "w"), 0);
  EXPECT_TRUE(log().Has("394"));
}

TEST_F(DeclarationsTest, LegacyVariableUIsAGeneralizedSpeedDeclaration) {
  Legacy();
  EXPECT_EQ(Declare("Constant", "c{3}"), 1);  // a single bound is the range 1 to n
  EXPECT_EQ(KindOf("c1"), '4');
  EXPECT_FALSE(log().Has("035"));
  EXPECT_EQ(Declare("Variable", "u{1:3}"), 1);
  EXPECT_TRUE(log().Has("392"));
  EXPECT_EQ(KindOf("u3"), 'D');
  EXPECT_EQ(Declare("Variable", "v{1:2}"), 1);
  EXPECT_EQ(KindOf("v1"), '@');
}

TEST_F(DeclarationsTest, LegacyMassDeclarationTranslatesTheMassResult) {
  Legacy();
  EXPECT_EQ(Declare("RigidBody", "B"), 1);
  EXPECT_EQ(Declare("Constant", "m"), 1);
  // The names of the values existed before: still every item is simply done (result 1).
  EXPECT_EQ(Declare("Mass", "B = m, Q = 2"), 1);
  EXPECT_NE(FindPointOrParticle("BO")->mass, nullptr);  // the legacy mass centre is the origin
  ASSERT_NE(FindPointOrParticle("Q"), nullptr);
  EXPECT_EQ(FindPointOrParticle("Q")->kind, 2);
  EXPECT_EQ(Declare("Mass", "B"), 0);
  EXPECT_TRUE(log().Has("180"));
  EXPECT_EQ(Declare("RigidFrame", "A"), 1);
  EXPECT_EQ(Declare("Mass", "Q = 1, A = 3"), 253);
  EXPECT_EQ(log().ArgumentsOf("177"), std::vector<std::string>{"A"});
  EXPECT_EQ(Declare("Mass", "Q = 1, R"), 253);
  EXPECT_TRUE(log().Has("173"));
}

TEST_F(DeclarationsTest, MassPropertyValuesDeclareTheirNames) {
  EXPECT_EQ(AssignMassPropertyValue("SetMass", "m", 0, MassUnits()), MassPropertyResult::kCreated);
  EXPECT_EQ(KindOf("m"), '3');
  EXPECT_EQ(AssignMassPropertyValue("SetMass", "m", 0, MassUnits()), MassPropertyResult::kExisted);
  EXPECT_EQ(AssignMassPropertyValue("SetMass", "m2 = 3", 0, MassUnits()), MassPropertyResult::kCreated);
  EXPECT_STREQ(FindSymbol("m2")->inputValueText, "A3");
  EXPECT_EQ(AssignMassPropertyValue("SetMass", "2*m", 0, MassUnits()), MassPropertyResult::kValue);
  EXPECT_EQ(AssignMassPropertyValue("SetMass", "true", 0, MassUnits()), MassPropertyResult::kFailed);
  EXPECT_EQ(AssignMassPropertyValue("SetMass", "m(", 0, MassUnits()), MassPropertyResult::kFailed);
  // The time is no mass to be given a value; as the mass itself it is a value.
  log().Clear();
  EXPECT_EQ(AssignMassPropertyValue("SetMass", "T = 3", 0, MassUnits()), MassPropertyResult::kFailed);
  EXPECT_EQ(log().ArgumentsOf("345"), std::vector<std::string>{"t"});
  EXPECT_EQ(GetSymbolValue(*GetBuiltinSymbols().independent), nullptr);
  EXPECT_EQ(Declare("Constant", "k"), 1);
  log().Clear();
  EXPECT_EQ(AssignMassPropertyValue("SetInertia", "k", 0, InertiaUnits()), MassPropertyResult::kExisted);
  EXPECT_EQ(AssignMassPropertyValue("SetInertia", "k", 0, InertiaUnits()), MassPropertyResult::kExisted);
  EXPECT_EQ(log().Count("920"), 1u);  // once per session
}

TEST_F(DeclarationsTest, InertiaDeclarationIsLegacyOnly) {
  EXPECT_EQ(Declare("Inertia", "B, 1, 2, 3"), 0);
  EXPECT_TRUE(log().Has("030"));
  Legacy();
  EXPECT_EQ(Declare("Inertia", "B, 1, 2, 3"), 0);
  EXPECT_EQ(log().ArgumentsOf("132"), (std::vector<std::string>{"B", "Inertia"}));
}

TEST_F(DeclarationsTest, RenamingTheImaginaryUnitAndTheIndependentVariable) {
  EXPECT_EQ(Declare("Constant", "c"), 1);
  EXPECT_EQ(SetImaginaryUnitName("Imaginary", "c"), 0);
  EXPECT_TRUE(log().Has("114"));
  EXPECT_EQ(SetImaginaryUnitName("Imaginary", "x'"), 0);
  EXPECT_TRUE(log().Has("180"));
  EXPECT_EQ(SetImaginaryUnitName("Imaginary", "j"), 1);
  EXPECT_TRUE(IsImaginaryUnitName("J"));
  EXPECT_EQ(DeclareIndependentVariable("IndependentVariable", "time"), 1);
  EXPECT_EQ(FindSymbol("time"), GetBuiltinSymbols().independent);
  EXPECT_EQ(FindSymbol("timeFinal"), GetBuiltinSymbols().tFinal);
  EXPECT_EQ(FindSymbol("timeStep"), GetBuiltinSymbols().tStep);
  EXPECT_EQ(FindSymbol("t"), nullptr);
}

TEST_F(DeclarationsTest, FirstUseOfTheImaginaryUnit) {
  ASSERT_EQ(GetSettings().complex, kAuto);
  std::string text = "2*imaginary";
  char kind = 0;
  ASSERT_NE(EvaluateExpressionText(text.data(), true, true, &kind, 0, ReportMode::kFull), nullptr);
  EXPECT_EQ(log().ArgumentsOf("343"), std::vector<std::string>{"imaginary"});
  EXPECT_EQ(GetSettings().complex, kOn);
  ExprNode* node = NewImaginaryUnitUseNode();
  EXPECT_EQ(node->value.referent, GetBuiltinSymbols().imaginary);
  EXPECT_EQ(log().Count("343"), 1u);
  // After SetComplex ON or OFF the first use switches nothing on, and says nothing.
  for (const char* chosen : {kOn, kOff}) {
    SetUp();
    GetSettings().complex = chosen;
    ASSERT_NE(NewImaginaryUnitUseNode(), nullptr);
    EXPECT_FALSE(log().Has("343")) << chosen;
    EXPECT_EQ(GetSettings().complex, chosen);
  }
}

TEST_F(DeclarationsTest, NumberedNameLists) {
  Symbol* list = DeclareNumberedNameList("Optimize", "lambda", 0, kDeclareConstant, 4, true);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->rows, 4u);
  EXPECT_EQ(GetMatrixCellSymbol(*list, 3), FindSymbol("lambda4"));
  EXPECT_NE(console.Take().find("lambda1 ... lambda4"), std::string::npos);
  EXPECT_EQ(DeclareNumberedNameList("Optimize", "lambda", 0, kDeclareConstant, 2, true), nullptr);
  EXPECT_TRUE(log().Has("114"));
  Symbol* check = DeclareNumberedNameList("GetDynamicsKane", "WCheck", '\'', kDeclareVariable, 1, true);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(GetMatrixCellSymbol(*check, 0), FindSymbol("WCheck'"));
  EXPECT_EQ(KindOf("WCheck"), '@');
}

TEST_F(DeclarationsTest, WorkspaceRootsHoldTheBuiltinsAndTheZeeNotList) {
  const Symbol* zeeNot = FindSymbol("ZEE_NOT");
  ASSERT_NE(zeeNot, nullptr);
  EXPECT_EQ(zeeNot, GetZeeNotSymbol());
  EXPECT_TRUE(IsEmptyList(*zeeNot));
  EXPECT_EQ(zeeNot->rows, 1u);
  EXPECT_TRUE(IsEmptyList(*GetSFunctionInputList()));
  EXPECT_EQ(FindSymbol("tFinal"), GetBuiltinSymbols().tFinal);
  EXPECT_EQ(GetZeroVectorSymbol().numericValue, kNoValueMarker);
}

}  // namespace
