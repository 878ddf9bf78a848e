#pragma once
// Small operations on expressions, kinds and matrix Symbols that the built-in evaluator and
// its neighbours share.
#include <cstdint>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

// The expression kind: 'M', 'X' (one unit vector per term), 'Z' (two), '[' (three) or '^'.
// The order of a vector list is read from its first term.
char GetExpressionKind(const ExprNode* list);
// Reduces the list in place to the unit-vector factors of its first term (joined by times);
// the number 0 when it has none. With a reference of a vector-like kind ('N' to '\') the
// leading unit vector goes (the number 0 when nothing is left), and once more when the
// reference is the unit dyadic. Returns the reduced list.
ExprNode* MakeZeroOfExpressionOrder(ExprNode* list, const Symbol* reference);
// 'M' both scalar, 'X' both vectors, 'Z' both dyadics, the kind itself for two triadics or
// two matrices; 0 when they cannot be combined.
char CombineOperandKinds(char a, char b);

// For a text that begins with a letter, an identifier and "(": the matching ")" (and the
// "(" in *open); else null.
char* FindNameCallParentheses(char* text, char** open);
const char* FindNameCallParentheses(const char* text, const char** open);
// Whether the text names a point, a particle or a body.
bool IsMemberObjectName(const char* text);
// The name of the default System.
const char* GetDefaultSystemName();
// The determinant and inverse method codes 3 to 6.
inline bool IsMethodCode(int code) { return code >= 3 && code <= 6; }

// Matrix helpers.
ExprNode* NewMatrixReferenceNode(Symbol* matrix);
Symbol* MakeOneByOneSymbolMatrix(Symbol& symbol);
bool HaveSameMatrixShape(const Symbol& a, const Symbol& b);
Symbol* NewColumnMatrix(uint32_t n);
// A reference node to a copy of a symbol-list matrix; an empty list gives the empty matrix.
ExprNode* MakeSymbolListMatrixNode(const Symbol& list);
inline uint32_t GetMatrixRowCount(const Symbol& m) { return m.rows; }
inline uint32_t GetMatrixColumnCount(const Symbol& m) { return m.cols; }
inline ExprNode* GetMatrixCell(const Symbol& m, uint64_t index) { return m.value.cells[index]; }
inline ExprNode* GetMatrixCellAt(const Symbol& m, uint32_t row, uint32_t col) {
  return m.value.cells[uint64_t{row} * m.cols + col];
}
inline void SetMatrixCell(Symbol& m, uint64_t index, ExprNode* cell) { m.value.cells[index] = cell; }
inline bool IsSquareMatrix(const Symbol& m) { return m.rows == m.cols; }
// More than one row, and one row or one column.
inline bool IsMultiRowVectorMatrix(const Symbol& m) { return m.rows > 1 && m.cols == 1; }

// Node makers.
ExprNode* NewFunctionNode(uint8_t code);
ExprNode* NewPowerNode();
ExprNode* NewAbsoluteValueNode();
ExprNode* NewMinusOneNode();
ExprNode* NewTruthNode(bool value);

// Numeric powers (each consumes its operand): x^2, x^0.5, and a vector's magnitude
// (v.v)^0.5 from the dot product given.
ExprNode* SquareExpression(ExprNode* list);
ExprNode* SquareRootExpression(ExprNode* list);
ExprNode* MagnitudeFromDotProduct(ExprNode* dotProduct);

// Messages that end a failing operation: they print and return null (or 0).
ExprNode* FailWithMessage(const char* number, const char* a);
ExprNode* FailWithMessage(const char* number, const char* a, const char* b);
ExprNode* FailWithMessage(const char* number, const char* a, const char* b, const char* c);

// The sole Symbol of a one-node expression, when it is not a matrix.
Symbol* GetStoredValueSymbol(const ExprNode* list);

// The value times a number, simplified by its type (a matrix cell by cell). Consumes it.
ExprNode* MultiplyByNumberAndSimplify(ExprNode* value, double factor, char type);
// The expression refers to the Symbol, or to a Symbol (or matrix cell) whose value does.
bool ExpressionDependsOnSymbol(const ExprNode* expression, const Symbol& symbol);
