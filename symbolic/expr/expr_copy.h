#pragma once
// Copying, persistent blocks, arena compaction and the small in-place splices.
#include <cstdint>

#include "symbolic/expr/expr_nodes.h"

ExprNode* CopyExprNode(const ExprNode* node);
// Overwrite one node's kind and value with another's; CopyNodeInto also takes its next
// (used to splice a node out by copying its successor over it).
void CopyNodeValue(ExprNode* node, const ExprNode* source);
void CopyNodeInto(ExprNode* node, const ExprNode* source);
// Copies the nodes from first up to, not including, stop (null: to the end). The range is
// empty when first equals stop.
ExprRange CopyExpression(const ExprNode* first, const ExprNode* stop);
// A copy of the inclusive range first..last.
ExprRange CopyRange(const ExprNode* first, const ExprNode* last);

// One heap block holding the list as a contiguous linked array; the single number 0 gives
// the zero sentinel. Null gives null.
ExprNode* MakePersistentExpression(const ExprNode* list);
// Copies at most n nodes into a contiguous array, element i linked to i+1; returns the
// number copied.
uint64_t CopyNodesInto(ExprNode* array, const ExprNode* list, uint64_t n);
// Frees a persistent block; the sentinel and null are ignored.
void FreeExpression(ExprNode* block);

// Copies the result down to the arena mark, freeing everything else allocated above it. A
// matrix reference has each cell compacted (sentinel cells stay the sentinel). Null and the
// sentinel just restore the mark.
ExprNode* CompactExpression(ExprNode* result, uint64_t mark);
// With lasts given (count slots), each list's last node is written there (null for null and
// the sentinel); false when nothing was above the mark and the lists stayed where they were
// (lasts untouched).
bool CompactExpressionArray(ExprNode** lists, uint64_t count, uint64_t mark, ExprNode** lasts = nullptr);
// Sets the arena count to mark and returns a fresh copy of a stored value (a matrix
// reference gets a copied matrix).
ExprNode* ResetArenaAndCopyValue(const ExprNode* value, uint64_t mark);

// Encloses a list in "(" and ")"; the range runs from the new "(" to the new ")". The
// sentinel is not wrapped (empty range).
ExprRange WrapInParentheses(ExprNode* list, ExprNode* last);
// The list as one factor: unchanged when it is one factor (a whole group included), else
// wrapped. Consumes the list.
ExprRange ParenthesizeIfCompound(ExprNode* list, bool groupAllowed);
// Removes enclosing parentheses as long as the whole list is one group.
ExprNode* StripOuterParentheses(ExprNode* list);
// True when the whole range first..last (last null: to the end) is one group.
bool IsWholeGroup(const ExprNode* first, const ExprNode* last);

// Puts the range after node; the range's last node takes node's old next.
void SpliceAfter(ExprNode* node, ExprRange range);
// Duplicates node after itself so that node can be overwritten with a new token in front of
// the old one; returns the duplicate.
ExprNode* InsertInFront(ExprNode* node);
// Replaces node by a list (consumed): a single node is copied into it; a longer list is
// made one factor whose first token is copied into node. Returns the last node of the
// replacement.
ExprNode* ReplaceNodeBy(ExprNode* node, ExprNode* list);
// A column matrix reference with one cell per top-level term (consumes the list).
ExprNode* SplitTermsIntoMatrix(ExprNode* list);

// Rewrites every divide token: the divisor becomes a power -1 (a number its reciprocal).
// A number divisor 0 prints message 169 and fails.
bool ConvertDivisionToPowers(ExprNode* list);
