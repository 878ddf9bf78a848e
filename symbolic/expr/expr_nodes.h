#pragma once
// Node constructors and the shared zero node. Every node of a command comes from the
// ExprNodeArena; the zero sentinel is the one node that lives outside it.
#include <cstdint>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

// A node range: first and last node, both inclusive. Operations that build lists return the
// pair so that callers can append without walking the list again.
struct ExprRange {
  ExprNode* first = nullptr;
  ExprNode* last = nullptr;
};

// One fresh arena node with the given kind; next and value cleared.
ExprNode* AllocateExprNode(uint8_t kind);
// For kind '/' the double is stored, otherwise the referent pointer.
ExprNode* NewExprNode(double value, uint8_t kind, void* referent);
ExprNode* NewNumberNode(double value);
ExprNode* NewOperatorNode(uint8_t kind);
ExprNode* NewSymbolNode(Symbol* symbol);
// kind: the object's ObjectKind (1 to 5).
ExprNode* NewObjectNode(void* object, uint8_t kind);
ExprNode* NewZeroVectorNode();
ExprNode* NewEmptyMatrixMarkerNode();
ExprNode* NewTrueNode();
ExprNode* NewFalseNode();
ExprNode* NewImaginaryUnitNode();
ExprNode* NewIndependentVariableNode();
ExprNode* NewUnitDyadicNode();
ExprNode* NewSplitUnitDyadNode();
// The list 0> * 0>.
ExprNode* NewZeroDyadicExpression();
// A matrix reference to a new 1x1 matrix whose cell is the number 0.
ExprNode* NewZeroOneByOneMatrixNode();

// The shared node holding the number 0. Never written, never copied into a stored value,
// never freed; recognised by pointer.
ExprNode* GetZeroNode();
inline bool IsZeroSentinel(const ExprNode* node) { return node == GetZeroNode(); }
// Puts the sentinel back to the lone number 0 when an operation linked it into a list by
// mistake: its next would point into the node arena, which is reset between commands.
void RestoreZeroNodeSentinel();
// The list itself, or a fresh arena copy when it is the sentinel: every operation that writes
// into its operand passes it through here first.
ExprNode* WritableList(ExprNode* list);

// The last node of a list (null for null).
ExprNode* FindLastNode(ExprNode* list);
// Nodes from first up to, not including, stop; counting ends at limit.
uint64_t CountNodes(const ExprNode* first, const ExprNode* stop = nullptr,
                    uint64_t limit = UINT64_MAX);
