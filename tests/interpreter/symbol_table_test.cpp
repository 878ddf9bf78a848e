/*
 * Exercises the symbol table through its exported functions: the kinds of assigned scalars,
 * per-kind name trees that ignore case unless an ExactNameCaseScope is alive, removal and deep
 * walks, built-ins kept outside the trees, value resets, the links between primed names, and the
 * notes printed while substituting or solving. Most tests use the SymbolTree fixture, whose trees
 * start empty, so each test creates the Symbols it needs with FindOrCreateSymbol and inspects
 * their fields directly. Tests that point a value at a local ExprNode clear that pointer before
 * returning. Printed output is checked through CapturePrinted, by message code and arguments.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "symbolic/expr/expr_copy.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_resets.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/symbols/symbol_walks.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "interpreter/symbols/symbol_reports.h"
#include "support/expr_builder.h"
#include "symbol_test_fixture.h"

namespace {

using SymbolTree = SymbolTableTest;

// Collects names in the order ForEachSymbolInTree visits them, so the result exposes the tree's
// sort order after an insertion or removal.
std::vector<std::string> NamesInOrder(Symbol* root) {
  std::vector<std::string> names;
  ForEachSymbolInTree(root, [&](Symbol& s) { names.push_back(s.name); });
  return names;
}

// Maps the highest kind letter found in an expression to the kind an assigned scalar takes.
// Several inputs collapse onto one result: '/', '0', '3', '4' and '6' all give '6', while 'M' and
// '1' both give 'J'.
TEST(SymbolKinds, ClassOfAssignedScalar) {
  const struct {
    char highest;
    char expected;
  } cases[] = {{'/', '6'}, {'0', '6'}, {'3', '6'}, {'4', '6'}, {'6', '6'}, {'7', '8'}, {'8', '8'}, {':', ';'},
               {';', ';'}, {'<', '='}, {'>', '?'}, {'@', 'A'}, {'A', 'A'}, {'B', 'E'}, {'D', 'E'}, {'E', 'E'},
               {'F', 'G'}, {'G', 'G'}, {'H', 'J'}, {'I', 'J'}, {'K', 'L'}, {'L', 'L'}, {'M', 'J'}, {'1', 'J'}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetKindForAssignedExpression(c.highest), c.expected) << "highest " << c.highest;
  }
}

// One Symbol is rebuilt for every case, so the test relies on ConstructSymbol resetting each field
// these three queries read; a role left over from the previous kind would show up as a mismatch.
TEST(SymbolKinds, ExpressionTypeAndRoles) {
  Symbol s;
  const struct {
    char kind;
    char type;
    char role;
    bool timeVarying;
  } cases[] = {{'4', 'M', '4', false}, {'7', 'M', 0, false}, {':', 'M', ':', true}, {'@', 'M', '@', true},
               {'D', 'M', 'D', true},  {'A', 'M', 0, false}, {'N', 'X', 0, false}, {'Q', 'X', 0, false},
               {'Y', 'Z', 0, false},   {'Z', 'Z', 0, false}, {'[', '[', 0, false}, {'^', '^', 0, false}};
  for (const auto& c : cases) {
    ConstructSymbol(s, c.kind);
    EXPECT_EQ(GetSymbolExpressionType(s), c.type) << c.kind;
    EXPECT_EQ(GetDeclaredRole(s), c.role) << c.kind;
    EXPECT_EQ(IsTimeVaryingRole(s), c.timeVarying) << c.kind;
  }
  // GetInputRole gives '7' for kind '7', although the table above expects GetDeclaredRole to give
  // 0 for it.
  ConstructSymbol(s, '7');
  EXPECT_EQ(GetInputRole(s), '7');
}

// Lookup folds case by default, so "SPEED" returns the Symbol created as "Speed" rather than
// adding a second one.
TEST_F(SymbolTree, NamesCompareIgnoringCaseUnlessTheSwitchIsOn) {
  Symbol* x = FindOrCreateSymbol('@', "Speed");
  EXPECT_EQ(FindOrCreateSymbol('@', "SPEED"), x);
  EXPECT_EQ(FindSymbolInTree(GetTreeRoot(kVariableTree), "speed"), x);
  {
    // Exact matching lasts only while this scope lives; the final check shows the setting is back
    // to kOff afterwards.
    const ExactNameCaseScope exact;
    EXPECT_EQ(FindSymbolInTree(GetTreeRoot(kVariableTree), "speed"), nullptr);
    EXPECT_EQ(FindSymbolInTree(GetTreeRoot(kVariableTree), "Speed"), x);
  }
  EXPECT_EQ(GetSettings().nameCaseSensitive, kOff);
}

TEST_F(SymbolTree, ExactLookupFindsNamesWhoseByteOrderDiffersFromTheTreeOrder) {
  // Ignoring case "alpha" < "Beta", but by bytes 'B' < 'a': an exact search must still walk the
  // tree in the order it was built.
  FindOrCreateSymbol('4', "Beta");
  Symbol* alpha = FindOrCreateSymbol('4', "alpha");
  const ExactNameCaseScope exact;
  EXPECT_EQ(FindSymbolInTree(GetTreeRoot(kConstantTree), "alpha"), alpha);
}

// "X" and "x" coexist despite case folding because kinds '6' and '@' are kept in different trees.
TEST_F(SymbolTree, EachKindHasItsOwnTree) {
  Symbol* assigned = FindOrCreateSymbol('6', "X");
  Symbol* variable = FindOrCreateSymbol('@', "x");
  EXPECT_NE(assigned, variable);
  EXPECT_EQ(variable->kind, '@');
  // An existing Symbol is returned whatever its kind letter now is.
  variable->kind = 'D';
  EXPECT_EQ(FindOrCreateSymbol('@', "x"), variable);
  // Kind letters map to named tree indices, and 'M' falls into the default tree.
  EXPECT_EQ(GetTreeIndexForKind('3'), kConstantTree);
  EXPECT_EQ(GetTreeIndexForKind('M'), kDefaultTree);
  EXPECT_EQ(GetTreeIndexForKind('>'), kSpecifiedDt2Tree);
}

// m is inserted first, so it becomes the root, and the later names fill both of its sides;
// removing it therefore takes the two-child path.
TEST_F(SymbolTree, RemovingARootWithTwoChildrenKeepsEveryOtherNameFindable) {
  Symbol*& root = GetTreeRoot(kConstantTree);
  Symbol* m = FindOrCreateSymbol('4', "m");
  for (const char* name : {"d", "t", "b", "f", "r", "w", "e"}) FindOrCreateSymbol('4', name);
  ASSERT_EQ(root, m);
  ASSERT_TRUE(m->left && m->right);
  EXPECT_TRUE(RemoveSymbolFromTree(*m, root));
  // After the removal the new root is t, m's former right child, and the in-order walk below is
  // still sorted.
  EXPECT_EQ(root->name, std::string("t"));
  for (const char* name : {"d", "t", "b", "f", "r", "w", "e"}) {
    EXPECT_NE(FindSymbolInTree(root, name), nullptr) << name;
  }
  EXPECT_EQ(FindSymbolInTree(root, "m"), nullptr);
  EXPECT_EQ(NamesInOrder(root), (std::vector<std::string>{"b", "d", "e", "f", "r", "t", "w"}));
  // A second removal of the same Symbol reports false.
  EXPECT_FALSE(RemoveSymbolFromTree(*m, root));
  EXPECT_EQ(CountSymbolTreeNodes(root), 6u);
}

TEST_F(SymbolTree, WalksOfADegenerateTreeAreIterative) {
  // Names declared in sorted order make the tree a list; one a million deep is linked here
  // directly (inserting them one by one would take quadratic time).
  constexpr uint32_t kCount = 1000000;
  // Each new Symbol is stored in the right slot of the one before it, which builds a right-only
  // chain a million deep; a recursive walk at that depth could exhaust the stack.
  Symbol** slot = &GetTreeRoot(kVariableTree);
  for (uint32_t i = 0; i < kCount; ++i) {
    char name[16];
    // Zero-padded to seven digits, so byte order matches creation order and the right-only chain
    // is a valid sorted tree.
    std::snprintf(name, sizeof name, "v%07u", i);
    Symbol* s = NewSymbol('@', SaveString(name));
    *slot = s;
    slot = &s->right;
  }
  EXPECT_EQ(CountVariableSymbols(), uint64_t{kCount});
  uint32_t visited = 0;
  ForEachQuantitySymbol([&](Symbol&) { ++visited; });
  EXPECT_EQ(visited, kCount + 1);  // and the independent variable
  EXPECT_NE(FindSymbolInTree(GetTreeRoot(kVariableTree), "v0999999"), nullptr);
}

// The expected order starts with the independent variable t, then follows kinds '4', '@', 'F',
// 'K', ':', 'M', not creation order, and leaves out the 'X' symbol.
TEST_F(SymbolTree, QuantityWalkOrder) {
  FindOrCreateSymbol('M', "s1");
  FindOrCreateSymbol(':', "sp");
  FindOrCreateSymbol('K', "q''");
  FindOrCreateSymbol('F', "q'");
  FindOrCreateSymbol('@', "q");
  FindOrCreateSymbol('4', "k");
  FindOrCreateSymbol('X', "vec");  // vector tree: not walked
  std::vector<std::string> order;
  ForEachQuantitySymbol([&](Symbol& s) { order.push_back(s.name); });
  EXPECT_EQ(order, (std::vector<std::string>{"t", "k", "q", "q'", "q''", "sp", "s1"}));
}

// Built-ins already exist here, yet every tree root is null, so tree lookups do not reach them.
TEST_F(SymbolTree, BuiltinsAreInNoTree) {
  const BuiltinSymbols& b = GetBuiltinSymbols();
  EXPECT_EQ(b.independent->kind, '7');
  EXPECT_EQ(b.imaginary->kind, '0');
  EXPECT_EQ(b.trueSymbol->kind, '1');
  EXPECT_EQ(b.relError->kind, '4');
  for (int tree = 0; tree < kSymbolTreeCount; ++tree) EXPECT_EQ(GetTreeRoot(static_cast<SymbolTreeIndex>(tree)), nullptr);
  EXPECT_EQ(GetZeroVectorSymbol().numericValue, kNoValueMarker);
  EXPECT_FALSE(IsBasisVector(GetZeroVectorSymbol()));
  // The placeholder is a single object: two calls return the same address.
  EXPECT_EQ(&GetEmptyMatrixPlaceholder(), &GetEmptyMatrixPlaceholder());
  EXPECT_EQ(GetEmptyMatrixPlaceholder().kind, '5');
}

// Zee variables share the name text "z" and are told apart by rows, which counts from 1.
// FindZeeVariable therefore gives null for 0 and for any number past the count.
TEST_F(SymbolTree, ZeeVariablesAreNumberedInOrder) {
  EXPECT_EQ(GetZeeVariableCount(), 0u);
  Symbol* z1 = CreateZeeVariable('6');
  Symbol* z2 = CreateZeeVariable('A');
  EXPECT_EQ(z1->rows, 1u);
  EXPECT_EQ(z2->rows, 2u);
  EXPECT_EQ(z1->name, z2->name);  // the one shared text "z"
  EXPECT_EQ(FindZeeVariable(2), z2);
  EXPECT_EQ(FindZeeVariable(3), nullptr);
  EXPECT_EQ(FindZeeVariable(0), nullptr);
}

TEST_F(SymbolTree, ResetVariableValuesModes) {
  Symbol* fixed = FindOrCreateSymbol('4', "a");
  Symbol* varying = FindOrCreateSymbol('4', "b");
  Symbol* vector = FindOrCreateSymbol('X', "v");
  fixed->numericValue = 1.0;
  fixed->numericState = 1;
  varying->numericValue = 2.0;
  varying->numericState = 2;
  vector->numericValue = 3.0;
  // kCount returns the scalar count without changing values; the 'X' symbol v is not included.
  const uint64_t scalars = ResetVariableValues(VariableValueReset::kCount);
  EXPECT_EQ(scalars, 9u + 2u);  // the nine built-ins and a, b
  // Clearing unfixed values returns the same count: a, with numericState 1, keeps its 1.0, while
  // b, with state 2, loses its value.
  EXPECT_EQ(ResetVariableValues(VariableValueReset::kClearUnfixedValues), scalars);
  EXPECT_EQ(fixed->numericValue, 1.0);
  EXPECT_EQ(varying->numericValue, kNoValueMarker);
  EXPECT_EQ(vector->numericValue, 3.0);  // scalar kinds only
  // This mode clears every scalar value, including a's fixed one.
  ResetVariableValues(VariableValueReset::kClearNumericValues);
  EXPECT_EQ(fixed->numericValue, kNoValueMarker);
  fixed->codeGenClass = 0;
  varying->codeGenClass = 5;
  // Only a codeGenClass of 0 becomes 18; b's 5 is left alone.
  ResetVariableValues(VariableValueReset::kMarkUnclassified);
  EXPECT_EQ(fixed->codeGenClass, 18);
  EXPECT_EQ(varying->codeGenClass, 5);
  // Unlike the value resets, the dependence reset also reaches the 'X' symbol v.
  vector->dependenceState = 2;
  ResetVariableValues(VariableValueReset::kClearDependenceSearch);
  EXPECT_EQ(vector->dependenceState, 0);
}

// Text typed into command scratch is copied into session storage. After ResetCommandScratch, the
// same bytes are overwritten with "lbm", yet both slots still read "kg"; passing null clears the
// slot.
TEST_F(SymbolTree, TextSlotsKeepSessionCopies) {
  Symbol* mass = FindOrCreateSymbol('4', "mass");
  char* typed = static_cast<char*>(AllocateTemporaryBytes(8));
  std::snprintf(typed, 8, "kg");
  SetSymbolUnitsText(*mass, typed);
  SetSymbolInputValueText(*mass, typed);
  ResetCommandScratch();
  std::snprintf(static_cast<char*>(AllocateTemporaryBytes(8)), 8, "lbm");  // reuses the scratch
  EXPECT_STREQ(mass->unitsText, "kg");
  EXPECT_STREQ(mass->inputValueText, "kg");
  SetSymbolUnitsText(*mass, nullptr);
  EXPECT_EQ(mass->unitsText, nullptr);
}

TEST_F(SymbolTree, DerivativeChainsAndRoleLists) {
  Symbol* q = FindOrCreateSymbol('@', "q");
  Symbol* q1 = FindOrCreateSymbol('F', "q'");
  Symbol* q2 = FindOrCreateSymbol('K', "q''");
  Symbol* k = FindOrCreateSymbol('4', "k");
  Symbol* s = FindOrCreateSymbol(':', "s");
  Symbol* s1 = FindOrCreateSymbol('<', "s'");
  // Derivatives follow the primes: q to q' to q'', which ends at null. GetIntegralSymbol goes back
  // one step, and FindDerivativeChainPrimitive returns q from any level.
  EXPECT_EQ(GetDerivativeSymbol(*q), q1);
  EXPECT_EQ(GetDerivativeSymbol(*q1), q2);
  EXPECT_EQ(GetDerivativeSymbol(*q2), nullptr);
  EXPECT_EQ(GetDerivativeSymbol(*k), nullptr);  // constants do not vary
  EXPECT_EQ(GetIntegralSymbol(*q2), q1);
  EXPECT_EQ(GetIntegralSymbol(*q), nullptr);
  EXPECT_EQ(FindDerivativeChainPrimitive(*q2), q);

  // Turns a role list into names, giving an empty vector when the list is null.
  auto names = [](const Symbol* list) {
    std::vector<std::string> out;
    for (uint64_t i = 0; list && i < CountMatrixCells(*list); ++i) out.push_back(GetMatrixCellSymbol(*list, i)->name);
    return out;
  };
  EXPECT_EQ(names(GetSymbolListByRole("Variables")), (std::vector<std::string>{"q", "q'", "q''"}));
  EXPECT_EQ(names(GetSymbolListByRole("GetConstant")), (std::vector<std::string>{"k"}));
  // GetState holds q, q' and s; GetDtState holds their derivatives, so s' appears even though s1
  // is not otherwise used.
  EXPECT_EQ(names(GetSymbolListByRole("GetState")), (std::vector<std::string>{"q", "q'", "s"}));
  EXPECT_EQ(names(GetSymbolListByRole("GetDtState")), (std::vector<std::string>{"q'", "q''", "s'"}));
  EXPECT_EQ(names(GetSymbolListByRole("SpecifiedEncode")), std::vector<std::string>{});
  // SpecifiedEncode lists s and s' only once s is marked for encoding.
  s->encode = 1;
  EXPECT_EQ(names(GetSymbolListByRole("SpecifiedEncode")), (std::vector<std::string>{"s", "s'"}));
  // An unknown role name gives null, not an empty list.
  EXPECT_EQ(GetSymbolListByRole("Unknown"), nullptr);
  (void)s1;
}

TEST_F(SymbolTree, TimeDerivativeNodes) {
  Symbol* q = FindOrCreateSymbol('@', "q");
  Symbol* q1 = FindOrCreateSymbol('F', "q'");
  Symbol* k = FindOrCreateSymbol('4', "k");
  Symbol* lonely = FindOrCreateSymbol('@', "w");
  // q's derivative node refers to q' with kind 'F'. A constant gives a zero expression, the
  // independent variable gives the number 1, and both w, which has no primed Symbol, and an 'X'
  // symbol give null.
  ExprNode* node = GetTimeDerivativeNode(*q);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetSymbol(), q1);
  EXPECT_EQ(node->kind, 'F');
  EXPECT_TRUE(IsZeroExpression(GetTimeDerivativeNode(*k)));
  ExprNode* one = GetTimeDerivativeNode(*GetBuiltinSymbols().independent);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->Number(), 1.0);
  EXPECT_EQ(GetTimeDerivativeNode(*lonely), nullptr);
  EXPECT_EQ(GetTimeDerivativeNode(*FindOrCreateSymbol('X', "v")), nullptr);
}

TEST_F(SymbolTree, DerivativeIsDefinedFromThePrimitiveUpwards) {
  // x has the value y (a variable with a derivative), so x' = y' and x'' = y''.
  Symbol* x = FindOrCreateSymbol('@', "x");
  Symbol* x1 = FindOrCreateSymbol('F', "x'");
  Symbol* x2 = FindOrCreateSymbol('K', "x''");
  Symbol* y = FindOrCreateSymbol('@', "y");
  Symbol* y1 = FindOrCreateSymbol('F', "y'");
  Symbol* y2 = FindOrCreateSymbol('K', "y''");
  // A local node of kind '@' that refers to y stands in as x's value.
  ExprNode value{nullptr, {0.0}, static_cast<uint8_t>('@')};
  value.value.referent = y;
  x->value.expr = &value;
  // Defining the chain must leave the node arena mark where it was.
  const uint64_t mark = GetNodeArenaMark();
  // Asking for x'' also defines x' on the way up.
  EXPECT_TRUE(DefineDerivativeFromPrimitive(*x2, false));
  EXPECT_EQ(GetNodeArenaMark(), mark);
  ASSERT_NE(x1->value.expr, nullptr);
  EXPECT_EQ(x1->value.expr->GetSymbol(), y1);
  ASSERT_NE(x2->value.expr, nullptr);
  EXPECT_EQ(x2->value.expr->GetSymbol(), y2);
  // A derivative with a value is left alone unless forced; one without a primitive value too.
  EXPECT_FALSE(DefineDerivativeFromPrimitive(*x1, false));
  EXPECT_FALSE(DefineDerivativeFromPrimitive(*y1, false));
  // x's value is cleared before the local node goes out of scope, and the two derived values are
  // freed.
  x->value.expr = nullptr;
  FreeExpression(x1->value.expr);
  FreeExpression(x2->value.expr);
}

TEST_F(SymbolTree, FailedDerivativeDefinitionIsReported) {
  Symbol* x = FindOrCreateSymbol('@', "x");
  Symbol* x1 = FindOrCreateSymbol('F', "x'");
  // x = w with no w' Symbol, so x' cannot be formed: the call returns false and prints two
  // messages, the second naming x'.
  Symbol* w = FindOrCreateSymbol('@', "w");  // no derivative Symbol: w' cannot be formed
  ExprNode value{nullptr, {0.0}, static_cast<uint8_t>('@')};
  value.value.referent = w;
  x->value.expr = &value;
  const Printed printed = CapturePrinted([&] { EXPECT_FALSE(DefineDerivativeFromPrimitive(*x1, false)); });
  EXPECT_EQ(printed.messages, (std::vector<std::string>{"253", "053"}));  // why, then what failed
  EXPECT_EQ(printed.ArgumentsOf("053"), std::vector<std::string>{"x'"});
  x->value.expr = nullptr;
}

}  // namespace

namespace {

TEST_F(SymbolTree, AssignedScalarsFollowTheirValue) {
  TestSymbols symbols;
  symbols.Make('7', "t");
  // The kind of an 'M' scalar follows its current value: a value that contains t gives '8', a
  // plain number gives '6'. A 'D' symbol given a number keeps its own kind.
  Symbol* a = FindOrCreateSymbol('M', "a");
  a->value.expr = BuildExpression("2 * t", symbols);
  UpdateKindForAssignedValue(*a);
  EXPECT_EQ(a->kind, '8');
  a->value.expr = BuildExpression("3", symbols);
  UpdateKindForAssignedValue(*a);
  EXPECT_EQ(a->kind, '6');
  Symbol* u = symbols.Make('D', "u");
  u->value.expr = BuildExpression("3", symbols);
  UpdateKindForAssignedValue(*u);
  EXPECT_EQ(u->kind, 'D');
  // v's value is a single node referring to unit, and GetSoleUnitVector returns that unit.
  Symbol unit;
  ConstructSymbol(unit, 'N');
  ExprNode node{nullptr, {0.0}, static_cast<uint8_t>('N')};
  node.value.referent = &unit;
  Symbol* v = FindOrCreateSymbol('X', "v");
  v->value.expr = &node;
  EXPECT_EQ(GetSoleUnitVector(*v), &unit);
  v->value.expr = nullptr;
}

TEST_F(SymbolTree, NotesOncePerCommandAndPerSymbol) {
  Symbol* x = FindOrCreateSymbol('@', "x");
  FindOrCreateSymbol('F', "x'");
  Symbol* k = FindOrCreateSymbol('4', "k");
  // Within one command number, the notes for x and k each print once despite repeated calls.
  // Raising commandNumber lets k's note print again.
  Printed printed = CapturePrinted([&] {
    NoteInputValueSubstitution(*x, 9);
    NoteInputValueSubstitution(*x, 8);
    NoteInputValueSubstitution(*k, 9);
    NoteInputValueSubstitution(*k, 9);
    NoteInputValueSubstitution(*k, 8);  // mode 8 notes only quantities with a derivative
  });
  EXPECT_EQ(printed.messages, (std::vector<std::string>{"827", "828"}));
  ++GetLoopState().commandNumber;
  printed = CapturePrinted([&] { NoteInputValueSubstitution(*k, 9); });
  EXPECT_EQ(printed.messages, std::vector<std::string>{"828"});
  // 014 once per Symbol, for a speed-level Symbol whose name has no prime.
  Symbol* q = FindOrCreateSymbol('@', "q");
  Symbol* qd = FindOrCreateSymbol('F', "q'");
  Symbol* u = FindOrCreateSymbol('D', "u");
  // Only the call with the speed u warns, and the repeated call stays silent.
  printed = CapturePrinted([&] {
    WarnUnassignedVariableDerivative(*qd, *x);  // x is no speed
    WarnUnassignedVariableDerivative(*qd, *u);
    WarnUnassignedVariableDerivative(*qd, *u);
  });
  EXPECT_EQ(printed.messages, std::vector<std::string>{"014"});
  EXPECT_EQ(printed.ArgumentsOf("014"), std::vector<std::string>{"q'"});
  (void)q;
  // 299 lists every Symbol after the first.
  Symbol* list = NewMatrix(3, 1);
  list->value.cells[0] = MakeSymbolReferenceNode(*x);
  list->value.cells[1] = MakeSymbolReferenceNode(*k);
  list->value.cells[2] = MakeSymbolReferenceNode(*q);
  // The arguments are the command text and x; the other Symbols appear in the printed text. With
  // the last flag false, nothing prints.
  printed = CapturePrinted([&] { NoteSolveWithoutDerivatives("Solve(e, x, k, q)", *list, true); });
  EXPECT_EQ(printed.ArgumentsOf("299"), (std::vector<std::string>{"Solve(e, x, k, q)", "x"}));
  EXPECT_NE(printed.text.find(", k, q"), std::string::npos);
  printed = CapturePrinted([&] { NoteSolveWithoutDerivatives("Solve", *list, false); });
  EXPECT_TRUE(printed.messages.empty());
}

TEST_F(SymbolTree, MissingNumericValueReports) {
  Symbol* k = FindOrCreateSymbol('4', "k");
  // Three cases give three distinct codes: a constant without a value, the independent variable,
  // and a constant with an expression value when the last argument is true.
  Printed printed = CapturePrinted([&] {
    ReportMissingNumericValue(*k, nullptr, false);
    ReportMissingNumericValue(*GetBuiltinSymbols().independent, nullptr, false);
    ExprNode two{nullptr, {2.0}, kNodeNumber};
    k->value.expr = &two;
    ReportMissingNumericValue(*k, nullptr, true);
    k->value.expr = nullptr;
  });
  EXPECT_EQ(printed.messages, (std::vector<std::string>{"721", "719", "720"}));
}

}  // namespace
