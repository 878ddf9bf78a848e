#pragma once
// Scanning helpers: where a group, factor or term ends. Each takes the first node of a
// factor, term or group; parenthesis groups are skipped whole.
#include <cstdint>

#include "symbolic/expr_node.h"

// The last node inside the group that open starts (the node whose next is the matching
// ")"); null when the group is not closed.
ExprNode* FindMatchingParen(ExprNode* open);
// The matching ")" of open; null when the group is not closed.
ExprNode* FindCloseParen(ExprNode* open);
// The last node of the factor that starts at node. A group, or a function node with its
// group, is one factor; stops before ")", plus, times and divide, and before power unless
// includePower is set.
ExprNode* FindFactorEnd(ExprNode* node, bool includePower);
// The last node of the term that starts at node (stops before ")" or plus).
ExprNode* FindTermEnd(ExprNode* node);
// The next plus or ")" at this level after node, or null.
ExprNode* NextTermSeparator(ExprNode* node);
// The smallest operator code among plus, times, divide and power outside groups, or
// kNodeNoOperator; lastOut (when given) receives the last node.
int FindLowestTopLevelOperator(ExprNode* list, ExprNode** lastOut = nullptr);
int CountTopLevelTerms(ExprNode* list);
int CountCloseParens(ExprNode* node);
// The node after the factor's power token, or null when the factor has no power.
ExprNode* GetPowerExponent(ExprNode* factor);
// The last node of that exponent, or null.
ExprNode* GetPowerExponentEnd(ExprNode* factor);
// The exponent's value when it is a number, 1 without power, 0 for any other exponent.
double GetNumericExponent(ExprNode* factor);
// The same, also reading a number inside one exponent group; 0 without power.
double GetNumericExponentThroughGroup(ExprNode* factor);
// A term's leading number when followed by times, the value of a lone number, else 1.
double GetLeadingCoefficient(const ExprNode* term);
// True when the node starts a group (an open parenthesis).
inline bool IsOpenNode(const ExprNode* n) { return n && n->kind == kNodeOpen; }
