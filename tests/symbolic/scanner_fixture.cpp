/*
 * Builds the workspace the scanner tests run in and the helpers they call. SetUp clears session,
 * symbol table and simplifier state, then declares the variables a, b, c, x, y, z, the constant k,
 * the derivative x' and frame N with basis names nx>, ny>, nz>. Scan and Evaluate turn text into a
 * token dump or "(failed)". AssignValue records each symbol it fills in gAssigned. TearDown frees
 * those values before the workspace values and memory pools are released.
 */
#include "scanner_fixture.h"

#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/symbols/symbol_table.h"
#include "support/expr_builder.h"
#include "support/test_session.h"
#include "support/workspace_release.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Symbols holding persistent values from AssignValue, emptied by each TearDown.
std::vector<Symbol*> gAssigned;

}  // namespace

void ScannerTest::SetUp() {
  ResetSessionForTest();
  ResetSymbolTable();
  ResetSimplifierState();
  for (const char* name : {"a", "b", "c", "x", "y", "z"}) FindOrCreateSymbol(kKindVariable, name);
  FindOrCreateSymbol(kKindConstant, "k");
  FindOrCreateSymbol(kKindVariableDt, "x'");
  FakeObjects::Object& frame = objects_.Frame("N");
  const char* const unitNames[] = {"nx>", "ny>", "nz>"};
  for (unsigned axis = 0; axis < 3; ++axis) frame.basis[axis].name = unitNames[axis];
}

void ScannerTest::TearDown() {
  // Each value is freed and its pointer nulled, so the symbol no longer holds it when memory is
  // reset below.
  for (Symbol* s : gAssigned) {
    FreeExpression(s->value.expr);
    s->value.expr = nullptr;
  }
  gAssigned.clear();
  // Values stored by assignments under test (matrices on the heap among them).
  ReleaseWorkspaceValuesForTest();
  ResetMemoryForTest();
}

std::string ScannerTest::Scan(const char* text, char* kind) {
  std::string copy(text);
  char k = 0;
  ExprNode* list = ParseExpression(copy.data(), &k, nullptr);
  if (kind) *kind = k;
  return list ? DumpExpression(list) : "(failed)";
}

std::string ScannerTest::Evaluate(const char* text, char expected, char* kind) {
  char k = 0;
  ExprNode* list = EvaluateExpressionCopy(text, true, &k, expected, ReportMode::kFull);
  if (kind) *kind = k;
  return list ? DumpExpression(list) : "(failed)";
}

void ScannerTest::AssignValue(const char* name, char kind, const char* valueText) {
  std::string copy(valueText);
  char k = 0;
  // The kind parsed is not checked; the caller's kind argument alone decides the symbol's kind.
  ExprNode* value = ParseExpression(copy.data(), &k, nullptr);
  ASSERT_NE(value, nullptr) << valueText;
  Symbol* s = FindOrCreateSymbol(kind, name);
  s->value.expr = MakePersistentExpression(value);
  gAssigned.push_back(s);
}
