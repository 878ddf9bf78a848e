#pragma once
// Small predicates and kind queries on nodes and lists.
#include <cstdint>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

// The few node tests every pass of the simplifier asks for each term and factor are inline.
inline bool IsNumberNode(const ExprNode* node) { return node && node->kind == kNodeNumber; }
inline bool IsNumberExpression(const ExprNode* list) { return IsNumberNode(list) && !list->next; }
bool IsZeroExpression(const ExprNode* list);
bool IsZeroNumberNode(const ExprNode* node);
bool IsPlusOneNode(const ExprNode* node);
bool IsMinusOneNode(const ExprNode* node);
bool IsTwoNode(const ExprNode* node);
bool IsNegativeNumberNode(const ExprNode* node);
bool IsPositiveNumberNode(const ExprNode* node);
bool IsWholeNumberNode(const ExprNode* node);
// A number node whose value is a whole number inside the 32-bit range.
bool GetIntegerValueOfNode(const ExprNode* node, int32_t* value);
double GetNumberNodeValue(const ExprNode* node);
double GetNegativeNumberValue(const ExprNode* node);
inline bool IsNumberOrBooleanNode(const ExprNode* node) {
  return node && (node->kind == kNodeNumber || node->kind == kKindBoolean);
}
double GetNumberOrBooleanValue(const ExprNode* node);
bool IsTrueNode(const ExprNode* node);
bool IsFalseNode(const ExprNode* node);
bool IsTrueExpression(const ExprNode* list);
bool IsZeroOrFalseNode(const ExprNode* node);
bool IsZeroOrFalseExpression(const ExprNode* list);
inline bool IsImaginaryUnitNode(const ExprNode* node) {
  return node && node->kind == kKindImaginary && node->value.referent;
}
bool IsZeroVectorExpression(const ExprNode* list);
bool IsUnitDyadicExpression(const ExprNode* list);
// Zero or false, or a product of zero vectors only.
bool IsZeroValuedExpression(const ExprNode* list);
inline bool IsNumberTimesSomething(const ExprNode* node) {
  return IsNumberNode(node) && node->next && node->next->kind == kNodeTimes;
}
bool IsPredicateFunctionNode(const ExprNode* node);
// Called for nearly every node the simplifier compares, hence inline.
inline Symbol* GetNodeSymbol(const ExprNode* node) {
  if (!node || !IsSymbolNodeKind(node->kind) || IsObjectNodeKind(node->kind)) return nullptr;
  return node->GetSymbol();
}
void* GetNodeObject(const ExprNode* node);
Symbol* GetMatrixSymbolOfNode(const ExprNode* node);
bool IsEmptyMatrixMarkerNode(const ExprNode* node);
bool IsRowOrColumnMatrix(const Symbol& matrix);
bool IsMultiCellMatrix(const Symbol& matrix);
bool IsEmptyOrZeroMatrix(const Symbol& matrix);
bool IsOneByOneZeroMatrix(const Symbol& matrix);
// The cell of a 1x1 matrix reference, else null.
ExprNode* GetOneByOneMatrixElement(const ExprNode* node);
// That cell when its type suits the wanted one ('M' scalar, 'X' vector, 0 any); with
// notice set, message 382 with the cell's text.
ExprNode* GetSoleMatrixElementOfKind(const ExprNode* node, char wanted, bool notice);
bool IsSpecifiedOrVariableSpeedKind(const Symbol& symbol);
// A numeric real, imaginary or complex constant: a, i, b * i, a + b * i.
bool IsComplexNumberExpression(const ExprNode* list);
// No imaginary unit in the range and, with SetComplex ON, every Symbol has a declared sign;
// abs nodes are skipped whole. stop is exclusive (null: to the end).
bool IsKnownRealRange(const ExprNode* first, const ExprNode* stop);
// Factors of a product made only of "0>" references; 0 otherwise.
int CountZeroVectorProduct(const ExprNode* list);

// Kind letter of a node: the referred Symbol's current kind for references '1'..'M', else
// the node's own kind when asked, else 0. Inline: the canonical order asks it of every node.
inline uint8_t GetNodeKindLetter(const ExprNode* node, bool ownKindAsked) {
  if (node->kind >= kKindBoolean && node->kind <= kKindUnassignedScalar && node->value.referent) {
    return static_cast<uint8_t>(node->GetSymbol()->kind);
  }
  return ownKindAsked ? node->kind : 0;
}
// Highest kind letter over first..stop (stop exclusive); with byValueClass, the cached value
// classes of the referred Symbols count instead.
uint8_t GetHighestKindInRange(const ExprNode* first, const ExprNode* stop, bool byValueClass);
uint8_t GetHighestScalarKind(const ExprNode* list);
bool AreAllSymbolKindsAtMost(const ExprNode* list, uint8_t limit);
// True when no scalar reference in first..stop exceeds limit; with report, message 479
// names the first one over it; predicate functions skipped whole when asked.
bool CheckSymbolKindsUpTo(const ExprNode* list, uint8_t limit, const ExprNode* stop, bool report,
                          bool skipPredicates);
// The first referred Symbol that is symbol or, with followValues, whose value depends on it.
Symbol* FindSymbolOrDependentInRange(const ExprNode* first, const ExprNode* stop,
                                     const Symbol* symbol, bool followValues);
Symbol* FindSymbolInRangeOrMatrix(const ExprNode* first, const ExprNode* stop,
                                  const Symbol* symbol, bool followValues);
Symbol* FindSymbolOfKindInRange(const ExprNode* first, const ExprNode* stop, char kind);
// 'X' for the first node of kind 'N' to 'X', '^' for a matrix reference, else 'M'.
char GetExpressionType(const ExprNode* list);
bool IsRealScalarExpression(const ExprNode* list);
// The kind a name assigned this expression takes.
char GetKindForAssignedExpression(const ExprNode* list);
// For a one-term list: the first factor after a leading number and times (the number, 1.0
// when none, in *number). More than one term: null, and with report message 549.
ExprNode* GetStartFactorInSoleTermAfterRealNumericalFollowedByTimes(ExprNode* list, bool report,
                                                                     double* number);
// 1 real only, 2 imaginary only, 3 both, 0 not a complex constant (last inclusive, null: to
// the end). Reads a, i, b * i, a + b * i, or one group holding one of these.
int GetComplexParts(const ExprNode* first, const ExprNode* last, double* re, double* im);
// b for the ranges i (b = 1) and b * i; false otherwise.
bool GetImaginaryCoefficient(const ExprNode* first, const ExprNode* last, double* b);
// When every Symbol of the range has a kind up to '6': numeric values substituted and the
// copy simplified quietly; the number, or kNotANumberMarker.
double EvaluateToConstantNumber(const ExprNode* list, const ExprNode* stop);
// A Symbol declared positive / negative.
inline bool HasPositiveSign(const Symbol* s) { return s && s->signAttribute == 1; }
inline bool HasNegativeSign(const Symbol* s) { return s && s->signAttribute == 2; }
