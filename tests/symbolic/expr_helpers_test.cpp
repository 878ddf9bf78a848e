// Small expression and matrix helpers.
#include <gtest/gtest.h>

#include <string>

#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "scanner_fixture.h"
#include "support/expr_builder.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/scanner/expression_text.h"

namespace {

using ExprHelpersTest = ScannerTest;

// ParseExpression takes a writable char*, so it is given a private copy of the text.
ExprNode* ScanText(const char* text) {
  std::string copy(text);
  return ParseExpression(copy.data(), nullptr, nullptr);
}

TEST_F(ExprHelpersTest, ExpressionKindsCountUnitVectorsOfTheFirstTerm) {
  const struct {
    const char* text;
    char kind;
  } cases[] = {
      {"x+1", 'M'},
      {"x*nx>", 'X'},
      {"x*nx>*ny>+nz>*nx>", 'Z'},
      {"(nx>+ny>)*nz>", 'Z'},
      {"sin(x)*nx>", 'X'},
      {"nx>*ny>*nz>", '['},
      {"1>>", 'Z'},
      {"[x,y]", '^'},
  };
  // In these cases one unit vector in the first term gives X, two give Z and three give [,
  // whatever the later terms hold; a bracketed matrix gives ^.
  for (const auto& c : cases) EXPECT_EQ(GetExpressionKind(ScanText(c.text)), c.kind) << c.text;
}

// Kinds that cannot be combined give 0, as X with Z and M with ^ do; M with 4 keeps M.
TEST_F(ExprHelpersTest, CombiningKinds) {
  EXPECT_EQ(CombineOperandKinds('M', '4'), 'M');
  EXPECT_EQ(CombineOperandKinds('X', 'N'), 'X');
  EXPECT_EQ(CombineOperandKinds('Y', 'Z'), 'Z');
  EXPECT_EQ(CombineOperandKinds('[', '['), '[');
  EXPECT_EQ(CombineOperandKinds('^', '^'), '^');
  EXPECT_EQ(CombineOperandKinds('X', 'Z'), 0);
  EXPECT_EQ(CombineOperandKinds('M', '^'), 0);
}

TEST_F(ExprHelpersTest, ZeroOfTheExpressionOrder) {
  EXPECT_EQ(DumpExpression(MakeZeroOfExpressionOrder(ScanText("x+y"), nullptr)), "0");
  // The zero keeps the unit vectors of the first term, nx> * ny> here; the later term does not
  // change it.
  EXPECT_EQ(DumpExpression(MakeZeroOfExpressionOrder(ScanText("x*nx>*ny>+nz>*nz>"), nullptr)), "nx> * ny>");
  Symbol* unit = FindSymbol("nx>");
  ASSERT_NE(unit, nullptr);
  // Given nx> as the unit, that unit is dropped from the zero, and a first term whose only unit is
  // nx> gives plain 0.
  EXPECT_EQ(DumpExpression(MakeZeroOfExpressionOrder(ScanText("x*nx>*ny>"), unit)), "ny>");
  EXPECT_EQ(DumpExpression(MakeZeroOfExpressionOrder(ScanText("x*nx>"), unit)), "0");
}

TEST_F(ExprHelpersTest, NameCallsAndMatrices) {
  const char* open = nullptr;
  const char* text = "f(a,(b))+1";
  // In "f(a,(b))+1" the call opens at index 1 and closes at index 7; the inner (b) does not end
  // the search.
  EXPECT_EQ(FindNameCallParentheses(text, &open), text + 7);
  EXPECT_EQ(open, text + 1);
  // A number before the parenthesis, or an operator between the name and it, gives no name call.
  EXPECT_EQ(FindNameCallParentheses("2(a)", &open), nullptr);
  EXPECT_EQ(FindNameCallParentheses("f+(a)", &open), nullptr);

  Symbol* x = FindSymbol("x");
  Symbol* one = MakeOneByOneSymbolMatrix(*x);
  EXPECT_EQ(GetMatrixCellSymbol(*one, 0), x);
  EXPECT_TRUE(HaveSameMatrixShape(*one, *NewMatrix(1, 1)));
  EXPECT_FALSE(HaveSameMatrixShape(*one, *NewColumnMatrix(2)));
  ExprNode* node = NewMatrixReferenceNode(one);
  EXPECT_EQ(node->kind, kNodeMatrix);
  // A matrix reference node yields no stored value symbol, while a symbol node yields its symbol.
  EXPECT_EQ(GetStoredValueSymbol(node), nullptr);
  EXPECT_EQ(GetStoredValueSymbol(NewSymbolNode(x)), x);
  Symbol* empty = NewMatrix(0, 1);
  // A 0x1 matrix gives a list node whose matrix has no cells.
  ExprNode* list = MakeSymbolListMatrixNode(*empty);
  EXPECT_EQ(CountMatrixCells(*list->GetSymbol()), 0u);
}

TEST_F(ExprHelpersTest, ScalingByANumber) {
  char kind = 0;
  ExprNode* value = EvaluateExpressionCopy("2*x", true, &kind, 0, ReportMode::kFull);
  EXPECT_EQ(DumpExpression(MultiplyByNumberAndSimplify(value, 3, kind)), "6 * x");
  ExprNode* matrix = EvaluateExpressionCopy("[x,0]", true, &kind, 0, ReportMode::kFull);
  ExprNode* scaled = MultiplyByNumberAndSimplify(matrix, 0.5, kind);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(DumpExpression(scaled->GetSymbol()->value.cells[0]), "0.5 * x");
  // Scaling the zero cell by 0.5 still gives plain 0.
  EXPECT_EQ(DumpExpression(scaled->GetSymbol()->value.cells[1]), "0");
}

}  // namespace
