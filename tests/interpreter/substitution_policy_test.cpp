#include <gtest/gtest.h>

#include "interpreter/settings/setting_words.h"
#include "interpreter/symbols/substitution_policy.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "support/expr_builder.h"
#include "symbol_test_fixture.h"

namespace {

class SubstitutionPolicy : public SymbolTableTest {
 protected:
  void SetUp() override {
    SymbolTableTest::SetUp();
    imaginary = GetBuiltinSymbols().imaginary;
    symbols.Make('4', "k");
    symbols.Make('D', "u");
    symbols.Make('@', "x");
  }
  // A Symbol of the kind with the value of the token text.
  Symbol* With(char kind, const char* value) {
    Symbol* s = symbols.Make(kind, "s");
    s->value.expr = BuildExpression(value, symbols);
    return s;
  }
  TestSymbols symbols;
  Symbol* imaginary = nullptr;
};

TEST_F(SubstitutionPolicy, AutoRhsOn) {
  const struct {
    char kind;
    const char* value;
    bool substitute;
  } cases[] = {
      {'A', "k", true},                 // a constant is simpler than a variable class
      {'6', "k", true},                 // '4' below '6'
      {'8', "x", false},                // '@' above '8'
      {'F', "u", true},                 // a variable's derivative given by a speed
      {'F', "x", false},
      {'F', "2 * u", true},             // a kinematic differential equation of one term
      {'F', "2 * u + x", true},         // two terms of five nodes
      {'F', "2 * u + x * k", false},    // two terms of seven nodes
      {'F', "u * x", true},
      {'F', "u + x + k", false},        // three terms
      {'F', "u * u", false},            // two references to the speed
      {'F', "u * x * x * x * x * x", true},       // one term of eleven nodes
      {'F', "u * x * x * x * x ^ -1", false},     // ... with a negative exponent
      {'A', "2 + 3 * imaginary", true}, // a complex number
      {'K', "3 * imaginary", true},
      {'4', "2", false},                // constants never
      {'A', "x + k", false},
  };
  symbols.Make('0', "imaginary");
  for (const auto& c : cases) {
    const Symbol* s = With(c.kind, c.value);
    EXPECT_EQ(ShouldSubstituteValue(*s), c.substitute) << c.kind << " = " << c.value;
  }
}

TEST_F(SubstitutionPolicy, AutoRhsOffAndAll) {
  symbols.Make('0', "imaginary");
  GetSettings().autoRhs = kOff;
  EXPECT_TRUE(ShouldSubstituteValue(*With('A', "imaginary")));
  EXPECT_FALSE(ShouldSubstituteValue(*With(':', "imaginary")));
  EXPECT_FALSE(ShouldSubstituteValue(*With('A', "k")));
  GetSettings().autoRhs = kAll;
  EXPECT_TRUE(ShouldSubstituteValue(*With('4', "x + k")));
  EXPECT_FALSE(ShouldSubstituteValue(*symbols.Make('A', "novalue")));
}

TEST_F(SubstitutionPolicy, KeptSymbolsAndCoordinatesStay) {
  Symbol* s = With('A', "k");
  {
    const KeepUnsubstitutedScope keep(nullptr, s);
    EXPECT_FALSE(ShouldSubstituteValue(*s));
  }
  EXPECT_TRUE(ShouldSubstituteValue(*s));
  Symbol* list = NewMatrix(1, 1);
  list->value.cells[0] = MakeSymbolReferenceNode(*s);
  {
    const KeepUnsubstitutedScope keep(list);
    EXPECT_FALSE(ShouldSubstituteValue(*s));
  }
  // A generalized coordinate and its first derivative keep their values.
  Symbol* q = FindOrCreateSymbol('@', "q");
  Symbol* qd = FindOrCreateSymbol('F', "q'");
  q->value.expr = BuildExpression("k", symbols);
  qd->value.expr = BuildExpression("u", symbols);
  EXPECT_TRUE(ShouldSubstituteValue(*qd));
  ExprNode* cell = MakeSymbolReferenceNode(*q);
  SetMatrixStorage(GetDynamicSystem().coordinates, &cell, 1, 1);
  EXPECT_FALSE(ShouldSubstituteValue(*q));
  EXPECT_FALSE(ShouldSubstituteValue(*qd));
  GetSettings().autoRhs = kAll;
  EXPECT_TRUE(ShouldSubstituteValue(*qd));
  InitializeDynamicSystem();
}

TEST_F(SubstitutionPolicy, DependentSpeeds) {
  Symbol* u = symbols.Find("u");
  u->value.expr = BuildExpression("x", symbols);
  EXPECT_FALSE(ShouldSubstituteValue(*u));
  ExprNode* cell = MakeSymbolReferenceNode(*u);
  SetMatrixStorage(GetDynamicSystem().dependentSpeeds, &cell, 1, 1);
  EXPECT_TRUE(ShouldSubstituteValue(*u));
  Symbol* ud = symbols.Make('I', "u'");
  ud->value.expr = BuildExpression("0", symbols);
  EXPECT_FALSE(ShouldSubstituteValue(*ud));
  ExprNode* dcell = MakeSymbolReferenceNode(*ud);
  SetMatrixStorage(GetDynamicSystem().auxiliarySpeedDerivatives, &dcell, 1, 1);
  EXPECT_TRUE(ShouldSubstituteValue(*ud));  // an auxiliary speed's derivative that is 0
}

}  // namespace
