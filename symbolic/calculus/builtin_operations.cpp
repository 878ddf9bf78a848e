/*
 * Dispatches a built-in expression operation by its code and extends it to matrix operands.
 * ApplyBuiltinOperation first checks which operands are single-node matrix references. If both
 * are, it combines them in the pattern of a matrix product. If only the first is, it works cell by
 * cell. If only the second is, the scalar list meets each of its cells. If neither is, it calls
 * ApplyToScalar directly. Each matrix path takes a node arena mark before each cell and compacts
 * that cell's result down to the mark. A failed cell prints a message naming its position, and the
 * whole call returns null.
 */
#include "symbolic/calculus/builtin_operations.h"

#include <string>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_coefficients.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_predicates.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/expr/simplifier.h"

namespace {

// Null or the zero sentinel gives the shared zero node rather than a copy. The operations handed
// Copy(list) work on that copy, so the caller's read-only list is left unchanged.
ExprNode* Copy(const ExprNode* list) {
  if (!list || IsZeroSentinel(list)) return GetZeroNode();
  return CopyExpression(list, nullptr).first;
}

// Prints 181 with the built-in's name and returns null, so a caller can return its result
// directly.
ExprNode* WrongOperands(const char* name) {
  PrintMessage("181", {name});
  return nullptr;
}

// Only a list of exactly one node can be a matrix reference. A longer expression, or null, counts
// as a scalar.
Symbol* MatrixOf(const ExprNode* list) { return list && !list->next ? GetMatrixSymbolOfNode(list) : nullptr; }

// The zero of the list's order in place of an empty result.
ExprNode* ZeroOrResult(ExprNode* result, const ExprNode* list) {
  // A null result passes through unchanged, so a failure stays a failure.
  if (result && IsZeroSentinel(result)) return NewZeroOfOrder(list);
  return result;
}

// Differentiates times times, each pass taking the previous result as input. With other, the
// variable is the single Symbol it references, and that Symbol's kind must lie above '0' and at
// most 'M', else 181. With no other, the derivative is with respect to time, in frame.
ExprNode* Derivative(const ExprNode* list, const char* name, int times, const ExprNode* other, FrameObject* frame) {
  const Symbol* variable = nullptr;
  if (other) {
    variable = GetSingleReferencedSymbol(other);
    if (!variable || variable->kind <= '0' || variable->kind > 'M') return WrongOperands(name);
  }
  // SetAutoZee ON gives the hint 'I' for every pass; otherwise there is no hint.
  const char hint = GetSettings().autoZee == kOn ? 'I' : 0;
  const ExprNode* current = list;
  ExprNode* d = nullptr;
  for (int i = 0; i < times; ++i) {
    d = ComputeDerivative(current, variable, frame, hint, false, false);
    if (!d) return nullptr;
    // Only nonzero results are simplified, by their own expression kind; a failed simplification
    // ends the whole derivative.
    if (!IsZeroSentinel(d) && !IsZeroValuedExpression(d)) d = SimplifyByKind(d, GetExpressionKind(d));
    if (!d) return nullptr;
    current = d;
  }
  // A zero after the last pass becomes a zero of the original list's order, not the shared zero.
  return ZeroOrResult(d, list);
}

// Both operands must be vectors. Message 229 names the operand that is not, "first" or "second",
// and a null other fails as the second.
ExprNode* VectorProduct(const ExprNode* list, const char* name, const ExprNode* other, bool cross) {
  if (GetExpressionType(list) != kTypeVector) {
    PrintMessage("229", {name, "first"});
    return nullptr;
  }
  if (!other || GetExpressionType(other) != kTypeVector) {
    PrintMessage("229", {name, "second"});
    return nullptr;
  }
  return DotOrCrossVectors(list, other, cross ? VectorProductCode::kCross : VectorProductCode::kDot);
}

// low and high are read only by the Expand cases (the power range) and TermsWithSymbols (low as
// the hint). Any code without a case falls through to 181 after the switch.
ExprNode* ApplyToScalar(const ExprNode* list, const char* name, BuiltinOperation code, const ExprNode* other,
                        const Symbol* symbols, FrameObject* frame, long low, long high) {
  switch (code) {
    case BuiltinOperation::kCoefficient:
    case BuiltinOperation::kCoefficientOrPartial: {
      const Symbol* s = GetSingleReferencedSymbol(other);
      if (!s) return WrongOperands(name);
      // kCoefficient always takes the linear coefficient. kCoefficientOrPartial takes it only for
      // a unit vector, and the simplified partial derivative for any other Symbol.
      const bool linear = code == BuiltinOperation::kCoefficient || s->kind == kKindUnitVector;
      return ZeroOrResult(GetCoefficientForm(list, *s, linear, name, nullptr), list);
    }
    case BuiltinOperation::kCross:
    case BuiltinOperation::kDot:
      return VectorProduct(list, name, other, code == BuiltinOperation::kCross);
    case BuiltinOperation::kFirstDerivative:
      return Derivative(list, name, 1, other, frame);
    case BuiltinOperation::kSecondDerivative:
      return Derivative(list, name, 2, other, frame);
    case BuiltinOperation::kThirdDerivative:
      return Derivative(list, name, 3, other, frame);
    case BuiltinOperation::kExpand:
    case BuiltinOperation::kExpandDeep:
      return ExpandExpression(Copy(list), low, high, symbols, code == BuiltinOperation::kExpandDeep);
    case BuiltinOperation::kExpress:
      // Express needs a frame; without one it is wrong operands.
      if (!frame) return WrongOperands(name);
      return ExpressVectorInFrame(list, *frame);
    case BuiltinOperation::kFactor:
      if (!other) return WrongOperands(name);
      return FactorByExpression(Copy(list), other);
    case BuiltinOperation::kFactorLinear:
    case BuiltinOperation::kFactorLinearDeep:
      return FactorLinearInSymbols(Copy(list), symbols, code == BuiltinOperation::kFactorLinearDeep);
    case BuiltinOperation::kFactorQuadratic:
    case BuiltinOperation::kFactorQuadraticDeep:
      return FactorQuadraticInSymbols(Copy(list), symbols, code == BuiltinOperation::kFactorQuadraticDeep);
    case BuiltinOperation::kTermsWithSymbols: {
      // low is taken as the hint only when it is 'D' or 'I'; any other value, 0 for example, gives
      // the plain terms. With a hint, the values involving the symbols are substituted first, and
      // the chosen terms then pass through AutoZee with that same hint.
      const char hint = low == 'D' || low == 'I' ? static_cast<char>(low) : 0;
      ExprNode* source = Copy(list);
      if (hint) {
        source = SubstituteSymbolValues(source, SubstitutionMode::kVariableValuesInvolving, symbols, nullptr);
        if (!source) return nullptr;
      }
      ExprNode* terms = GetTermsWithSymbols(source, symbols);
      return hint && terms ? ApplyAutoZee(terms, hint) : terms;
    }
    case BuiltinOperation::kExclude: {
      if (!symbols) return WrongOperands(name);
      ExprNode* kept = ExcludeTermsWithSymbol(Copy(list), false, symbols);
      // A null result from the exclusion is answered with a zero of the list's order, as when no
      // term is kept.
      return kept ? kept : NewZeroOfOrder(list);
    }
    case BuiltinOperation::kSubstituteInvolving:
      // The three substitution cases pass list itself, not a copy.
      return SubstituteSymbolValues(list, SubstitutionMode::kValuesInvolving, symbols, nullptr);
    case BuiltinOperation::kSubstituteZee:
      return SubstituteSymbolValues(list, SubstitutionMode::kZeeValues, symbols, nullptr);
    case BuiltinOperation::kSubstituteVariables:
      return SubstituteSymbolValues(list, SubstitutionMode::kVariableValuesInvolving, symbols, nullptr);
    case BuiltinOperation::kZeeConstants: {
      ExprNode* copy = Copy(list);
      bool failed = false;
      // Works on the copy in place and reports failure through failed.
      ZeeConstantParts(copy, failed);
      return failed ? nullptr : copy;
    }
    case BuiltinOperation::kDependsOn: {
      const Symbol* s = other ? GetSingleReferencedSymbol(other) : nullptr;
      if (!s) return WrongOperands(name);
      // The answer is a truth node, not an expression in the Symbol.
      return NewTruthNode(ExpressionDependsOnSymbol(list, *s));
    }
  }
  // Reached only by a code that has no case in the switch.
  return WrongOperands(name);
}

// Accepts 97 through 118, the range of BuiltinOperation. This check runs before any dispatch, so a
// byte outside it gives 181.
bool IsKnownCode(BuiltinOperation code) {
  const int c = static_cast<int>(code);
  return c >= 97 && c <= 118;
}

// Decimal text of a 1-based position for the cell messages.
std::string Number(uint64_t n) { return std::to_string(n); }

}  // namespace

// A null list gives null with no message.
ExprNode* ApplyBuiltinOperation(const ExprNode* list, const char* name, BuiltinOperation code, const ExprNode* other,
                                const Symbol* symbols, FrameObject* frame, long low, long high) {
  if (!list) return nullptr;
  if (!IsKnownCode(code)) return WrongOperands(name);
  const Symbol* a = MatrixOf(list);
  const Symbol* b = MatrixOf(other);
  // Both operands are matrix references, so their shapes must fit as in a matrix product.
  if (a && b) return ApplyBuiltinOperationAsProduct(name, code, *a, *b, symbols, frame, low, high);
  if (a) return ApplyBuiltinOperationToCells(list, name, code, other, symbols, frame, low, high);
  if (b) {
    // The scalar operand goes into every cell of the other's shape.
    Symbol* result = NewMatrix(b->rows, b->cols);
    // The result takes b's shape. list is the first operand, and each cell of b is passed as other
    // exactly as stored.
    for (uint64_t i = 0; i < CountMatrixCells(*b); ++i) {
      const uint64_t mark = GetNodeArenaMark();
      ExprNode* cell = ApplyToScalar(list, name, code, b->value.cells[i], symbols, frame, low, high);
      if (!cell) {
        if (IsRowOrColumnMatrix(*b)) {
          // A row or column matrix is reported by 505 with a 1-based index. Otherwise 506 gives
          // the row and column from the row-major index: with 3 columns, i = 4 is row 2, column 2.
          PrintMessage("505", {name, Number(i + 1).c_str()});
        } else {
          PrintMessage("506", {name, Number(i / b->cols + 1).c_str(), Number(i % b->cols + 1).c_str()});
        }
        return nullptr;
      }
      // Compacting to the mark keeps only this cell's result above it, so each cell's scratch is
      // released before the next cell.
      result->value.cells[i] = CompactExpression(cell, mark);
    }
    return NewMatrixReferenceNode(result);
  }
  return ApplyToScalar(list, name, code, other, symbols, frame, low, high);
}

ExprNode* ApplyBuiltinOperationToCells(const ExprNode* list, const char* name, BuiltinOperation code,
                                       const ExprNode* other, const Symbol* symbols, FrameObject* frame, long low,
                                       long high) {
  const Symbol* m = MatrixOf(list);
  // A list that is not a matrix reference falls back to the scalar operation.
  if (!m) return ApplyToScalar(list, name, code, other, symbols, frame, low, high);
  Symbol* result = NewMatrix(m->rows, m->cols);
  for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) {
    const uint64_t mark = GetNodeArenaMark();
    // An empty cell is operated on as zero.
    const ExprNode* source = m->value.cells[i] ? m->value.cells[i] : GetZeroNode();
    ExprNode* cell = ApplyToScalar(source, name, code, other, symbols, frame, low, high);
    if (!cell) {
      if (IsRowOrColumnMatrix(*m)) {
        PrintMessage("505", {name, Number(i + 1).c_str()});
      } else {
        PrintMessage("506", {name, Number(i / m->cols + 1).c_str(), Number(i % m->cols + 1).c_str()});
      }
      return nullptr;
    }
    result->value.cells[i] = CompactExpression(cell, mark);
  }
  return NewMatrixReferenceNode(result);
}

ExprNode* ApplyBuiltinOperationAsProduct(const char* name, BuiltinOperation code, const Symbol& a, const Symbol& b,
                                         const Symbol* symbols, FrameObject* frame, long low, long high) {
  // a's columns must equal b's rows; for example, 2x3 with 3x4 gives 2x4. Otherwise 259 is printed
  // and the two sizes reported.
  if (a.cols != b.rows) {
    PrintMessage("259", {name});
    ReportMatrixDimensions(a, b, true);
    return nullptr;
  }
  Symbol* result = NewMatrix(a.rows, b.cols);
  for (uint32_t i = 0; i < a.rows; ++i) {
    for (uint32_t j = 0; j < b.cols; ++j) {
      const uint64_t mark = GetNodeArenaMark();
      ExprNode* sum = GetZeroNode();
      for (uint32_t k = 0; k < a.cols; ++k) {
        const ExprNode* x = GetMatrixCellAt(a, i, k);
        const ExprNode* y = GetMatrixCellAt(b, k, j);
        // Empty cells on either side enter as zero.
        ExprNode* part = ApplyToScalar(x ? x : GetZeroNode(), name, code, y ? y : GetZeroNode(), symbols, frame,
                                       low, high);
        if (!part) {
          PrintMessage("502", {name, Number(i + 1).c_str(), Number(k + 1).c_str(), Number(j + 1).c_str()});
          return nullptr;
        }
        // Zero parts are skipped. The first nonzero part starts the sum as a copy, and later parts
        // are added to it with '+'.
        if (IsZeroSentinel(part)) continue;
        sum = IsZeroSentinel(sum) ? Copy(part) : AddExpressions(sum, Copy(part), '+', false);
        if (!sum) return nullptr;
      }
      // Simplified once per cell, after every k has been added.
      if (!IsZeroSentinel(sum)) sum = SimplifyByKind(sum, GetExpressionKind(sum));
      if (!sum) return nullptr;
      // Row-major index, widened to 64 bits before the multiplication.
      result->value.cells[i * uint64_t{b.cols} + j] = CompactExpression(sum, mark);
    }
  }
  return NewMatrixReferenceNode(result);
}
