#pragma once
// Tests on Symbol kind letters, the class of assigned scalars and the declared roles.
#include "interpreter/symbols/symbol.h"

inline bool IsScalarKind(char k) { return k >= '0' && k <= 'M'; }
inline bool IsVectorValuedKind(char k) { return k >= 'N' && k <= 'X'; }
inline bool IsConstantKind(char k) { return k == '3' || k == '4'; }
inline bool IsPlainSpecifiedKind(char k) { return k == ':' || k == '<' || k == '>'; }
inline bool IsSpecifiedKind(char k) { return IsPlainSpecifiedKind(k) || k == 'C' || k == 'H'; }
inline bool IsPlainVariableKind(char k) { return k == '@' || k == 'F' || k == 'K'; }
inline bool IsVariableKind(char k) { return IsPlainVariableKind(k) || k == 'D' || k == 'I'; }
inline bool IsSpecifiedOrVariableKind(char k) { return IsSpecifiedKind(k) || IsVariableKind(k); }
inline bool IsGeneralizedSpeedKind(char k) { return k == 'B' || k == 'C' || k == 'D'; }
inline bool IsGeneralizedAccelerationKind(char k) { return k == 'H' || k == 'I'; }
inline bool IsGeneralizedSpeedOrAccelerationKind(char k) {
  return IsGeneralizedSpeedKind(k) || IsGeneralizedAccelerationKind(k);
}
inline bool IsDyadicKind(char k) { return k == 'Y' || k == 'Z'; }
// Kinds whose time derivative is the zero node.
inline bool IsNumberLikeKind(char k) { return (k >= '/' && k <= '6') || k == 'B'; }
// The assigned-scalar classes, whose kind letter follows their value.
inline bool IsAssignedScalarClass(char k) {
  switch (k) {
    case '6': case '8': case ';': case '=': case '?': case 'A': case 'E': case 'G': case 'J': case 'L':
      return true;
    default:
      return false;
  }
}

inline bool IsEncodedConstant(const Symbol& s) { return IsConstantKind(s.kind) && s.encode; }
inline bool IsSpecifiedKindSymbol(const Symbol& s) { return IsSpecifiedKind(s.kind); }
inline bool IsEncodedSpecified(const Symbol& s) { return IsSpecifiedKind(s.kind) && s.encode; }
inline bool IsEncodedInputQuantity(const Symbol& s) { return IsEncodedConstant(s) || IsEncodedSpecified(s); }
inline bool IsImaginaryUnit(const Symbol& s) { return s.kind == kKindImaginary; }
inline bool IsIndependentVariableSymbol(const Symbol& s) { return s.kind == kKindIndependent; }
// A unit vector with an axis index below 3; the frame form also needs the frame's name.
inline bool IsBasisVector(const Symbol& s) { return s.kind == kKindUnitVector && s.rows < 3; }
inline bool IsFrameBasisVector(const Symbol& s) { return IsBasisVector(s) && s.name != nullptr; }
inline bool IsQuantityAssignmentWritten(const Symbol& s) { return s.codeGenClass == 1 || s.codeGenClass == 2; }

// The class of an assigned scalar from the highest kind letter met in its value.
char GetKindForAssignedExpression(char highest);
// The expression type of a Symbol's value: 'M', 'X', 'Z', '[' or '^'.
char GetSymbolExpressionType(const Symbol& s);
// The highest node kind of an expression ('/' for numbers only); 0 for none.
char GetHighestNodeKind(const ExprNode* expression);
// Caches the class of the value (or the kind itself without one) and returns it.
char CacheValueClass(Symbol& s);

// The declared role: the kind for constants, specified quantities, variables and generalized
// speeds and their derivatives; 0 for every other kind.
char GetDeclaredRole(const Symbol& s);
// The declared role, and '7' for the independent variable.
char GetInputRole(const Symbol& s);
bool IsTimeVaryingRole(const Symbol& s);
