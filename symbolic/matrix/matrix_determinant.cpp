// Minors, cofactors, determinants, inverses and symbolic Gaussian elimination.
#include "symbolic/matrix/matrix_determinant.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/matrix/elimination_cost.h"
#include "symbolic/matrix/matrix_checks.h"
#include "symbolic/matrix/numeric_inverse.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

ExprNode* CopyCell(const ExprNode* cell) { return IsZeroCell(cell) ? GetZeroNode() : CopyExpression(cell, nullptr).first; }

ExprNode* Simplified(ExprNode* list) {
  if (!list) return nullptr;
  if (IsZeroSentinel(list)) return list;
  list = SimplifyByExpressionType(list, 0, true);
  if (list && IsZeroExpression(list)) return GetZeroNode();
  return list;
}

ExprNode* Cleaned(ExprNode* list, char zeeHint) {
  if (!list) return nullptr;
  if (IsZeroSentinel(list)) return list;
  list = AutoZeeOrSimplify(list, zeeHint);
  if (list && IsZeroExpression(list)) return GetZeroNode();
  return list;
}

// x*y - u*v with every product of a zero factor left out; the zero node when nothing is
// left. Copies of the cells are used.
ExprNode* TwoByTwo(const ExprNode* x, const ExprNode* y, const ExprNode* u, const ExprNode* v) {
  ExprNode* first = IsZeroCell(x) || IsZeroCell(y) ? nullptr : MultiplyExpressions(CopyCell(x), CopyCell(y));
  ExprNode* second = IsZeroCell(u) || IsZeroCell(v) ? nullptr : MultiplyExpressions(CopyCell(u), CopyCell(v));
  if (first && second) return AddExpressions(first, second, '-', false);
  if (first) return first;
  if (second) return MultiplyInfixExpressionByNumber(second, -1.0);
  return GetZeroNode();
}

// Links terms into one sum without simplifying: last node of each joined to a plus token.
void AppendTerm(ExprNode** head, ExprNode** tail, ExprNode* term) {
  if (!*head) {
    *head = term;
  } else {
    ExprNode* plus = NewOperatorNode(kNodePlus);
    (*tail)->next = plus;
    plus->next = term;
  }
  *tail = FindLastNode(term);
}

bool IsDiagonal(const Symbol& m) {
  if (m.rows != m.cols) return false;
  for (uint32_t i = 0; i < m.rows; ++i) {
    for (uint32_t j = 0; j < m.cols; ++j) {
      if (i != j && !IsZeroCell(GetMatrixElement(m, i, j))) return false;
    }
  }
  return true;
}

// Every term of the sum begins with a number below 1e-15 in magnitude.
bool IsNumericallyZero(const ExprNode* d) {
  bool termStart = true;
  int depth = 0;
  for (const ExprNode* n = d; n; n = n->next) {
    if (termStart) {
      if (!IsNumberNode(n) || std::fabs(n->Number()) >= 1e-15) return false;
      termStart = false;
    }
    if (n->kind == kNodeOpen) ++depth;
    if (n->kind == kNodeClose) --depth;
    if (depth == 0 && n->kind == kNodePlus) termStart = true;
  }
  return true;
}

// The number of products in the full expansion of the determinant, counting only products
// of cells that are not zero; above the limit the count stops at limit + 1. The count is
// the permanent of the matrix's pattern of non-zero cells, formed over the subsets of
// columns that the first rows take.
uint64_t CountExpansionTerms(const Symbol& m, uint64_t limit) {
  const uint32_t n = m.rows;
  constexpr uint32_t kLargestCounted = 16;
  // The product of the non-zero counts of the rows bounds the count from above.
  std::vector<uint32_t> rowMask(n, 0);
  uint64_t bound = 1;
  for (uint32_t i = 0; i < n; ++i) {
    uint64_t inRow = 0;
    for (uint32_t j = 0; j < n; ++j) {
      if (IsZeroCell(GetMatrixElement(m, i, j))) continue;
      ++inRow;
      if (j < kLargestCounted) rowMask[i] |= uint32_t{1} << j;
    }
    bound = bound > limit ? bound : bound * inRow;
  }
  if (bound <= limit) return bound;
  if (n > kLargestCounted) return limit + 1;
  std::vector<uint64_t> ways(size_t{1} << n, 0);
  ways[0] = 1;
  for (uint32_t taken = 0; taken + 1 < (uint32_t{1} << n); ++taken) {
    if (ways[taken] == 0) continue;
    const uint32_t row = static_cast<uint32_t>(std::popcount(taken));
    for (uint32_t free = rowMask[row] & ~taken; free != 0; free &= free - 1) {
      uint64_t& next = ways[taken | (free & (~free + 1))];
      next = std::min(next + ways[taken], limit + 1);
    }
  }
  return ways.back();
}

bool IsZeeVariableReference(const ExprNode* node) {
  const Symbol* s = GetNodeSymbol(node);
  return s && s->name && (s->name[0] == 'z' || s->name[0] == 'Z') && s->name[1] >= '0' && s->name[1] <= '9';
}

}  // namespace

// How the inverse, the determinant or a block's solution is formed. A matrix of numbers is
// worked numerically at every order and scale, whatever the method word: the answer is a
// number either way, and the numeric elimination keeps every digit the condition allows,
// where the products of an expansion of large or small numbers overflow or vanish. A
// symbolic matrix is eliminated for the Gauss words; for the Minors words and the default it
// is expanded while the expansion stays small, which keeps the closed form of a small
// matrix, and eliminated beyond, where the expansion's size grows with the factorial of the
// order (a note says so when the Minors words asked for the expansion).
MatrixPath ChooseMatrixPath(int method, const Symbol& m) {
  if (IsNumericMatrix(m)) return MatrixPath::kNumeric;
  if (method == 3 || method == 4) return MatrixPath::kElimination;
  constexpr uint64_t kExpansionTermLimit = 5040;  // a full 7 x 7 matrix
  if (CountExpansionTerms(m, kExpansionTermLimit) <= kExpansionTermLimit) return MatrixPath::kMinors;
  if (method == 5 || method == 6) {
    const std::string order = std::to_string(m.rows), limit = std::to_string(kExpansionTermLimit);
    PrintMessage("376", {order.c_str(), limit.c_str()});
  }
  return MatrixPath::kElimination;
}

int ChooseSolveMethod(int method, const Symbol* matrix) {
  if (method <= 2) method = 6;
  if (!matrix) return method;
  uint64_t offDiagonal = 0, nonNumbers = 0;
  for (uint32_t i = 0; i < matrix->rows; ++i) {
    for (uint32_t j = 0; j < matrix->cols; ++j) {
      const ExprNode* cell = GetMatrixElement(*matrix, i, j);
      if (IsZeroCell(cell)) continue;
      if (i != j) ++offDiagonal;
      if (!IsNumberExpression(cell)) ++nonNumbers;
    }
  }
  const bool zee = GetSettings().autoZee == kOn;
  if (nonNumbers > 0 && offDiagonal > 12 && zee) PrintMessage("896");
  if (nonNumbers > (zee ? 49u : 25u)) {
    const std::string r = std::to_string(matrix->rows), c = std::to_string(matrix->cols);
    const std::string n = std::to_string(nonNumbers);
    PrintMessage("897", {r.c_str(), c.c_str(), n.c_str(), "ODE"});
  }
  return method;
}

ExprNode* MatrixDeterminant(const Symbol& m) {
  const uint32_t n = m.rows;
  if (n == 0) return NewNumberNode(1.0);
  if (n == 1) return CopyCell(GetMatrixElement(m, 0, 0));
  if (n == 2) {
    return Simplified(TwoByTwo(GetMatrixElement(m, 0, 0), GetMatrixElement(m, 1, 1), GetMatrixElement(m, 0, 1),
                               GetMatrixElement(m, 1, 0)));
  }
  ExprNode* head = nullptr;
  ExprNode* tail = nullptr;
  for (uint32_t k = 0; k < n; ++k) {
    for (uint32_t l = k + 1; l < n; ++l) {
      const uint64_t mark = GetNodeArenaMark();
      ExprNode* minor = TwoByTwo(GetMatrixElement(m, 0, k), GetMatrixElement(m, 1, l), GetMatrixElement(m, 0, l),
                                 GetMatrixElement(m, 1, k));
      minor = Simplified(minor);
      if (!minor) return nullptr;
      if (IsZeroSentinel(minor)) {
        SetNodeArenaMark(mark);
        continue;
      }
      if ((k + l) % 2 == 0) minor = MultiplyInfixExpressionByNumber(minor, -1.0);
      Symbol* rest = NewMatrix(n - 2, n - 2);
      uint64_t out = 0;
      for (uint32_t i = 2; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) {
          if (j != k && j != l) rest->value.cells[out++] = CopyCell(GetMatrixElement(m, i, j));
        }
      }
      ExprNode* det = MatrixDeterminant(*rest);
      if (!det) return nullptr;
      if (IsZeroCell(det)) {
        SetNodeArenaMark(mark);
        continue;
      }
      ExprNode* term = CompactExpression(MultiplyExpressions(minor, det), mark);
      AppendTerm(&head, &tail, term);
    }
  }
  if (!head) return GetZeroNode();
  return Simplified(head);
}

namespace {

// The cofactors of a matrix small enough to expand are expanded too.
ExprNode* ExpandedMinor(const Symbol& m, uint32_t i, uint32_t j) {
  Symbol* minor = MakeMinorMatrix(m, i, j);
  if (!minor) return NewNumberNode(1.0);
  return MatrixDeterminant(*minor);
}

}  // namespace

ExprNode* GetMinor(const Symbol& m, uint32_t i, uint32_t j) {
  Symbol* minor = MakeMinorMatrix(m, i, j);
  if (!minor) return NewNumberNode(1.0);
  return minor->rows == minor->cols ? GetDeterminant(*minor, 0) : MatrixDeterminant(*minor);
}

ExprNode* GetCofactor(const Symbol& m, uint32_t i, uint32_t j) {
  ExprNode* minor = GetMinor(m, i, j);
  if (!minor || IsZeroSentinel(minor) || (i + j) % 2 == 0) return minor;
  return Simplified(MultiplyInfixExpressionByNumber(minor, -1.0));
}

namespace {

// A matrix with a name is named (217); one written in the call is the function's argument.
bool ReportNotSquare(const Symbol& m, const char* function) {
  if (m.name) return CheckSquare(m, "1", m.name);
  if (m.rows == m.cols) return false;
  const std::string rows = std::to_string(m.rows), cols = std::to_string(m.cols);
  PrintMessage("928", {function, rows.c_str(), cols.c_str()});
  return true;
}

}  // namespace

ExprNode* GetDeterminant(const Symbol& m, int method) {
  if (ReportNotSquare(m, "GetDeterminant")) return nullptr;
  const MatrixPath path = ChooseMatrixPath(method, m);
  if (path == MatrixPath::kNumeric) return NumericMatrixDeterminant(m);
  if (path == MatrixPath::kMinors) return MatrixDeterminant(m);
  Symbol* copy = CopyMatrix(m);
  Symbol* result = GaussianElimination(*copy, nullptr, 0, nullptr);
  if (!result) return nullptr;
  ExprNode* det = result->rows ? result->value.cells[0] : NewNumberNode(1.0);
  if (IsZeroCell(det)) return GetZeroNode();
  // The product of the pivots holds the quotients of the elimination (a*(d-b*c/a) for a
  // 2 x 2); multiplied out, they often cancel. The shorter of the two forms is given.
  ExprNode* expanded = nullptr;
  {
    QuietMessagesScope quiet;
    expanded = ExpandExpression(CopyExpression(det, nullptr).first, 1, 16, nullptr, false);
  }
  if (expanded && IsZeroExpression(expanded)) return GetZeroNode();
  return expanded && CountNodes(expanded, nullptr, UINT64_MAX) < CountNodes(det, nullptr, UINT64_MAX) ? expanded : det;
}

Symbol* InvertByCofactors(const Symbol& m) {
  const uint64_t entry = GetNodeArenaMark();
  ExprNode* d = MatrixDeterminant(m);
  if (d && !IsZeroSentinel(d)) d = EvaluateAndSimplify(d);
  if (!d || IsZeroCell(d)) {
    PrintMessage("216");
    return nullptr;
  }
  if (IsNumericallyZero(d)) PrintMessage("003");
  ExprNode* r = MakeSimplifiedQuotient(std::nullopt, d);
  if (!r) return nullptr;
  r = CompactExpression(r, entry);
  const uint32_t n = m.rows;
  Symbol* result = NewMatrix(n, n);
  result->name = m.name;
  if (n == 1) {
    result->value.cells[0] = r;
    return result;
  }
  EliminationWatch watch(n);
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      if (!watch.Allows()) return nullptr;
      const uint64_t mark = GetNodeArenaMark();
      ExprNode* cofactor = ExpandedMinor(m, i, j);
      if (!cofactor) return nullptr;
      if (IsZeroCell(cofactor)) {
        SetNodeArenaMark(mark);
        result->value.cells[uint64_t{j} * n + i] = GetZeroNode();
        continue;
      }
      if ((i + j) % 2 == 1) cofactor = MultiplyInfixExpressionByNumber(cofactor, -1.0);
      ExprNode* cell = Simplified(MultiplyExpressions(cofactor, CopyExpression(r, nullptr).first));
      if (!cell) return nullptr;
      result->value.cells[uint64_t{j} * n + i] = IsZeroSentinel(cell) ? cell : CompactExpression(cell, mark);
    }
  }
  return result;
}

Symbol* InvertByGaussianElimination(const Symbol& m, int) {
  Symbol* copy = CopyMatrix(m);
  Symbol* identity = MakeIdentityMatrixOf(m.rows, m.rows);
  Symbol* result = GaussianElimination(*copy, identity, 0, nullptr);
  if (result) result->name = m.name;
  return result;
}

Symbol* InvertMatrix(const Symbol& m, int method) {
  if (ReportNotSquare(m, "GetInverse")) return nullptr;
  if (IsDiagonal(m)) {
    bool allZero = true;
    for (uint32_t i = 0; i < m.rows; ++i) allZero = allZero && IsZeroCell(GetMatrixElement(m, i, i));
    if (allZero) {
      if (method == 8) return CopyMatrix(m);
      PrintMessage("330", {"matrix"});
      return nullptr;
    }
    if (IsNumericMatrix(m)) {
      // Reciprocals of numbers near the ends of the range leave it: they are formed as
      // every numeric inverse is, and a zero is named as below.
      for (uint32_t i = 0; i < m.rows; ++i) {
        const uint64_t index = uint64_t{i} * m.cols + i;
        if (!IsZeroCell(m.value.cells[index])) continue;
        const std::string position = FormatMatrixElementName(m, index);
        PrintMessage("338", {position.c_str()});
        return nullptr;
      }
      return InvertNumericMatrix(m);
    }
    // The reciprocals go into a copy: the matrix inverted may be a named value.
    Symbol* result = CopyMatrix(m);
    for (uint32_t i = 0; i < m.rows; ++i) {
      const uint64_t index = uint64_t{i} * m.cols + i;
      const ExprNode* cell = result->value.cells[index];
      ExprNode* inverse = IsZeroCell(cell) ? nullptr : Simplified(DivideExpressions(NewNumberNode(1.0), CopyCell(cell)));
      if (!inverse) {
        // The element is zero: its position says all, the element itself nothing.
        const std::string position = FormatMatrixElementName(m, index);
        PrintMessage("338", {position.c_str()});
        return nullptr;
      }
      result->value.cells[index] = inverse;
    }
    return result;
  }
  const MatrixPath path = ChooseMatrixPath(method, m);
  if (path == MatrixPath::kNumeric) return InvertNumericMatrix(m);
  method = ChooseSolveMethod(method, &m);
  if (path == MatrixPath::kMinors) return InvertByCofactors(m);
  return InvertByGaussianElimination(m, method);
}


bool IsSimpleSolution(const ExprNode* solution) {
  if (!solution) return false;
  const ExprNode* single = solution;
  if (solution->next) {
    if (!IsNumberNode(solution) || !solution->next || solution->next->kind != kNodeTimes) return false;
    single = solution->next->next;
    if (!single || single->next) return false;
  }
  if (GetSettings().autoZee == kOn && IsZeeVariableReference(single)) return false;
  return true;
}

Symbol* GaussianElimination(Symbol& m, Symbol* b, char zeeHint, const Symbol* unknowns) {
  const uint32_t n = m.rows;
  const uint32_t q = b ? b->cols : 0;
  auto cellAt = [](Symbol& s, uint32_t i, uint32_t j) -> ExprNode*& { return s.value.cells[uint64_t{i} * s.cols + j]; };
  EliminationWatch watch(m, b, unknowns != nullptr);
  unsigned swaps = 0;
  for (uint32_t i = 0; i < n && i < m.cols; ++i) {
    // A column of plain numbers takes its largest pivot: a pivot that is only rounding
    // noise of an exact zero would wreck every later row. Symbolic columns keep their
    // order unless the pivot is zero.
    bool numericColumn = true;
    uint32_t largest = i;
    for (uint32_t r = i; r < n && numericColumn; ++r) {
      const ExprNode* cell = cellAt(m, r, i);
      if (IsZeroCell(cell)) continue;
      numericColumn = IsNumberNode(cell) && !cell->next;
      if (numericColumn && (IsZeroCell(cellAt(m, largest, i)) ||
                            std::fabs(cell->Number()) > std::fabs(cellAt(m, largest, i)->Number()))) {
        largest = r;
      }
    }
    if (numericColumn && largest != i && !IsZeroCell(cellAt(m, largest, i))) {
      for (uint32_t k = 0; k < m.cols; ++k) std::swap(cellAt(m, i, k), cellAt(m, largest, k));
      for (uint32_t k = 0; k < q; ++k) std::swap(cellAt(*b, i, k), cellAt(*b, largest, k));
      ++swaps;
    }
    if (IsZeroCell(cellAt(m, i, i))) {
      uint32_t p = i + 1;
      while (p < n && IsZeroCell(cellAt(m, p, i))) ++p;
      if (p == n) {
        if (b) {
          PrintMessage("216");
          return nullptr;
        }
        cellAt(m, 0, 0) = GetZeroNode();
        return &m;
      }
      for (uint32_t k = 0; k < m.cols; ++k) std::swap(cellAt(m, i, k), cellAt(m, p, k));
      for (uint32_t k = 0; k < q; ++k) std::swap(cellAt(*b, i, k), cellAt(*b, p, k));
      ++swaps;
    }
    ExprNode* pivot = Cleaned(cellAt(m, i, i), zeeHint);
    if (!pivot) return nullptr;
    if (IsZeroSentinel(pivot)) {
      // Simplification showed the pivot to be 0: look for another row again.
      cellAt(m, i, i) = pivot;
      --i;
      continue;
    }
    cellAt(m, i, i) = pivot;
    for (uint32_t j = i + 1; j < n; ++j) {
      if (IsZeroCell(cellAt(m, j, i))) continue;
      if (!watch.Allows()) return nullptr;
      ExprNode* f = MakeSimplifiedQuotient(CopyCell(cellAt(m, j, i)), CopyCell(pivot));
      f = Cleaned(f, zeeHint);
      if (!f) return nullptr;
      cellAt(m, j, i) = GetZeroNode();
      if (IsZeroSentinel(f)) continue;
      for (uint32_t k = i + 1; k < m.cols; ++k) {
        if (IsZeroCell(cellAt(m, i, k))) continue;
        if (!watch.Allows()) return nullptr;
        ExprNode* product = MultiplyExpressions(CopyExpression(f, nullptr).first, CopyCell(cellAt(m, i, k)));
        ExprNode* old = cellAt(m, j, k);
        ExprNode* value = IsZeroCell(old) ? MultiplyInfixExpressionByNumber(product, -1.0)
                                          : AddExpressions(old, product, '-', false);
        value = Cleaned(value, zeeHint);
        if (!value) return nullptr;
        cellAt(m, j, k) = value;
      }
      for (uint32_t k = 0; k < q; ++k) {
        if (IsZeroCell(cellAt(*b, i, k))) continue;
        ExprNode* product = MultiplyExpressions(CopyExpression(f, nullptr).first, CopyCell(cellAt(*b, i, k)));
        ExprNode* old = cellAt(*b, j, k);
        ExprNode* value = IsZeroCell(old) ? MultiplyInfixExpressionByNumber(product, -1.0)
                                          : AddExpressions(old, product, '-', false);
        value = Cleaned(value, zeeHint);
        if (!value) return nullptr;
        cellAt(*b, j, k) = value;
      }
    }
    if (!watch.AfterPivot(m, b, i)) return nullptr;
  }
  if (!b) {
    ExprNode* det = nullptr;
    for (uint32_t i = 0; i < n; ++i) {
      ExprNode* d = cellAt(m, i, i);
      if (IsZeroCell(d)) {
        det = GetZeroNode();
        break;
      }
      det = det ? MultiplyExpressions(det, CopyCell(d)) : CopyCell(d);
    }
    if (det && !IsZeroSentinel(det) && swaps % 2 == 1) det = MultiplyInfixExpressionByNumber(det, -1.0);
    det = det ? Simplified(det) : NewNumberNode(1.0);
    if (!det) return nullptr;
    if (n > 0) cellAt(m, 0, 0) = det;
    return &m;
  }
  for (uint32_t k = 0; k < q; ++k) {
    for (uint32_t row = n; row-- > 0;) {
      ExprNode* sum = IsZeroCell(cellAt(*b, row, k)) ? nullptr : cellAt(*b, row, k);
      for (uint32_t col = row + 1; col < n; ++col) {
        const ExprNode* a = cellAt(m, row, col);
        const ExprNode* x = cellAt(*b, col, k);
        if (IsZeroCell(a) || IsZeroCell(x)) continue;
        if (!watch.Allows()) return nullptr;
        ExprNode* known = nullptr;
        if (unknowns && !IsSimpleSolution(x)) {
          known = CopyExpression(unknowns->value.cells[col], nullptr).first;
        } else {
          known = CopyCell(x);
        }
        ExprNode* product = MultiplyExpressions(CopyCell(a), known);
        sum = sum ? AddExpressions(sum, product, '-', false) : MultiplyInfixExpressionByNumber(product, -1.0);
      }
      ExprNode* value = sum ? DivideExpressions(sum, CopyCell(cellAt(m, row, row))) : GetZeroNode();
      if (!value) return nullptr;
      if (!IsZeroSentinel(value)) {
        // The unknowns have no values while a set is solved, so they stay as they are.
        value = AutoZeeOrSimplify(value, zeeHint);
        if (!value) return nullptr;
        if (IsZeroExpression(value)) value = GetZeroNode();
      }
      cellAt(*b, row, k) = value;
    }
  }
  return b;
}
