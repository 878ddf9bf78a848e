/*
 * Classifies Symbols by kind letter. An assigned scalar takes its class from the highest node kind
 * in its value, and that class is cached on the Symbol. The declared role decides whether a Symbol
 * varies in time.
 */
#include "interpreter/symbols/symbol_kinds.h"

// Each case pairs a declared kind with its assigned class. Example: a highest of '<' gives '='.
// Any letter not listed, such as 'H', 'I' or 'M', falls to 'J'.
char GetKindForAssignedExpression(char highest) {
  switch (highest) {
    case '/': case '0': case '3': case '4': case '6': return '6';
    case '7': case '8': return '8';
    case ':': case ';': return ';';
    case '<': case '=': return '=';
    case '>': case '?': return '?';
    case '@': case 'A': return 'A';
    case 'B': case 'C': case 'D': case 'E': return 'E';
    case 'F': case 'G': return 'G';
    case 'K': case 'L': return 'L';
    default: return 'J';
  }
}

char GetSymbolExpressionType(const Symbol& s) {
  const char k = s.kind;
  if (k == kKindMatrix || k == kKindTriadic) return k;
  if (IsDyadicKind(k)) return kTypeDyadic;
  if (IsVectorValuedKind(k)) return kTypeVector;
  return kTypeScalar;
}

char GetHighestNodeKind(const ExprNode* expression) {
  uint8_t highest = 0;
  for (const ExprNode* n = expression; n; n = n->next) {
    if (n->kind > highest) highest = n->kind;
  }
  return static_cast<char>(highest);
}

// A matrix has no value expression, so it caches its own kind '^'.
char CacheValueClass(Symbol& s) {
  const ExprNode* value = GetSymbolValue(s);
  s.valueClass = value ? GetHighestNodeKind(value) : s.kind;
  return s.valueClass;
}

char GetDeclaredRole(const Symbol& s) {
  switch (s.kind) {
    case '3': case '4': case ':': case '<': case '>': case '@': case 'F': case 'K':
    case 'B': case 'C': case 'D': case 'H': case 'I':
      return s.kind;
    default:
      return 0;
  }
}

char GetInputRole(const Symbol& s) {
  return IsIndependentVariableSymbol(s) ? static_cast<char>(kKindIndependent) : GetDeclaredRole(s);
}

bool IsTimeVaryingRole(const Symbol& s) {
  const char role = GetInputRole(s);
  return role != 0 && role != '3' && role != '4' && role != '7';
}
