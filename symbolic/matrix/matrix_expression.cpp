// Matrix-valued expressions collapsed into one matrix, and the printing helpers.
//
// The collapse works term by term: a term's matrices are multiplied in the order written
// and its scalar factors scale the product. Taking "the coefficient of A" across the whole
// list would pair terms that only share a matrix somewhere (A*C + B*A is not A*(C + B)) and
// let unlike products cancel (A*B - B*A is not 0), so no term is ever looked at twice.
#include "symbolic/matrix/matrix_expression.h"

#include <vector>

#include "interpreter/console/console_output.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/settings/scoped_value.h"
#include "symbolic/display/console_transcripts.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/expr/paren_links.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/vector_terms.h"
#include "symbolic/matrix/matrix_operations.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

// A top-level run of tokens, first..last inclusive.
struct Span {
  ExprNode* first;
  ExprNode* last;
};

ExprNode* NodeBefore(ExprNode* first, const ExprNode* node) {
  ExprNode* n = first;
  while (n && n->next != node) n = n->next;
  return n;
}

bool RangeHoldsMatrix(const ExprNode* first, const ExprNode* last) {
  for (const ExprNode* n = first; n; n = n->next) {
    if (n->kind == kNodeMatrix) return true;
    if (n == last) break;
  }
  return false;
}

// The top-level runs of [first, end) separated by tokens of the given kind.
std::vector<Span> SplitAtTopLevel(ExprNode* first, ExprNode* end, uint8_t separator) {
  std::vector<Span> spans;
  int depth = 0;
  ExprNode* start = first;
  ExprNode* previous = nullptr;
  for (ExprNode* n = first; n != end; previous = n, n = n->next) {
    if (n->kind == kNodeOpen) ++depth;
    if (n->kind == kNodeClose) --depth;
    if (depth == 0 && n->kind == separator) {
      if (previous && start != n) spans.push_back({start, previous});
      start = n->next;
    }
  }
  if (start && start != end && previous) spans.push_back({start, previous});
  return spans;
}

ExprNode* CopySpan(const Span& s) { return CopyRange(s.first, s.last).first; }

bool HoldsOnlyOneByOneMatrices(const ExprNode* first, const ExprNode* last) {
  for (const ExprNode* n = first; n; n = n->next) {
    if (n->kind == kNodeMatrix) {
      const Symbol* m = n->GetSymbol();
      if (!m || m->rows != 1 || m->cols != 1 || !m->value.cells || !m->value.cells[0]) return false;
    }
    if (n == last) break;
  }
  return true;
}

// A copy of the span in which each 1 x 1 matrix stands as its cell, in parentheses; *cells
// is set when there was one.
ExprNode* CopySpanWithCells(const Span& s, bool* cells) {
  ExprRange copy = CopyRange(s.first, s.last);
  for (ExprNode* n = copy.first; n; n = n->next) {
    if (n->kind != kNodeMatrix) continue;
    *cells = true;
    const ExprRange cell = CopyExpression(n->GetSymbol()->value.cells[0], nullptr);
    ExprNode* close = NewOperatorNode(kNodeClose);
    cell.last->next = close;
    close->next = n->next;
    n->kind = kNodeOpen;
    LinkParens(n, close);
    n->next = cell.first;
    n = close;
  }
  return copy.first;
}

// The matrix of one factor: a matrix reference, or a group whose contents hold matrices.
// Null with *failed when the factor holds a matrix in any other way.
Symbol* FactorMatrix(const Span& factor, bool* failed) {
  if (factor.first == factor.last) {
    if (factor.first->kind == kNodeMatrix) return factor.first->GetSymbol();
    return nullptr;
  }
  if (!RangeHoldsMatrix(factor.first, factor.last)) return nullptr;
  if (factor.first->kind == kNodeOpen && factor.last->kind == kNodeClose && IsWholeGroup(factor.first, factor.last) &&
      factor.first->next != factor.last) {
    ExprNode* inner = CopyRange(factor.first->next, NodeBefore(factor.first, factor.last)).first;
    ExprNode* collapsed = CollapseMatrixExpression(inner);
    if (!collapsed) {
      *failed = true;
      return nullptr;
    }
    if (Symbol* m = collapsed->next ? nullptr : GetMatrixSymbolOfNode(collapsed)) return m;
    return nullptr;  // the group was no matrix after all (a 1 x 1 collapse stays a matrix)
  }
  // Inside a function or under a power the cell of a 1 x 1 matrix stands for the matrix: the
  // factor is a scalar, whose matrix the simplifier replaces by its cell.
  if (HoldsOnlyOneByOneMatrices(factor.first, factor.last)) return nullptr;
  PrintMessage("198");
  *failed = true;
  return nullptr;
}

// One term as a matrix, or null with *failed; null without *failed for a term without
// matrices.
bool IsPlainOne(const ExprNode* coefficient) { return coefficient && IsPlusOneNode(coefficient) && !coefficient->next; }

Symbol* TermMatrix(const Span& term, bool* failed, bool* cells) {
  const std::vector<Span> factors = SplitAtTopLevel(term.first, term.last->next, kNodeTimes);
  Symbol* product = nullptr;
  // The factors written before the first matrix and those after it: a cell that holds a
  // vector keeps them on its own sides (M*Nx> is Nx> times each cell, R*Nz> each vector cell
  // times Nz>, and a dyad keeps the order of its vectors).
  ExprNode* left = nullptr;
  ExprNode* right = nullptr;
  for (const Span& factor : factors) {
    Symbol* m = FactorMatrix(factor, failed);
    if (*failed) return nullptr;
    if (!m) {
      ExprNode* scalar = CopySpanWithCells(factor, cells);
      ExprNode*& side = product ? right : left;
      side = side ? MultiplyExpressions(side, scalar) : scalar;
      continue;
    }
    product = product ? MultiplyMatrices(*product, *m) : m;
    if (!product) {
      *failed = true;
      return nullptr;
    }
  }
  if (!product) return nullptr;
  if (IsPlainOne(left)) left = nullptr;
  if (IsPlainOne(right)) right = nullptr;
  // The product may still be one of the operands itself: the cells are replaced, not
  // rewritten, so the operand's own cells are never changed.
  if (left || right) {
    Symbol* scaled = NewMatrix(product->rows, product->cols);
    scaled->name = product->name;
    for (uint64_t i = 0; i < CountMatrixCells(*product); ++i) {
      const ExprNode* cell = product->value.cells[i];
      if (IsZeroCell(cell)) {
        scaled->value.cells[i] = GetZeroNode();
        continue;
      }
      ExprNode* value = CopyExpression(cell, nullptr).first;
      if (left) value = MultiplyExpressions(CopyExpression(left, nullptr).first, value);
      if (right) value = MultiplyExpressions(value, CopyExpression(right, nullptr).first);
      scaled->value.cells[i] = value;
    }
    product = scaled;
  }
  return product;
}

}  // namespace

ExprNode* CollapseMatrixExpression(ExprNode* list) {
  if (!list) return nullptr;
  if (!list->next && GetMatrixSymbolOfNode(list)) return list;
  list = StripOuterParentheses(list);
  if (!list->next && GetMatrixSymbolOfNode(list)) return list;

  Symbol* result = nullptr;
  ExprNode* rest = nullptr;
  bool cells = false;
  for (const Span& term : SplitAtTopLevel(list, nullptr, kNodePlus)) {
    bool failed = false;
    Symbol* m = TermMatrix(term, &failed, &cells);
    if (failed) return nullptr;
    if (!m) {
      ExprNode* scalar = CopySpanWithCells(term, &cells);
      rest = rest ? AddExpressions(rest, scalar, '+', false) : scalar;
      continue;
    }
    if (!result) {
      // The first term's matrix becomes the sum: a fresh copy, so that adding never writes
      // into an operand.
      result = CopyMatrix(*m);
    } else if (!CombineMatricesElementwise(*result, *m, '+')) {
      return nullptr;
    }
  }
  if (!result && !cells) return list;
  if (!result) {
    // Only 1 x 1 matrices inside functions or powers: the expression is a 1 x 1 matrix too.
    result = NewMatrix(1, 1);
    result->value.cells[0] = SimplifyDeep(rest);
    if (!result->value.cells[0]) return nullptr;
    rest = nullptr;
  }
  if (rest && !IsZeroExpression(rest)) {
    if (result->rows == 1 && result->cols == 1) {
      CombineElement(*result, 0, rest, '+');
    } else {
      const char kind = GetExpressionKind(rest);
      if (kind == kTypeDyadic || kind == kTypeTriadic) {
        PrintMessage("645", {kind == kTypeDyadic ? "dyadic" : "triadic"});
      } else {
        PrintMessage(kind == kTypeScalar ? "907" : "908");
      }
      return nullptr;
    }
  }
  ExprNode* node = NewSymbolNode(result);
  return SimplifyDeep(node);
}

ExprNode* CollapseMatrixExpressionToCell(ExprNode* list, bool* cellOut) {
  if (cellOut) *cellOut = false;
  ExprNode* collapsed = CollapseMatrixExpression(list);
  if (!collapsed) return nullptr;
  if (ExprNode* cell = collapsed->next ? nullptr : GetOneByOneMatrixElement(collapsed)) {
    if (cellOut) *cellOut = true;
    return cell;
  }
  return collapsed;
}

ExprNode* NormalizeResultByKind(ExprNode* list, char* kind, bool retype) {
  if (!list) return nullptr;
  const char type = GetExpressionType(list);
  if (type == kTypeMatrix) {
    list = CollapseMatrixExpression(list);
    if (!list) return nullptr;
    if (retype && !list->next) {
      if (ExprNode* cell = GetOneByOneMatrixElement(list)) {
        if (kind) *kind = GetExpressionType(cell);
        return cell;
      }
    }
    if (kind) *kind = kTypeMatrix;
    return list;
  }
  if (type == kTypeVector) {
    char collected = 0;
    list = CollectVectorByUnitVectors(list, &collected);
    if (list && kind && collected) *kind = collected;
    return list;
  }
  return list;
}

ExprNode* NormalizeResultByKindWithFactor(ExprNode* list, char* kind, bool retype, bool factorOff) {
  Settings& settings = GetSettings();
  ScopedValue<const char*> factor(settings.autoFactor, factorOff ? kOff : settings.autoFactor);
  return NormalizeResultByKind(list, kind, retype);
}

void DisplayAssignment(ExprNode* list, const char* name) {
  GetScreenSyntaxWriter().WriteAssignment(name, list, GetResponseTranscript());
}

void DisplayAssignmentAsResponse(ExprNode* list, const char* name) {
  GetScreenSyntaxWriter().WriteAssignment(name, list, nullptr);
}

void PrintExpressionWithText(const ExprNode* list, const char* prefix, const char* suffix) {
  if (GetMessageState().quietMessages) return;
  if (prefix) PutConsoleText(prefix);
  PrintExpression(list);
  if (suffix) PutConsoleText(suffix);
}

void PrintMessageWithExpression(const ExprNode* list, const char* number, const char* argument1,
                                const char* argument2, const char* prefix, const char* suffix, bool messageFirst) {
  if (GetMessageState().quietMessages) return;
  if (messageFirst) PrintMessage(number, {argument1, argument2});
  PrintExpressionWithText(list, prefix, suffix);
  if (!messageFirst) PrintMessage(number, {argument1, argument2});
}
