#include "interpreter/assignment/compound_assignment.h"

#include <cstring>
#include <string>
#include <vector>

#include "interpreter/assignment/assignment_checks.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/name_classification.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/matrix/matrix_expression.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/scanner/expression_text.h"

namespace {

bool IsVectorLikeOrMatrix(char type) {
  return type == kTypeVector || type == kTypeDyadic || type == kTypeTriadic || type == kTypeMatrix;
}

// 837-840 for '/', 841-844 for '^', by the right side's type.
const char* RefusedOperandMessage(char op, char right) {
  static constexpr const char* kDivide[] = {"837", "838", "839", "840"};
  static constexpr const char* kPower[] = {"841", "842", "843", "844"};
  const int index = right == kTypeVector ? 0 : right == kTypeDyadic ? 1 : right == kTypeTriadic ? 2 : 3;
  return op == '/' ? kDivide[index] : kPower[index];
}

struct OldValue {
  ExprNode* value = nullptr;  // a copy in the node arena, or null when there is none
  char symbolType = 0;        // the Symbol's expression type; 0 without a Symbol
  char elementType = 0;       // the type of a matrix element named by the text
};

OldValue GetOldValue(const char* name) {
  OldValue old;
  size_t length = 0;
  if (ClassifyIdentifier(name, 0, &length) == '^') {
    // An element such as M[2,3]: its value, with its own kind.
    std::vector<char> text(name, name + std::strlen(name) + 1);
    old.value = EvaluateExpressionText(text.data(), false, false, &old.elementType, 0, ReportMode::kSilent);
    return old;
  }
  Symbol* symbol = FindSymbol(name, false, false);
  if (!symbol) return old;
  old.symbolType = GetSymbolExpressionType(*symbol);
  if (symbol->kind == kKindMatrix) {
    if (symbol->value.cells) old.value = MakeSymbolReferenceNode(*CopyMatrix(*symbol));
  } else if (const ExprNode* value = GetSymbolValue(*symbol)) {
    old.value = IsZeroSentinel(value) ? GetZeroNode() : CopyExpression(value, nullptr).first;
  }
  return old;
}

// Whether the operator combines an old value of type o (0: no Symbol) with a right side of
// type r; the result type goes to *result.
bool IsAllowed(char o, char r, char op, const OldValue& old, char* result) {
  const bool addition = op == '+' || op == '-';
  switch (o) {
    case 0:
      *result = r;
      if (!old.value) return true;
      if (addition) return r == old.elementType;
      if (op == '*') return r != kTypeMatrix;
      return r == kTypeScalar;
    case kTypeScalar:
      *result = kTypeScalar;
      return r == kTypeScalar;
    case kTypeVector:
    case kTypeDyadic:
    case kTypeTriadic:
      *result = o;
      if (addition) return r == o;
      return (op == '*' || op == '/') && r == kTypeScalar;
    case kTypeMatrix:
      *result = kTypeMatrix;
      if (addition) return r == kTypeMatrix;
      if (op == '*') return true;
      return op == '/' && r == kTypeScalar;
    default:
      return false;
  }
}

}  // namespace

ExprNode* CheckCompoundAssignment(const char* name, ExprNode* right, char* type, char op) {
  const char r = *type;
  if ((op == '/' || op == '^') && IsVectorLikeOrMatrix(r)) {
    PrintMessage(RefusedOperandMessage(op, r));
    return nullptr;
  }
  OldValue old = GetOldValue(name);
  char resultType = r;
  if (!IsAllowed(old.symbolType, r, op, old, &resultType)) {
    const char o = old.symbolType;
    const char target = o == kTypeScalar || op == '+' || op == '-' ? o : 0;
    ReportKindMismatch(target, r, name);
    return nullptr;
  }

  if (!old.value) {
    if (op == '+') {
      *type = resultType;
      return right;
    }
    if (op != '-') {
      PrintMessage("499", {name});
      return nullptr;
    }
  }
  ExprNode* value = nullptr;
  switch (op) {
    case '+': value = AddExpressions(old.value, right, '+', false); break;
    case '-': value = old.value ? AddExpressions(old.value, right, '-', false)
                                : MultiplyInfixExpressionByNumber(WritableList(right), -1.0);
      break;
    case '*': value = MultiplyExpressions(old.value, right); break;
    case '/': value = DivideExpressions(old.value, right); break;
    case '^': value = RaiseToPower(old.value, right); break;
    default: break;
  }
  if (!value) {
    // The operation said why (a division by zero, say); the old value is still there.
    PrintMessage("683", {name});
    return nullptr;
  }
  value = NormalizeResultByKind(value, &resultType, false);
  if (value) value = SimplifyByKind(value, resultType);
  if (!value) {
    PrintMessage("498", {name});
    return nullptr;
  }
  *type = resultType;
  return value;
}
