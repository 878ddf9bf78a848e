#include "interpreter/symbols/substitution_policy.h"

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "interpreter/symbols/symbol_table.h"

namespace {

bool InList(const Symbol& s, const Symbol* list) { return list && FindSymbolIndexInMatrix(s, *list) != 0; }

bool IsKeptUnsubstituted(const Symbol& s) {
  const SymbolTable& t = GetSymbolTable();
  return &s == t.keepSingle || InList(s, t.keepList);
}

bool IsCoordinateOrItsDerivative(const Symbol& s) {
  const Symbol& coordinates = GetDynamicSystem().coordinates;
  if (InList(s, &coordinates)) return true;
  const Symbol* integral = GetIntegralSymbol(s);
  return integral && InList(*integral, &coordinates);
}

bool IsDependentSpeed(const Symbol& s) { return InList(s, GetDependentSpeedsOrDerivatives(true)); }
bool IsDependentSpeedDerivative(const Symbol& s) { return InList(s, GetDependentSpeedsOrDerivatives(false)); }
bool IsAuxiliarySpeedDerivative(const Symbol& s) { return InList(s, GetAuxiliarySpeedsOrDerivatives(false)); }

bool RefersToKind(const ExprNode* node, bool (*test)(char)) {
  if (!node || node->kind < kNodeSymbolFirst || node->kind > kNodeSymbolLast) return false;
  const Symbol* s = node->GetSymbol();
  return s && test(s->kind);
}

bool IsImaginaryKind(char k) { return k == kKindImaginary; }
bool IsSpeedFromVariable(char k) { return k == kKindSpeedFromVariable; }

// The kinds that a dependent speed or the derivative of one substitutes for; everything else
// of the list answers `others`.
bool SpeedRule(const Symbol& s, bool others) {
  if (s.kind == kKindSpeedFromVariable) return IsDependentSpeed(s);
  if (s.kind == kKindSpeedDtFromVariable) return IsDependentSpeedDerivative(s);
  return others;
}

// Top-level terms of an expression: counts, nodes per term and negative exponents.
struct TermShape {
  unsigned terms = 0;
  unsigned nodes = 0;
  bool negativeExponent = false;
  unsigned speedFromVariableRefs = 0;
};

TermShape MeasureTerms(const ExprNode* value) {
  TermShape shape;
  int depth = 0;
  shape.terms = 1;
  for (const ExprNode* n = value; n; n = n->next) {
    ++shape.nodes;
    if (n->kind == kNodeOpen) ++depth;
    else if (n->kind == kNodeClose) --depth;
    else if (n->kind == kNodePlus && depth == 0) ++shape.terms;
    else if (n->kind == kNodePower && n->next && n->next->kind == kNodeNumber && n->next->Number() < 0.0)
      shape.negativeExponent = true;
    if (RefersToKind(n, IsSpeedFromVariable)) ++shape.speedFromVariableRefs;
  }
  return shape;
}

// A number, the imaginary unit, or a number times the imaginary unit.
bool IsRealOrImaginaryTerm(const ExprNode* begin, const ExprNode* end) {
  unsigned count = 0;
  for (const ExprNode* n = begin; n != end; n = n->next) ++count;
  if (count == 1) return begin->kind == kNodeNumber || RefersToKind(begin, IsImaginaryKind);
  if (count != 3 || begin->next->kind != kNodeTimes) return false;
  const ExprNode* a = begin;
  const ExprNode* b = begin->next->next;
  return (a->kind == kNodeNumber && RefersToKind(b, IsImaginaryKind)) ||
         (b->kind == kNodeNumber && RefersToKind(a, IsImaginaryKind));
}

// A real, imaginary or complex number written with several nodes (a, b*i, a + b*i).
bool IsComplexNumberValue(const ExprNode* value) {
  const ExprNode* termStart = value;
  unsigned terms = 0;
  for (const ExprNode* n = value;; n = n->next) {
    if (!n || n->kind == kNodePlus) {
      if (termStart == n || !IsRealOrImaginaryTerm(termStart, n)) return false;
      ++terms;
      if (!n) break;
      termStart = n->next;
    }
  }
  return terms <= 2;
}

// What the setting, the kind and the shape of the value say, before the coordinates are asked.
bool SubstitutesByKindAndValue(const Symbol& symbol, const ExprNode* value, const Settings& settings) {
  const char k = symbol.kind;
  if (settings.autoRhs == kOff) {
    if (value->next || !RefersToKind(value, IsImaginaryKind)) return false;
    if (k == '7' || IsPlainSpecifiedKind(k)) return false;
    return SpeedRule(symbol, true);
  }
  if (!value->next) {
    const char v = static_cast<char>(value->kind);  // a number counts as '/'
    if (IsAssignedScalarClass(k)) return v < k;
    if (k == kKindSpeedFromVariable) return IsDependentSpeed(symbol);
    if (k == kKindVariableDt) return RefersToKind(value, IsGeneralizedSpeedKind);
    if (k == kKindSpeedDtFromVariable) {
      return IsDependentSpeedDerivative(symbol) || (IsAuxiliarySpeedDerivative(symbol) && IsZeroExpression(value));
    }
    return false;
  }
  if (IsComplexNumberValue(value)) {
    if (IsAssignedScalarClass(k) || k == kKindVariableDt || k == kKindVariableDt2) return true;
    return SpeedRule(symbol, false);
  }
  if (k != kKindVariableDt) return false;
  const TermShape shape = MeasureTerms(value);
  if (shape.nodes > 12 || shape.terms > 2 || shape.speedFromVariableRefs != 1) return false;
  if (shape.terms == 2) return shape.nodes <= 5;
  return shape.nodes <= 9 || !shape.negativeExponent;
}

}  // namespace

bool ShouldSubstituteValue(const Symbol& symbol) {
  const ExprNode* value = GetSymbolValue(symbol);
  if (!value || IsKeptUnsubstituted(symbol)) return false;
  const Settings& settings = GetSettings();
  if (settings.autoRhs == kAll) return true;
  // A coordinate and its derivatives keep their names. That test forms the Symbol's name and
  // looks it up, so it is asked only of a value that would otherwise be substituted: most
  // values (every intermediate variable of several terms) are kept by the rules before it.
  return SubstitutesByKindAndValue(symbol, value, settings) && !IsCoordinateOrItsDerivative(symbol);
}
