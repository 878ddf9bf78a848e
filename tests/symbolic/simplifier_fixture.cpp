#include "simplifier_fixture.h"

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/settings.h"
#include "support/test_session.h"
#include "symbolic/expr/builtin_symbols_standin.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/simplifier.h"

void SimplifierTest::SetUp() {
  ResetMemoryForTest();
  ResetBuiltInSymbols();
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
  symbols.Add("i", GetImaginaryUnitSymbol());
  symbols.Add("true", GetTrueSymbol());
  symbols.Add("false", GetFalseSymbol());
  symbols.Add("0>", GetZeroVectorSymbol());
  symbols.Make(kKindUnitVector, "a1>")->rows = 0;
  symbols.Make(kKindUnitVector, "a2>")->rows = 1;
}

void SimplifierTest::TearDown() {
  ResetBuiltInSymbols();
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
