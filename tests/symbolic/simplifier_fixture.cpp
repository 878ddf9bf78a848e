/*
 * Gives each simplifier test a fresh session and text helpers. SetUp resets memory, the symbol
 * table, the simplifier state and settings, then registers the names the tests' token texts use.
 * Build resolves tokens against that table. Simplify and SimplifyTwice rewrite division before
 * EvaluateAndSimplify and return the dumped text or "(failed)". RandomSumOfPool makes token sums
 * for the random tests.
 */
#include "simplifier_fixture.h"

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "support/test_session.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/simplifier.h"

void SimplifierTest::SetUp() {
  // The resets come before any name is made, so the table holds only this test's names.
  ResetMemoryForTest();
  ResetSymbolTable();
  ResetSimplifierState();
  ResetSettingValues();
  for (const char* name : {"a", "b", "c", "d", "u", "v", "w", "x", "y", "z"}) {
    symbols.Make(kKindVariable, name);
  }
  symbols.Make(kKindConstant, "k");
  Symbol* p = symbols.Make(kKindConstant, "p");
  p->signAttribute = 1;  // declared positive
  Symbol* n = symbols.Make(kKindConstant, "n");
  n->signAttribute = 2;  // declared negative
  // Naming the built-in unit and adding it, true, false and 0> to the table lets token text refer
  // to them by name.
  GetImaginaryUnitSymbol()->name = "i";  // as after the Imaginary command
  symbols.Add("i", GetImaginaryUnitSymbol());
  symbols.Add("true", GetTrueSymbol());
  symbols.Add("false", GetFalseSymbol());
  symbols.Add("0>", GetZeroVectorPointer());
  symbols.Make(kKindUnitVector, "a1>")->rows = 0;
  symbols.Make(kKindUnitVector, "a2>")->rows = 1;
}

void SimplifierTest::TearDown() {
  ResetMemoryForTest();
  ResetSettingValues();
}

ExprNode* SimplifierTest::Build(const char* tokens) {
  // The built-in Symbols are known to the builder by their names.
  ExprNode* list = BuildExpression(tokens, symbols);
  return list;
}

std::string SimplifierTest::Simplify(const char* tokens) {
  ExprNode* list = Build(tokens);
  if (!list || !ConvertDivisionToPowers(list)) return "(failed)";
  ExprNode* result = EvaluateAndSimplify(list);
  return result ? DumpExpression(result) : "(failed)";
}

std::string SimplifierTest::SimplifyTwice(const char* tokens) {
  ExprNode* list = Build(tokens);
  if (!list || !ConvertDivisionToPowers(list)) return "(failed)";
  ExprNode* result = EvaluateAndSimplify(list);
  if (!result) return "(failed)";
  const std::string text = DumpExpression(result);
  // The second pass runs on a copy of the result; a difference is recorded as a test failure, but
  // the first text is still returned.
  ExprNode* again = EvaluateAndSimplify(CopyExpression(result, nullptr).first);
  EXPECT_EQ(again ? DumpExpression(again) : "(failed)", text) << "not idempotent: " << tokens;
  return text;
}

std::string RandomSumOfPool(const std::vector<std::string>& pool, std::mt19937& random, int mostTerms) {
  std::string sum;
  // With mostTerms 6, random() % 6 gives 0 to 5, so a sum has 1 to 6 terms; mostTerms must be
  // positive.
  const int terms = 1 + static_cast<int>(random() % static_cast<unsigned>(mostTerms));
  for (int t = 0; t < terms; ++t) {
    if (t > 0) sum += " + ";
    const int factors = 1 + static_cast<int>(random() % 3);
    for (int f = 0; f < factors; ++f) {
      if (f > 0) sum += " * ";
      sum += pool[random() % pool.size()];
    }
  }
  return sum;
}
