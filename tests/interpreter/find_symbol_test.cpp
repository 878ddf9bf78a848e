/*
 * Exercises name lookup in the symbol table: plain and primed scalars, the numbered zee variables,
 * built-in names and their older spellings, vector, dyadic and triadic suffixes, frame basis
 * vectors, automatic kinematic names such as v_P_N> that belong to objects, rotation-matrix names,
 * legacy speed-list names and basis correspondence through a stored rotation matrix. Tests that
 * need objects create a FakeObjects, which serves lookups for the test's duration and records each
 * filing, so assertions can check both the Symbol returned and the store it went into. Printed
 * messages are checked by their codes and arguments through CapturePrinted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_objects.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/names/basis_correspondence.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "symbol_test_fixture.h"

namespace {

using FindSymbolTest = SymbolTableTest;

TEST_F(FindSymbolTest, ScalarPrecedence) {
  Symbol* x = FindOrCreateSymbol('@', "x");
  Symbol* xd = FindOrCreateSymbol('F', "x'");
  Symbol* xdd = FindOrCreateSymbol('K', "x''");
  Symbol* sdd = FindOrCreateSymbol('>', "s''");
  Symbol* k = FindOrCreateSymbol('4', "k");
  Symbol* kAsScalar = FindOrCreateSymbol('M', "K");  // the same name in the default tree
  Symbol* m = FindOrCreateSymbol('^', "M");
  // Exactly three zee variables exist afterwards, so "z3" is found while "z4" is not, and "z03" is
  // not read as the third.
  for (int i = 0; i < 3; ++i) CreateZeeVariable('6');
  const BuiltinSymbols& b = GetBuiltinSymbols();
  const struct {
    const char* name;
    bool matchImaginary;
    Symbol* expected;
  } cases[] = {
      {"x", false, x},          {"X", false, x},         {"x'", false, xd},       {"x''", false, xdd},
      {"s''", false, sdd},      {"k", false, k},         {"z3", false, FindZeeVariable(3)},
      {"Z2", false, FindZeeVariable(2)},                 {"z4", false, nullptr},  {"z03", false, nullptr},
      {"T", false, b.independent},                      {"tinitial", false, b.tInitial},
      {"integStp", false, b.tStep},                      {"relError", false, b.relError},
      {"imaginary", false, nullptr},                     {"imaginary", true, b.imaginary},
      {"M", false, m},          {"nothing", false, nullptr},
  };
  // Case-insensitive matching is on by default, so "X" finds x; "imaginary" resolves only when the
  // third argument allows it.
  for (const auto& c : cases) {
    EXPECT_EQ(FindSymbol(c.name, false, c.matchImaginary), c.expected) << c.name;
  }
  (void)kAsScalar;
  // The third argument makes this one search case-sensitive: "X" no longer finds x, while the
  // session setting checked next stays off.
  EXPECT_EQ(FindSymbolWithCaseOption("X", false, true), nullptr);
  EXPECT_EQ(FindSymbolWithCaseOption("x", false, true), x);
  EXPECT_EQ(GetSettings().nameCaseSensitive, kOff);
}

TEST_F(FindSymbolTest, PrimedNamesSearchTheDerivativeTreesInOrder) {
  // Two primes: higher derivatives of specified quantities before those of variables.
  Symbol* specified = FindOrCreateSymbol('>', "y''");
  FindOrCreateSymbol('K', "y''");
  EXPECT_EQ(FindSymbol("y''"), specified);
  // One prime: first derivatives of variables before those of specified quantities.
  Symbol* variable = FindOrCreateSymbol('F', "w'");
  FindOrCreateSymbol('<', "w'");
  EXPECT_EQ(FindSymbol("w'"), variable);
}

TEST_F(FindSymbolTest, OlderSpellingsOfBuiltinsGiveANotice) {
  const BuiltinSymbols& b = GetBuiltinSymbols();
  Printed printed = CapturePrinted([&] { EXPECT_EQ(FindSymbol("integStep"), b.tStep); });
  EXPECT_EQ(printed.ArgumentsOf("029"), (std::vector<std::string>{"integStep", "tStep"}));
  printed = CapturePrinted([&] { EXPECT_EQ(FindSymbol("absErr"), b.absError); });
  EXPECT_EQ(printed.ArgumentsOf("029"), (std::vector<std::string>{"absErr", "absError"}));
  // Without legacyDefaults the old spellings print notice 029 with the old and current names; with
  // it on, the old spelling relErr resolves without any message.
  GetSettings().legacyDefaults = true;
  printed = CapturePrinted([&] { EXPECT_EQ(FindSymbol("relErr"), b.relError); });
  EXPECT_TRUE(printed.messages.empty());
}

TEST_F(FindSymbolTest, VectorDyadicAndTriadicNames) {
  // The second argument lets a missing name be created: "v>" becomes a vector Symbol of kind 'X',
  // later found in any case, while "w>" without it stays null.
  Symbol* v = FindSymbol("v>", true);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->kind, 'X');
  EXPECT_STREQ(v->name, "v");  // kept without its '>'
  EXPECT_EQ(FindSymbol("V>"), v);
  Symbol* d = FindSymbol("D>>", true);
  EXPECT_STREQ(d->name, "D");
  EXPECT_EQ(d->kind, 'Z');
  Symbol* t = FindSymbol("T>>>", true);
  EXPECT_STREQ(t->name, "T>>>");  // kept with its suffix
  EXPECT_EQ(t->kind, '[');
  EXPECT_EQ(FindSymbol("T>>>"), t);
  EXPECT_EQ(FindSymbol("w>"), nullptr);
  EXPECT_EQ(FindSymbol("Q", true)->kind, '^');  // an unknown scalar name is created as a matrix
}

TEST_F(FindSymbolTest, BasisVectorsOfFrames) {
  FakeObjects objects;
  FakeObjects::Object& a = objects.Frame("A");
  EXPECT_EQ(FindSymbol("Ax>"), &a.basis[0]);
  EXPECT_EQ(FindSymbol("aZ>"), &a.basis[2]);
  EXPECT_EQ(FindBasisVectorByName("Ay>"), &a.basis[1]);
  EXPECT_EQ(FindSymbol("A1>"), nullptr);
  // Copying "123" and its terminator switches the axis subscripts from letters to digits, so "A1>"
  // now finds the first basis vector and "Ax>" does not.
  std::memcpy(GetSettings().basisSubscripts, "123", 4);  // the legacy subscripts
  EXPECT_EQ(FindSymbol("A1>"), &a.basis[0]);
  EXPECT_EQ(FindSymbol("Ax>"), nullptr);
}

TEST_F(FindSymbolTest, AutomaticQuantitiesAreFiledWithTheirFirstObject) {
  FakeObjects objects;
  FakeObjects::Object& n = objects.Frame("N");
  FakeObjects::Object& p = objects.Point("P");
  // A particle Q must exist for Force_P_Q> to resolve its second object.
  objects.Particle("Q");
  Symbol* v = FindSymbol("v_P_N>", true);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->kind, 'Q');
  EXPECT_STREQ(v->name, "v_P_N");  // the automatic name, ordered by the second object's name
  // The velocity goes into the store of its first object, P, under its own kind 'Q'.
  EXPECT_EQ(p.stores['Q'], v);
  EXPECT_EQ(FindSymbol("V_p_n>"), v);
  Symbol* force = FindSymbol("Force_P>", true);
  EXPECT_EQ(force->kind, 'T');
  EXPECT_STREQ(force->name, "Force_P");
  EXPECT_EQ(p.stores['T'], force);
  Symbol* pair = FindSymbol("Force_P_Q>", true);
  EXPECT_EQ(pair->kind, 'U');
  EXPECT_EQ(p.stores['U'], pair);
  Symbol* w = FindSymbol("w_N_N>", true);
  EXPECT_EQ(n.stores['P'], w);
  // Each of the four created quantities is filed once; the first filing names P and then N.
  ASSERT_EQ(objects.filings.size(), 4u);
  EXPECT_EQ(objects.filings[0].kind, 'Q');
  EXPECT_EQ(objects.filings[0].first, "P");
  EXPECT_EQ(objects.filings[0].second, "N");
}

TEST_F(FindSymbolTest, MissingObjectsAreReportedOnlyWhenCreating) {
  FakeObjects objects;
  objects.Point("P");
  // With only P defined, the missing N is the single argument of 006; once N is a frame, the
  // missing R is reported through 005; without the create flag nothing is printed.
  Printed printed = CapturePrinted([&] { EXPECT_EQ(FindSymbol("v_P_N>", true), nullptr); });
  EXPECT_EQ(printed.messages, (std::vector<std::string>{"006", "700", "004"}));
  EXPECT_EQ(printed.ArgumentsOf("006"), std::vector<std::string>{"N"});
  objects.Frame("N");
  printed = CapturePrinted([&] { EXPECT_EQ(FindSymbol("v_R_N>", true), nullptr); });
  EXPECT_EQ(printed.messages, (std::vector<std::string>{"005", "700", "004"}));
  EXPECT_EQ(printed.ArgumentsOf("005"), std::vector<std::string>{"R"});
  printed = CapturePrinted([&] { EXPECT_EQ(FindSymbol("v_R_N>"), nullptr); });
  EXPECT_TRUE(printed.messages.empty());
}

TEST_F(FindSymbolTest, RotationMatrixNames) {
  FakeObjects objects;
  FakeObjects::Object& b = objects.Body("B");
  objects.Frame("N");
  // B is a body and N a frame, so B_N is a rotation matrix held in B's store and not found by
  // FindMatrixByName; with no object C, C_N stays an ordinary matrix.
  Symbol* plain = FindSymbol("C_N", true);  // C is no frame: an ordinary matrix name
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(FindMatrixByName("C_N"), plain);
  Symbol* rotation = FindSymbol("B_N", true);
  ASSERT_NE(rotation, nullptr);
  EXPECT_EQ(b.stores['^'], rotation);
  EXPECT_EQ(FindMatrixByName("B_N"), nullptr);
  bool swapped = true;
  // FindNamedQuantity also accepts the reversed order for a rotation matrix and sets *swapped to
  // tell which order matched.
  EXPECT_EQ(FindNamedQuantity('^', "B", "N", &swapped), rotation);
  EXPECT_FALSE(swapped);
  EXPECT_EQ(FindNamedQuantity('^', "N", "B", &swapped), rotation);
  EXPECT_TRUE(swapped);
  EXPECT_EQ(FindSymbol("N_B"), nullptr);  // FindSymbol does not swap
}

TEST_F(FindSymbolTest, SwappedLookupOnlyForSymmetricKinds) {
  FakeObjects objects;
  objects.Frame("N");
  objects.Body("B");
  objects.Point("P");
  Symbol* w = FindSymbol("w_B_N>", true);
  EXPECT_EQ(FindSymbol("w_N_B>"), nullptr);
  bool swapped = false;
  // The angular velocity kind 'P' is found with its frames reversed, but the velocity kind 'Q' is
  // not, even though v_P_N> exists.
  EXPECT_EQ(FindNamedQuantity('P', "N", "B", &swapped), w);
  EXPECT_TRUE(swapped);
  FindSymbol("v_P_N>", true);
  EXPECT_EQ(FindNamedQuantity('Q', "N", "P", &swapped), nullptr);
}

TEST_F(FindSymbolTest, InertiaDyadicsAndTheAlphaPrefix) {
  FakeObjects objects;
  FakeObjects::Object& body = objects.Body("B");
  objects.Point("P");
  Symbol* inertia = FindSymbol("I_B_P>>", true);
  ASSERT_NE(inertia, nullptr);
  EXPECT_EQ(inertia->kind, 'Y');
  EXPECT_EQ(body.stores['Y'], inertia);
  // A frame or a point has no mass to hold an inertia: it is said so, not that it is missing.
  objects.Frame("N");
  // The third character of each name is the massless frame or point, the only argument of 804.
  for (const char* name : {"I_N_P>>", "I_P_P>>"}) {
    const Printed refused = CapturePrinted([&] { EXPECT_EQ(FindSymbol(name, true), nullptr) << name; });
    EXPECT_EQ(refused.messages, (std::vector<std::string>{"804", "702"})) << name;
    EXPECT_EQ(refused.ArgumentsOf("804"), std::vector<std::string>{std::string(1, name[2])}) << name;
  }
  ObjectRef first, second;
  Printed printed = CapturePrinted([&] {
    EXPECT_EQ(ParseKinematicQuantityName("Alpha_B_N>", &first, &second, true), 0);
    EXPECT_EQ(ParseKinematicQuantityName("ALPHA_B_N>", &first, &second, true), 0);
  });
  // Once per command for the name, in any case; a warning, for the name is an ordinary vector.
  EXPECT_EQ(printed.messages, std::vector<std::string>{"559"});
  EXPECT_EQ(printed.ArgumentsOf("559"), (std::vector<std::string>{"Alpha_B_N>", "Alpha", "alf_B_N>"}));
  // Every later command that uses such a name hears it again.
  ++GetLoopState().commandNumber;
  printed = CapturePrinted([&] { ParseKinematicQuantityName("alpha_B_N>", &first, &second, true); });
  EXPECT_EQ(printed.ArgumentsOf("559"), (std::vector<std::string>{"alpha_B_N>", "alpha", "alf_B_N>"}));
}

TEST_F(FindSymbolTest, AutomaticNamesFormattedAndSplit) {
  const struct {
    char kind;
    const char* a;
    const char* b;
    const char* name;
  } cases[] = {{'O', "Q", "P", "p_Q_P>"},      {'P', "B", "N", "w_B_N>"},    {'Q', "P", "N", "v_P_N>"},
               {'R', "B", "N", "alf_B_N>"},    {'S', "P", "N", "a_P_N>"},    {'T', "P", "", "Force_P>"},
               {'U', "P", "Q", "Force_P_Q>"},  {'V', "B", "", "Torque_B>"}, {'W', "B", "C", "Torque_B_C>"},
               {'Y', "B", "P", "I_B_P>>"},     {'^', "B", "N", "B_N"}};
  // Formatting then splitting must give back the kind; the split writes terminators into the text,
  // so reading from after u1, or from the start for a rotation matrix, yields the first object's
  // name alone.
  for (const auto& c : cases) {
    EXPECT_EQ(FormatKinematicQuantityName(c.kind, c.a, c.b), c.name);
    std::string text = c.name;
    char *u1 = nullptr, *u2 = nullptr, *gt = nullptr;
    EXPECT_EQ(SplitKinematicQuantityName(text.data(), &u1, &u2, &gt), c.kind) << c.name;
    const char* a = c.kind == '^' ? text.c_str() : u1 + 1;
    EXPECT_STREQ(a, c.a) << c.name;
  }
  // Kind 'X' has no automatic name, so the formatter returns empty text.
  EXPECT_EQ(FormatKinematicQuantityName('X', "A", "B"), "");
  // Each name breaks the pattern in one way: wrong suffix count for its prefix, an unknown prefix,
  // a third object, no underscore or an empty object name.
  for (const char* bad : {"v_P_N>>", "I_B_P>", "B_N>", "x_y_z>", "v_P_N_Q>", "noUnderscore>", "v__N>", "_N"}) {
    std::string text = bad;
    char *u1, *u2, *gt;
    EXPECT_EQ(SplitKinematicQuantityName(text.data(), &u1, &u2, &gt), 0) << bad;
    EXPECT_EQ(text, bad);  // a name that is not one is left as it was
  }
}

TEST_F(FindSymbolTest, MethodCallTexts) {
  EXPECT_EQ(FormatKinematicMethodCall('Q', "P", "N"), "P.GetVelocity(N)");
  // With autoZee on, each kind gets its own wrapper around the method call; a force, kind 'T', has
  // no method call at all.
  GetSettings().autoZee = kOn;
  EXPECT_EQ(FormatKinematicMethodCall('Q', "P", "N"), "AutoZeeV(P.GetVelocity(N))");
  EXPECT_EQ(FormatKinematicMethodCall('S', "P", "N"), "AutoZeeA(P.GetAcceleration(N))");
  EXPECT_EQ(FormatKinematicMethodCall('O', "P", "Q"), "AUTOZ(P.GetPosition(Q))");
  EXPECT_EQ(FormatKinematicMethodCall('T', "P", ""), "");
}

TEST_F(FindSymbolTest, LegacyNamesOfTheSpeedLists) {
  Symbol* u = FindOrCreateSymbol('D', "u1");
  DynamicSystem& d = GetDynamicSystem();
  ExprNode* cell = MakeSymbolReferenceNode(*u);
  // The auxiliary speeds list is set to a single cell referring to u1, so the legacy name has a
  // non-empty list to find.
  SetMatrixStorage(d.auxiliarySpeeds, &cell, 1, 1);
  EXPECT_EQ(FindSymbol("U_AUXILIARY"), nullptr);  // only in the legacy dialect
  GetSettings().legacyDefaults = true;
  Symbol* list = nullptr;
  const Printed printed = CapturePrinted([&] { list = FindSymbol("u_auxiliary"); });
  EXPECT_EQ(list, &d.auxiliarySpeeds);
  // The legacy name resolves to the list itself and notice 030 names the current spelling.
  EXPECT_EQ(printed.ArgumentsOf("030"), (std::vector<std::string>{"u_auxiliary", "MotionVariable(Auxiliary)"}));
  // The dependent-speed name prints the same notice yet returns null.
  EXPECT_EQ(CapturePrinted([&] { EXPECT_EQ(FindSymbol("U_DEPENDENT'"), nullptr); }).messages,
            std::vector<std::string>{"030"});
  // Restores the dynamic system's lists after this test stored one.
  InitializeDynamicSystem();
}

TEST_F(FindSymbolTest, InputQuantitiesAndVariablesWithDerivatives) {
  Symbol* q = FindOrCreateSymbol('@', "q");
  FindOrCreateSymbol('F', "q'");
  Symbol* r = FindOrCreateSymbol('@', "r");
  Symbol* assigned = FindOrCreateSymbol('6', "a");
  // FindInputQuantity accepts the variable q and the independent t but not a, of kind '6';
  // FindVariableHavingDerivative also needs a q' Symbol, which r lacks.
  EXPECT_EQ(FindInputQuantity("q"), q);
  EXPECT_EQ(FindInputQuantity("t"), GetBuiltinSymbols().independent);
  EXPECT_EQ(FindInputQuantity("a"), nullptr);
  EXPECT_EQ(FindVariableHavingDerivative("q"), q);
  EXPECT_EQ(FindVariableHavingDerivative("r"), nullptr);
  (void)r;
  (void)assigned;
}

TEST_F(FindSymbolTest, CorrespondingBasisVectors) {
  FakeObjects objects;
  FakeObjects::Object& a = objects.Frame("A");
  FakeObjects::Object& b = objects.Frame("B");
  objects.Frame("C");
  // A_B maps a1 -> b2, a2 -> -b1, a3 -> b3 (a rotation about the third axis by 90 degrees).
  Symbol* rotation = FindSymbol("A_B", true);
  ExprNode* cells[9];
  const double entries[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) cells[i] = MakeNumberNode(entries[i]);
  SetMatrixStorage(*rotation, cells, 3, 3);
  // The result is the signed 1-based axis of the named frame: a1 in A is 1, a1 in B is 2, and a2
  // in B is -1 from the -1 in the matrix's second row.
  EXPECT_EQ(GetAxisCorrespondence(a.basis[0], "A"), 1);
  EXPECT_EQ(GetAxisCorrespondence(a.basis[0], "B"), 2);
  EXPECT_EQ(GetAxisCorrespondence(a.basis[1], "B"), -1);
  EXPECT_EQ(GetAxisCorrespondence(b.basis[1], "A"), 1);  // through the stored matrix, transposed
  EXPECT_EQ(GetAxisCorrespondence(a.basis[0], "C"), 0);  // no matrix stored
  // With the third argument true the sign must be positive, so a2 and b1 match only when it is
  // false.
  EXPECT_TRUE(AreCorrespondingBasisVectors(a.basis[0], b.basis[1], true));
  EXPECT_FALSE(AreCorrespondingBasisVectors(a.basis[1], b.basis[0], true));
  EXPECT_TRUE(AreCorrespondingBasisVectors(a.basis[1], b.basis[0], false));
  EXPECT_TRUE(AreCorrespondingBasisVectors(a.basis[2], a.basis[2], true));
  // The split unit dyad matches any basis vector, while the zero vector matches nothing, not even
  // itself.
  EXPECT_TRUE(AreCorrespondingBasisVectors(GetSplitUnitDyadSymbol(), a.basis[0], true));
  EXPECT_FALSE(AreCorrespondingBasisVectors(GetZeroVectorSymbol(), GetZeroVectorSymbol(), true));
  cells[1] = MakeSymbolReferenceNode(*FindOrCreateSymbol('4', "c"));
  EXPECT_EQ(GetAxisCorrespondence(a.basis[0], "B"), 0);  // a symbolic entry is not +-1
}

}  // namespace
