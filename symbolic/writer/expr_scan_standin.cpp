// Stand-in until the expression engine lands.
#include "symbolic/writer/expr_scan_standin.h"

#include "symbolic/writer/symbol_lookup_standin.h"

// The depth starts at 1 for the open node itself and is tested on node->next, so the node just
// before the closing ")" is returned. For "( a )" that is a.
ExprNode* FindMatchingParen(ExprNode* open) {
  unsigned depth = 1;
  for (ExprNode* node = open; node->next; node = node->next) {
    if (node->next->kind == kNodeOpen) {
      ++depth;
    } else if (node->next->kind == kNodeClose && --depth == 0) {
      return node;
    }
  }
  return nullptr;
}

// A leading group is jumped to its ")". The factor then extends until ")", plus, times or divide,
// and also until a power unless includePower is set. A "(" met on the way, such as a function's
// argument group, is skipped whole. In "f ( x ) ^ 2 * y" without power, the factor ends at the
// ")".
ExprNode* FindFactorEnd(ExprNode* node, bool includePower) {
  if (!node) return nullptr;
  ExprNode* current = node;
  if (current->kind == kNodeOpen) {
    ExprNode* inner = FindMatchingParen(current);
    if (!inner) return nullptr;
    current = inner->next;
  }
  while (current->next) {
    const uint8_t kind = current->next->kind;
    if (kind == kNodeOpen) {
      ExprNode* inner = FindMatchingParen(current->next);
      if (!inner) return nullptr;
      current = inner->next;
      continue;
    }
    if (kind == kNodeClose || kind == kNodePlus || kind == kNodeTimes || kind == kNodeDivide) break;
    if (kind == kNodePower && !includePower) break;
    current = current->next;
  }
  return current;
}

ExprNode* GetPowerExponent(ExprNode* factor) {
  ExprNode* end = FindFactorEnd(factor, false);
  // Null when the factor ends the list or is not followed by a power token.
  if (!end || !end->next || end->next->kind != kNodePower) return nullptr;
  return end->next->next;
}

ExprNode* GetPowerExponentEnd(ExprNode* factor) {
  ExprNode* exponent = GetPowerExponent(factor);
  // The exponent is measured without its own power, so in "a ^ b ^ c" it ends at b.
  return exponent ? FindFactorEnd(exponent, false) : nullptr;
}

unsigned CountCloseParens(const ExprNode* node) {
  unsigned count = 0;
  // Null or a first node that is not ")" gives 0.
  for (; node && node->kind == kNodeClose; node = node->next) ++count;
  return count;
}

char GetExpressionType(const ExprNode* list) {
  for (const ExprNode* node = list; node; node = node->next) {
    // The first vector-kind or matrix node decides the result, so a matrix reference before a
    // vector reference gives the matrix type.
    if (node->kind >= 'N' && node->kind <= 'X') return kTypeVector;
    if (node->kind == kNodeMatrix) return kTypeMatrix;
  }
  return kTypeScalar;
}

// Only zero-vector references alternating with times are accepted: "z * z" gives 2. A trailing
// times, any other node or an empty list gives 0.
unsigned CountZeroVectorProduct(const ExprNode* list) {
  const Symbol* zero = GetZeroVectorSymbol();
  unsigned count = 0;
  for (const ExprNode* node = list; node; node = node->next) {
    if (node->kind != 'N' || node->GetSymbol() != zero) return 0;
    ++count;
    if (!node->next) break;
    if (node->next->kind != kNodeTimes || !node->next->next) return 0;
    node = node->next;
  }
  return count;
}
