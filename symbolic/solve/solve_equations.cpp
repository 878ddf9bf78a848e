// The Solve family: linear sets solved symbolically, block by block.
#include "symbolic/solve/solve_equations.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/names/find_symbol.h"
#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/assignment_list.h"
#include "interpreter/console/console_output.h"
#include "interpreter/input/input_listing.h"
#include "interpreter/input/input_units.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/platform/sleep.h"
#include "interpreter/session/command_files.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "interpreter/symbols/symbol_table.h"
#include "mechanics/equations/auto_rhs.h"
#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/input/input_values.h"
#include "interpreter/keywords/solve_options.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_coefficients.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/matrix/matrix_builtins.h"
#include "symbolic/matrix/matrix_checks.h"
#include "symbolic/matrix/matrix_determinant.h"
#include "symbolic/matrix/numeric_inverse.h"
#include "symbolic/matrix/matrix_operations.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/numeric/least_squares_svd.h"
#include "symbolic/numeric/newton_solver.h"
#include "symbolic/numeric/numeric_evaluation.h"

namespace {

// Zero cells come back as the shared zero node and are not copied, so later IsZeroCell tests still
// see them; any other cell is copied, so editing the result leaves the source matrix unchanged.
ExprNode* CopyCell(const ExprNode* cell) { return IsZeroCell(cell) ? GetZeroNode() : CopyExpression(cell, nullptr).first; }

// Formats an element index the way the screen syntax writer shows positions; used to name an
// equation or solution in messages.
std::string Position(uint64_t index) {
  return GetScreenSyntaxWriter().FormatDisplayIndex(static_cast<unsigned>(index));
}

// Gives "?" when the cell at j holds no Symbol, so a message can still be printed.
std::string UnknownName(const Symbol& unknowns, uint64_t j) {
  const Symbol* s = GetMatrixCellSymbol(unknowns, j);
  return s ? GetSymbolName(*s) : "?";
}

// Null and the zero sentinel pass through untouched. Anything else is simplified with the zee
// hint, and a result that simplifies to zero becomes the shared zero node, so callers can test it
// with IsZeroCell. A null result is how every caller detects a failed simplification.
ExprNode* Cleaned(ExprNode* list, char zeeHint) {
  if (!list || IsZeroSentinel(list)) return list;
  list = AutoZeeOrSimplify(list, zeeHint);
  if (list && IsZeroExpression(list)) return GetZeroNode();
  return list;
}

// True when any unknown, or a name that depends on one, occurs in the list. A coefficient that
// passes this test is free of the unknowns, which is what makes an equation linear in them.
bool HoldsAnyUnknown(const ExprNode* list, const Symbol& unknowns) {
  for (uint64_t j = 0; j < CountMatrixCells(unknowns); ++j) {
    if (FindSymbolOrDependentInRange(list, nullptr, GetMatrixCellSymbol(unknowns, j), false)) return true;
  }
  return false;
}

// The magnitude of the number that leads a one-term element; 1 for anything else.
double LeadingNumber(const ExprNode* cell) {
  // Only top-level nodes count: a plus inside parentheses is skipped by the depth count, so
  // "2*(x+y)" still counts as one term led by 2.
  int depth = 0;
  for (const ExprNode* n = cell; n; n = n->next) {
    if (n->kind == kNodeOpen) ++depth;
    if (n->kind == kNodeClose) --depth;
    if (depth == 0 && n->kind == kNodePlus) return 1.0;
  }
  // Examples: "3*x" gives 3, "-4" gives 4, "x*3" gives 1 because it does not start with a number,
  // and "2+x" gives 1 through the plus test above.
  if (IsNumberNode(cell) && (!cell->next || cell->next->kind == kNodeTimes)) return std::fabs(cell->Number());
  return 1.0;
}

// Relative test: with x = 3.0000000000001 the gap to 3 is far below 1e-12 * 3, so it counts as
// whole; 1.5 does not.
bool IsWhole(double x) { return std::fabs(x - std::round(x)) <= 1e-12 * std::fabs(x); }

// The common factor of an equation's numbers: divided out when it is not 1.
double RowScale(const Symbol& a, const Symbol& b, uint32_t i) {
  // x is the smallest magnitude seen so far, and is kept only while each new number is a whole
  // multiple of it or divides it into a whole. Trace for 2x + 4y = 6: the right side gives x = 6;
  // then 2 gives 6/2 = 3, whole, so x = 2; then 4 gives 4/2 = 2, whole, so x stays 2. A row of 3
  // and 2 gives 1, because 3/2 is not whole.
  double x = 0.0;
  auto consider = [&x](const ExprNode* cell) {
    if (IsZeroCell(cell)) return true;
    const double d = LeadingNumber(cell);
    // Any cell led by no number, or by 1, forces 1, and the caller then leaves the equation
    // unscaled.
    if (d == 1.0) {
      x = 1.0;
      return false;
    }
    if (x == 0.0) {
      x = d;
    } else if (d != x) {
      if (!IsWhole(std::fmax(d, x) / std::fmin(d, x))) {
        x = 1.0;
        return false;
      }
      if (d < x) x = d;
    }
    return true;
  };
  // The right side is weighed first. A row whose cells are all zero returns 0, which the caller
  // skips.
  if (!consider(b.value.cells[i])) return 1.0;
  for (uint32_t j = 0; j < a.cols; ++j) {
    if (!consider(GetMatrixElement(a, i, j))) return 1.0;
  }
  return x;
}

bool SameCells(const ExprNode* p, const ExprNode* q) {
  // Two zero cells count as the same; a zero cell never matches a non-zero one. Otherwise
  // CompareExpressions decides.
  if (IsZeroCell(p) || IsZeroCell(q)) return IsZeroCell(p) && IsZeroCell(q);
  return CompareExpressions(p, nullptr, q, nullptr) == 0;
}

// The unknowns' values are taken away while a set is solved, and given back on every path.
class TakenValues {
 public:
  // Holds the values taken from the unknowns. Declare it in a block so that the values come back
  // when the block ends, even on an early return. Copying is deleted so that the values are
  // restored exactly once.
  explicit TakenValues(const Symbol& unknowns) : unknowns_(unknowns), taken_(TakeSymbolValues(unknowns)) {}
  ~TakenValues() { RestoreSymbolValues(unknowns_, *taken_); }
  TakenValues(const TakenValues&) = delete;
  TakenValues& operator=(const TakenValues&) = delete;

 private:
  const Symbol& unknowns_;
  Symbol* taken_;
};

// One block: the rows and columns given, solved by the chosen method.
bool SolveBlock(const Symbol& a, const Symbol& b, const Symbol& unknowns, const std::vector<uint32_t>& rows,
                const std::vector<uint32_t>& cols, int method, char zeeHint, std::vector<ExprNode*>& solutions) {
  // The chosen rows and columns are copied out, so solving the block cannot change a. The
  // right-side column takes copies of b's chosen rows, and names holds the unknowns of the chosen
  // columns in the same order.
  Symbol* block = SelectRowsAndColumns(a, &rows, &cols);
  block = CopyMatrix(*block);
  Symbol* right = NewMatrix(static_cast<uint32_t>(rows.size()), 1);
  Symbol* names = NewMatrix(static_cast<uint32_t>(cols.size()), 1);
  for (size_t i = 0; i < rows.size(); ++i) right->value.cells[i] = CopyCell(b.value.cells[rows[i]]);
  for (size_t j = 0; j < cols.size(); ++j) names->value.cells[j] = unknowns.value.cells[cols[j]];
  // For method 7 the block is built but not solved, and the caller gets failure.
  if (method == 7) return false;
  // A block of numbers is solved numerically whatever the method word (the implicit forms
  // have nothing to keep: every solution is a number); with a symbolic right side through
  // its numeric inverse. A symbolic block too large to expand by cofactors is eliminated as
  // the Gauss words do (explicitly).
  const MatrixPath path = ChooseMatrixPath(method, *block);
  Symbol* x = nullptr;
  if (path == MatrixPath::kNumeric) {
    // A numeric right side goes to the numeric solver together with the names. Otherwise the
    // numeric inverse multiplies the symbolic right side, and a singular block (null inverse)
    // fails.
    if (IsNumericMatrix(*right)) {
      x = SolveNumericSystem(*block, *right, names);
    } else {
      Symbol* inverse = InvertNumericMatrix(*block);
      if (!inverse) return false;
      x = MultiplyMatrices(*inverse, *right);
    }
  } else {
    // ChooseSolveMethod may replace the method for this block. Methods 3 and 4 both eliminate, and
    // only method 3 passes the names on to the elimination.
    method = ChooseSolveMethod(method, block);
    if (method == 3 || method == 4) {
      x = GaussianElimination(*block, right, zeeHint, method == 3 ? names : nullptr);
    } else if (path == MatrixPath::kElimination) {
      x = GaussianElimination(*block, right, zeeHint, nullptr);
    } else {
      Symbol* inverse = InvertByCofactors(*block);
      if (!inverse) return false;
      x = MultiplyMatrices(*inverse, *right);
    }
  }
  if (!x) return false;
  // Each solution is written at its unknown's original column index, so blocks solved one after
  // another fill a single vector indexed like unknowns.
  for (size_t j = 0; j < cols.size(); ++j) {
    ExprNode* value = Cleaned(CopyCell(x->value.cells[j]), zeeHint);
    if (!value) return false;
    solutions[cols[j]] = value;
  }
  return true;
}

bool OrderAndSolve(Symbol& a, Symbol& b, const Symbol& unknowns, int method, char zeeHint,
                   std::vector<ExprNode*>& solutions) {
  // For methods 3 and 5, a solution that is not simple is carried into later equations as the
  // unknown's own name rather than as its expression.
  const bool implicit = method == 3 || method == 5;
  std::vector<uint32_t> rows, cols;
  for (uint32_t i = 0; i < a.rows; ++i) rows.push_back(i);
  for (uint32_t j = 0; j < a.cols; ++j) cols.push_back(j);
  // Every unknown must have a non-zero coefficient in some equation; otherwise message 778 names
  // it and nothing is solved.
  for (uint32_t j : cols) {
    bool appears = false;
    for (uint32_t i : rows) appears = appears || !IsZeroCell(GetMatrixElement(a, i, j));
    if (!appears) {
      const std::string name = UnknownName(unknowns, j);
      PrintMessage("778", {name.c_str()});
      return false;
    }
  }
  // A set of numbers is solved in one piece: the numeric elimination finds any triangular
  // or block order itself, and the numbers are never carried from block to block through the
  // arithmetic of expressions, where products of very large or very small numbers are not
  // folded.
  if (IsNumericMatrix(a) && IsNumericMatrix(b)) {
    // A numeric row with no non-zero coefficient gets message 777, naming the unknown at the row's
    // own index (the first unknown when the row index is past the last column).
    for (uint32_t i : rows) {
      bool involves = false;
      for (uint32_t j : cols) involves = involves || !IsZeroCell(GetMatrixElement(a, i, j));
      if (involves) continue;
      const std::string name = UnknownName(unknowns, i < cols.size() ? cols[i] : 0);
      PrintMessage("777", {name.c_str()});
      return false;
    }
    return SolveBlock(a, b, unknowns, rows, cols, method, zeeHint, solutions);
  }
  // Looks for a smaller square block that can be solved on its own. Trace: the rows x + y = 3, x -
  // y = 1 and x + y + z = 5. Row 0 involves x and y but not z, and 2 is below 3 rows. Rows 0 and 1
  // are zero in z and fit, row 2 does not, so the 2 x 2 block is solved first. Row 2 becomes z = 5
  // - x - y with those values, and the last pass finds no smaller block and solves z alone.
  while (!rows.empty()) {
    bool solvedBlock = false;
    for (size_t r = 0; r < rows.size() && !solvedBlock; ++r) {
      std::vector<uint32_t> involved, absent;
      for (uint32_t j : cols) (IsZeroCell(GetMatrixElement(a, rows[r], j)) ? absent : involved).push_back(j);
      if (involved.empty()) {
        const std::string name = UnknownName(unknowns, r < cols.size() ? cols[r] : 0);
        PrintMessage("777", {name.c_str()});
        return false;
      }
      // A row that involves every remaining column, or at least as many columns as there are rows
      // left, cannot start a smaller block.
      if (absent.empty() || involved.size() >= rows.size()) continue;
      std::vector<uint32_t> chosen;
      // Rows are searched only from r onward, because earlier rows have already failed to start a
      // block.
      for (size_t s = r; s < rows.size() && chosen.size() < involved.size(); ++s) {
        // Stops once the rows left are too few to fill the block.
        if (rows.size() - s < involved.size() - chosen.size()) break;
        bool fits = true;
        for (uint32_t j : absent) fits = fits && IsZeroCell(GetMatrixElement(a, rows[s], j));
        if (fits) chosen.push_back(rows[s]);
      }
      // Too few rows fit the pattern, so the search moves to the next starting row.
      if (chosen.size() != involved.size()) continue;
      if (!SolveBlock(a, b, unknowns, chosen, involved, method, zeeHint, solutions)) return false;
      // The block's solutions go into the other equations' right sides.
      std::vector<uint32_t> rest;
      for (uint32_t i : rows) {
        bool inBlock = false;
        for (uint32_t c : chosen) inBlock = inBlock || c == i;
        if (!inBlock) rest.push_back(i);
      }
      for (uint32_t i : rest) {
        for (uint32_t j : involved) {
          ExprNode* coefficient = GetMatrixElement(a, i, j);
          // Zero products are skipped, which keeps the right sides free of "- 0" terms.
          if (IsZeroCell(coefficient) || IsZeroCell(solutions[j])) continue;
          ExprNode* known = implicit && !IsSimpleSolution(solutions[j]) ? CopyCell(unknowns.value.cells[j])
                                                                          : CopyCell(solutions[j]);
          ExprNode* product = MultiplyExpressions(CopyCell(coefficient), known);
          ExprNode*& right = b.value.cells[i];
          // Subtracts coefficient times solution from the right side. A zero right side becomes
          // the negated product directly instead of building "0 - product".
          right = Cleaned(IsZeroCell(right) ? MultiplyInfixExpressionByNumber(product, -1.0)
                                            : AddExpressions(right, product, '-', false),
                          zeeHint);
          if (!right) return false;
        }
      }
      // The solved rows and columns are removed, and the search starts again on what remains.
      rows = rest;
      std::vector<uint32_t> left;
      for (uint32_t j : cols) {
        bool solved = false;
        for (uint32_t k : involved) solved = solved || k == j;
        if (!solved) left.push_back(j);
      }
      cols = left;
      solvedBlock = true;
    }
    // No separable block was found, so all remaining rows and columns are solved together; this
    // also ends the loop.
    if (!solvedBlock) return SolveBlock(a, b, unknowns, rows, cols, method, zeeHint, solutions);
  }
  return true;
}

// The Jacobian of the equations with respect to the unknowns (partial derivatives).
Symbol* MakeJacobian(const Symbol& equations, const Symbol& unknowns, uint32_t rows) {
  // Element (i, j), stored at i * n + j, is the partial derivative of equation i with respect to
  // unknown j. Only the first rows equations are used. A zero equation gives a zero row, and any
  // derivative that fails makes the whole Jacobian null.
  const uint32_t n = static_cast<uint32_t>(CountMatrixCells(unknowns));
  Symbol* jacobian = NewMatrix(rows, n);
  for (uint32_t i = 0; i < rows; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      const ExprNode* equation = equations.value.cells[i];
      ExprNode* d = IsZeroCell(equation) ? GetZeroNode()
                                         : Differentiate(equation, GetMatrixCellSymbol(unknowns, j), nullptr,
                                                         0, false, false);
      if (!d) return nullptr;
      jacobian->value.cells[uint64_t{i} * n + j] = IsZeroCell(d) ? GetZeroNode() : d;
    }
  }
  return jacobian;
}

}  // namespace

bool CheckEquationCount(const Symbol& equations, const char* command, const Symbol* unknowns, bool confirm,
                        uint32_t unknownCount, int mode) {
  // The equations must be scalar and form a single row or column; otherwise message 063.
  if (ReportNonScalarMatrix(equations, command, command)) return false;
  if (!(equations.rows == 1 || equations.cols == 1)) {
    PrintMessage("063", {command});
    return false;
  }
  const uint64_t count = CountMatrixCells(equations);
  // Each zero equation is reported with message 059, but it does not stop the check.
  for (uint64_t i = 0; i < count; ++i) {
    if (IsZeroCell(equations.value.cells[i])) {
      const std::string at = Position(i);
      PrintMessage("059", {command, at.c_str()});
    }
  }
  // With mode 1 a count mismatch is refused (064 for fewer equations, 065 for more). Any other
  // mode only warns (066 or 067) and goes on.
  if (count != unknownCount) {
    const std::string e = std::to_string(count), u = std::to_string(unknownCount);
    const bool fewer = count < unknownCount;
    if (mode == 1) {
      PrintMessage(fewer ? "064" : "065", {command, e.c_str(), u.c_str()});
      return false;
    }
    PrintMessage(fewer ? "066" : "067", {command, e.c_str(), u.c_str()});
  }
  // When confirm is set, each unknown that already has a value must be confirmed for redefinition;
  // one refusal fails the whole check.
  if (confirm && unknowns) {
    for (uint64_t j = 0; j < CountMatrixCells(*unknowns); ++j) {
      Symbol* s = GetMatrixCellSymbol(*unknowns, j);
      if (!s || !SymbolHasValue(*s)) continue;
      const std::string name = GetSymbolName(*s);
      if (!ConfirmRedefinition(s, name.c_str(), nullptr, 1, nullptr)) return false;
    }
  }
  return true;
}

Symbol* ExtractLinearCoefficients(const Symbol& equations, const Symbol& unknowns, bool substitute, char zeeHint,
                                  bool cleanRight, Symbol** rightSide, bool limitRows, bool* nonlinear,
                                  bool freeUnknowns) {
  // Each equation is taken apart one unknown at a time: SplitCoefficientOfSymbol gives the
  // coefficient and the rest, and the rest is what the next unknown is split from. Whatever is
  // left after the last unknown is the constant, and it is negated to form the right side.
  // Example: 2x + 4y - 6 gives the row [2, 4] and the right side 6.
  const uint32_t n = static_cast<uint32_t>(CountMatrixCells(unknowns));
  uint32_t m = static_cast<uint32_t>(CountMatrixCells(equations));
  // With limitRows, no more equations are read than there are unknowns; the extra ones are
  // ignored.
  if (limitRows && m >= n) m = n;
  Symbol* a = NewMatrix(m, n);
  Symbol* b = NewMatrix(m, 1);
  for (uint32_t i = 0; i < m; ++i) {
    ExprNode* equation = CopyCell(equations.value.cells[i]);
    if (substitute && !IsZeroCell(equation)) {
      // The unknowns may stand inside names defined from them; only those names are written out.
      bool tooLarge = false;
      equation = SubstituteValuesInvolvingWithin(equation, unknowns, kWrittenOutNodeLimit, &tooLarge);
      if (tooLarge) {
        // Newton's method needs only the values and derivatives of the names, not their text.
        const std::string at = Position(i), limit = std::to_string(kWrittenOutNodeLimit);
        // When the caller passed the nonlinear flag, message 634 is used and the flag is raised so
        // the caller can turn to the numeric path; without the flag, 635 is used.
        PrintMessage(nonlinear ? "634" : "635", {"Solve", at.c_str(), limit.c_str()});
        if (nonlinear) *nonlinear = true;
        return nullptr;
      }
      if (!equation) {
        const std::string at = Position(i);
        PrintMessage("503", {at.c_str()});
        return nullptr;
      }
    }
    bool anyCoefficient = false;
    for (uint32_t j = 0; j < n; ++j) {
      Symbol* unknown = GetMatrixCellSymbol(unknowns, j);
      // A zero equation, given at the start or left once its terms are split off, gives zero for
      // every remaining coefficient.
      if (IsZeroCell(equation)) {
        a->value.cells[uint64_t{i} * n + j] = GetZeroNode();
        continue;
      }
      ExprNode* rest = nullptr;
      ExprNode* coefficient = nullptr;
      {
        QuietMessagesScope quiet;  // a power of the unknown is reported below as non-linear
        coefficient = SplitCoefficientOfSymbol(equation, unknown, &rest);
      }
      // A failed split, or a coefficient that still holds an unknown (as in x*y), means the
      // equation is not linear: message 199 is printed. Without the nonlinear flag, message 230
      // follows and the caller gets only null.
      if (!coefficient || HoldsAnyUnknown(coefficient, unknowns)) {
        const std::string at = Position(i), name = UnknownName(unknowns, j);
        PrintMessage("199", {at.c_str(), name.c_str(), "Solve"});
        if (nonlinear) {
          *nonlinear = true;
        } else {
          PrintMessage("230", {"Solve", name.c_str()});
        }
        return nullptr;
      }
      coefficient = Cleaned(coefficient, zeeHint);
      if (!coefficient) return nullptr;
      a->value.cells[uint64_t{i} * n + j] = coefficient;
      anyCoefficient = anyCoefficient || !IsZeroCell(coefficient);
      equation = rest ? rest : GetZeroNode();
    }
    // An equation with no non-zero coefficient is reported with message 789 but kept.
    if (!anyCoefficient) {
      const std::string at = Position(i);
      PrintMessage("789", {at.c_str()});
    }
    ExprNode* right = IsZeroCell(equation) ? GetZeroNode() : MultiplyInfixExpressionByNumber(equation, -1.0);
    // When cleanRight is false each right side is simplified here. When it is true, all of them
    // are simplified together further down, after scaling and the duplicate check.
    if (!cleanRight) right = Cleaned(right, zeeHint);
    if (!right) return nullptr;
    b->value.cells[i] = right;
  }
  // A common number factor of an equation is divided out (2x + 4y = 6 becomes x + 2y = 3).
  for (uint32_t i = 0; i < m; ++i) {
    const double x = RowScale(*a, *b, i);
    // Skips rows with no number to divide out (0), rows already at 1, and factors whose reciprocal
    // overflows. Dividing by the magnitude keeps every sign.
    if (x <= 0.0 || x == 1.0 || !std::isfinite(1.0 / x)) continue;
    // The index j == n stands for the right side, so the whole equation is scaled.
    for (uint32_t j = 0; j <= n; ++j) {
      ExprNode*& cell = j < n ? a->value.cells[uint64_t{i} * n + j] : b->value.cells[i];
      if (IsZeroCell(cell)) continue;
      cell = Cleaned(MultiplyInfixExpressionByNumber(cell, 1.0 / x), zeeHint);
      if (!cell) return nullptr;
    }
  }
  // Only the first pair of rows with equal coefficients is reported: 538 when their right sides
  // are equal too, 539 when they differ. Both loops stop after that one message.
  for (uint32_t i = 0; i < m; ++i) {
    bool reported = false;
    for (uint32_t k = i + 1; k < m && !reported; ++k) {
      bool same = true;
      for (uint32_t j = 0; j < n && same; ++j) same = SameCells(GetMatrixElement(*a, i, j), GetMatrixElement(*a, k, j));
      if (!same) continue;
      const std::string p = Position(i), q = Position(k);
      PrintMessage(SameCells(b->value.cells[i], b->value.cells[k]) ? "538" : "539", {p.c_str(), q.c_str()});
      reported = true;
    }
    if (reported) break;
  }
  if (cleanRight && !ApplyAutoZeeOrSimplifyToMatrix(*b, zeeHint)) return nullptr;
  ClearZeroElements(*a);
  ClearZeroElements(*b);
  bool missing = false;
  // Unless freeUnknowns is set, every unknown missing from all equations gets its own 778 before
  // the call fails, so all of them are named at once.
  for (uint32_t j = 0; j < n && !freeUnknowns; ++j) {
    bool appears = false;
    for (uint32_t i = 0; i < m; ++i) appears = appears || !IsZeroCell(GetMatrixElement(*a, i, j));
    if (appears) continue;
    const std::string name = UnknownName(unknowns, j);
    PrintMessage("778", {name.c_str()});
    missing = true;
  }
  if (missing) return nullptr;
  *rightSide = b;
  return a;
}

Symbol* ExtractLinearCoefficientsKeepingValues(const Symbol& equations, const Symbol& unknowns, bool substitute,
                                               char zeeHint, bool cleanRight, Symbol** rightSide, bool limitRows,
                                               bool* nonlinear, bool freeUnknowns) {
  // The unknowns' values are removed only while the coefficients are extracted, and they come back
  // when this call returns.
  TakenValues taken(unknowns);
  return ExtractLinearCoefficients(equations, unknowns, substitute, zeeHint, cleanRight, rightSide, limitRows,
                                   nonlinear, freeUnknowns);
}

Symbol* SolveLinearSystem(Symbol& a, Symbol& b, const Symbol& unknowns, int method, char zeeHint) {
  const uint64_t n = CountMatrixCells(unknowns);
  // No unknowns gives null without a message.
  if (n == 0) return nullptr;
  std::vector<ExprNode*> solutions(n, nullptr);
  {
    // Values are taken only while solving, and they are back before the result column is built.
    TakenValues taken(unknowns);
    if (!OrderAndSolve(a, b, unknowns, method, zeeHint, solutions)) return nullptr;
  }
  Symbol* column = NewMatrix(static_cast<uint32_t>(n), 1);
  for (uint64_t j = 0; j < n; ++j) {
    // Any unknown left without a solution makes the whole result null.
    if (!solutions[j]) return nullptr;
    column->value.cells[j] = IsZeroCell(solutions[j]) ? GetZeroNode() : solutions[j];
  }
  return column;
}

namespace {

// Where the numeric path starts: guesses (numbers in the unit system, as the Newton
// iteration works in it), their unit factors into the unit system (number nodes; 0 or 1 for
// none) and units texts, which give the solutions back in the units typed.
struct NumericStart {
  // Indexed like the unknowns: guesses, factors and units each have one entry per unknown.
  const Symbol* guesses = nullptr;
  const Symbol* factors = nullptr;
  const char* const* units = nullptr;
};

double FactorAt(const Symbol* factors, uint64_t j) {
  // Gives 1 when there are no factors, when j is past their end, or when the factor is zero or not
  // a number. Callers divide by the result, so they never divide by zero.
  if (!factors || j >= CountMatrixCells(*factors)) return 1.0;
  const ExprNode* f = factors->value.cells[j];
  if (IsZeroCell(f) || !IsNumberExpression(f)) return 1.0;
  return f->Number() == 0.0 ? 1.0 : f->Number();
}

const char* UnitsAt(const NumericStart& start, uint64_t j) { return start.units ? start.units[j] : nullptr; }

// Input values are read as typed: their factors bring them into the unit system.
Symbol* ConvertedIntoUnitSystem(Symbol* typed, const Symbol* factors) {
  // Changes the typed matrix in place and returns it. For example, a typed guess of 5 with factor
  // 1000 becomes 5000.
  for (uint64_t j = 0; j < CountMatrixCells(*typed); ++j) {
    const double f = FactorAt(factors, j);
    ExprNode*& cell = typed->value.cells[j];
    if (f == 1.0 || IsZeroCell(cell)) continue;
    cell = MultiplyInfixExpressionByNumber(cell, f);
  }
  return typed;
}

// The equations (the first rows of them) as residuals, A their Jacobian and b = -residual,
// so that the derivative level can be formed as for a linear set.
bool MakeNumericCoefficients(const Symbol& equations, const Symbol& unknowns, const SolveRequest& request,
                             Symbol** a, Symbol** b, Symbol** residuals) {
  const uint32_t n = static_cast<uint32_t>(CountMatrixCells(unknowns));
  const uint32_t m = static_cast<uint32_t>(CountMatrixCells(equations));
  // Without SVD, the first n equations are used once there are at least n of them. For example, 5
  // equations in 3 unknowns give 3 rows, while SVD keeps all 5.
  const uint32_t rows = request.method != kSolveSvd && m >= n ? n : m;
  *residuals = NewMatrix(rows, 1);
  *b = NewMatrix(rows, 1);
  for (uint32_t i = 0; i < rows; ++i) {
    // The residual cells share the equations' nodes; only b gets negated copies.
    ExprNode* equation = equations.value.cells[i];
    (*residuals)->value.cells[i] = IsZeroCell(equation) ? GetZeroNode() : equation;
    (*b)->value.cells[i] =
        IsZeroCell(equation) ? GetZeroNode() : MultiplyInfixExpressionByNumber(CopyCell(equation), -1.0);
  }
  // The unknowns' values are taken away while the Jacobian is differentiated, and they come back
  // when the function returns.
  TakenValues taken(unknowns);
  *a = MakeJacobian(**residuals, unknowns, rows);
  return *a != nullptr;
}

// What is left of an expression once its terms in the listed Symbols are dropped.
ExprNode* DropTermsIn(ExprNode* list, const Symbol& symbols) {
  // Splits off each listed Symbol in turn and keeps what remains. It stops early once nothing is
  // left, and a split that fails makes the result null.
  for (uint64_t j = 0; j < CountMatrixCells(symbols) && !IsZeroCell(list); ++j) {
    ExprNode* rest = nullptr;
    QuietMessagesScope quiet;
    if (!SplitCoefficientOfSymbol(list, GetMatrixCellSymbol(symbols, j), &rest)) return nullptr;
    list = rest ? rest : GetZeroNode();
  }
  return list;
}

// Speed derivatives among the unknowns' derivatives put the derivative level at the
// acceleration level.
bool AtAccelerationLevel(const Symbol& derivatives) {
  // Any derivative Symbol of kind 'H' or 'I' is enough.
  for (uint64_t j = 0; j < CountMatrixCells(derivatives); ++j) {
    const Symbol* s = GetMatrixCellSymbol(derivatives, j);
    if (s && (s->kind == 'H' || s->kind == 'I')) return true;
  }
  return false;
}

ExprNode* ThroughAutoRhs(ExprNode* list, bool acceleration) {
  // A zero list stays the shared zero node. Otherwise ApplyAutoRhs is called with arguments that
  // depend on the acceleration level.
  if (IsZeroCell(list)) return GetZeroNode();
  return ApplyAutoRhs(list, acceleration ? 4 : 1, acceleration ? 'I' : 'D');
}

// The right side of the derivative level: A x' = b' - A' x for a symbolic solution, and
// for a numeric one b' without its terms in the derivatives (b = -residual, A the Jacobian).
Symbol* DerivativeRightSide(const Symbol& a, const Symbol& b, const Symbol& unknowns, const Symbol& derivatives,
                            const Symbol& solutions, bool numeric, bool acceleration, char zeeHint) {
  // Row by row, b_i is differentiated in time. The numeric form drops the terms in the
  // derivatives. The symbolic form subtracts dA_ij/dt times the unknown's own name for each j.
  // Example: A = [t] and b = [t^2] give x = t; the right side is 2t - x, so t x' = 2t - x gives x'
  // = 1.
  TakenValues taken(unknowns);
  Symbol* right = NewMatrix(b.rows, 1);
  for (uint32_t i = 0; i < b.rows; ++i) {
    const std::string at = Position(i);
    ExprNode* db = IsZeroCell(b.value.cells[i]) ? GetZeroNode() : DifferentiateWithRespectToTime(b.value.cells[i]);
    if (!db) {
      PrintMessage("505", {"Dt", at.c_str()});
      return nullptr;
    }
    ExprNode* sum = nullptr;
    if (numeric) {
      sum = DropTermsIn(db, derivatives);
      if (sum) sum = IsZeroCell(sum) ? GetZeroNode() : Cleaned(sum, zeeHint);
    } else {
      sum = ThroughAutoRhs(db, acceleration);
      for (uint32_t j = 0; sum && j < a.cols; ++j) {
        const ExprNode* aij = GetMatrixElement(a, i, j);
        // A zero coefficient, or an unknown whose solution is zero, adds no term.
        if (IsZeroCell(aij) || IsZeroCell(solutions.value.cells[j])) continue;
        ExprNode* da = DifferentiateWithRespectToTime(aij);
        if (!da) {
          const std::string column = Position(j);
          PrintMessage("506", {"Dt", at.c_str(), column.c_str()});
          return nullptr;
        }
        if (IsZeroCell(da)) continue;
        ExprNode* product = ThroughAutoRhs(MultiplyExpressions(da, CopyCell(unknowns.value.cells[j])), acceleration);
        if (!product) return nullptr;
        sum = IsZeroCell(sum) ? MultiplyInfixExpressionByNumber(product, -1.0) : AddExpressions(sum, product, '-', false);
      }
      if (sum) sum = Cleaned(sum, zeeHint);
    }
    // Any failure in the row, whether a split, a product or a simplification, ends in message 503
    // for that row.
    if (!sum) {
      PrintMessage("503", {at.c_str()});
      return nullptr;
    }
    right->value.cells[i] = IsZeroCell(sum) ? GetZeroNode() : sum;
  }
  return right;
}

// Whether an equation's cells involve a quantity that varies in time other than the
// unknowns: only then do the solutions have derivatives that SolveDt would add (equations
// of constants give constant solutions).
bool VariesInTimeBesides(const Symbol& cells, const Symbol& unknowns) {
  for (uint64_t i = 0; i < CountMatrixCells(cells); ++i) {
    // Nodes whose kind letter is at or below kKindAssignedNumeric are skipped. A node whose Symbol
    // has a non-zero index in unknowns is one of the unknowns and is skipped too.
    for (const ExprNode* p = cells.value.cells[i]; p; p = p->next) {
      if (GetNodeKindLetter(p, false) <= kKindAssignedNumeric) continue;
      if (FindSymbolIndexInMatrix(*p->GetSymbol(), unknowns) != 0) continue;
      return true;
    }
  }
  return false;
}

// The advice after a Solve statement whose unknowns all have derivatives, most of them
// still without values: their derivatives are not solved.
void AdviseSolveDt(const Symbol& derivatives) {
  const Settings& settings = GetSettings();
  // Nothing is shown when automatic differentiation is on or none, or when at least half of the
  // derivatives already have values. For example, with 3 derivatives and 1 value, 2 < 3, so the
  // advice is printed.
  if (settings.autoDifferentiate == kOn || settings.autoDifferentiate == kNone) return;
  const uint64_t n = CountMatrixCells(derivatives);
  uint64_t withValues = 0;
  for (uint64_t j = 0; j < n; ++j) withValues += SymbolHasValue(*GetMatrixCellSymbol(derivatives, j)) ? 1 : 0;
  if (n == 0 || 2 * withValues >= n) return;
  const std::string first = UnknownName(derivatives, 0);
  PrintMessage("299", {"SolveDt", first.c_str()});
  // The first name goes into message 299 and the rest follow it comma-separated. The output then
  // pauses for two seconds.
  for (uint64_t j = 1; j < n; ++j) {
    const std::string name = ", " + UnknownName(derivatives, j);
    WrapText(name.c_str(), true);
  }
  WrapText("\n", true);
  SleepMilliseconds(2000);
  WrapText("\n", true);
}

// The numeric solutions in the units of their guesses: each becomes its unknown's Input
// value (SolveSetInput), or a note tells of the conversion.
void ReportNumericSolutions(const Symbol& solutions, const Symbol& unknowns, const SolveRequest& request,
                            const NumericStart& start) {
  const uint64_t n = CountMatrixCells(unknowns);
  std::vector<double> typed(n);
  for (uint64_t j = 0; j < n; ++j) {
    const ExprNode* cell = solutions.value.cells[j];
    // The solution divided by its unit factor gives the value in the units the guess was typed in.
    typed[j] = (IsZeroCell(cell) ? 0.0 : cell->Number()) / FactorAt(start.factors, j);
  }
  bool listed = false;
  // Each solution becomes its unknown's Input value silently; only the rows whose assignment
  // succeeded are listed.
  if (request.setInput) {
    WrapText(nullptr, false);
    WrapText(" \n", true);
    WrapText("INPUT has been assigned as follows:\n", true);
    for (uint64_t j = 0; j < n; ++j) {
      Symbol* unknown = GetMatrixCellSymbol(unknowns, j);
      if (AssignInputNumber(*unknown, typed[j], UnitsAt(start, j), InputAssignMode::kSilent)) {
        PrintInputAssignmentRow(unknown, nullptr, true);
      }
    }
    WrapText(" \n", true);
    listed = true;
  }
  // No conversion notes are printed when the solutions are assigned, or after the Input listing of
  // a statement.
  if (request.assign || (request.setInput && request.statement)) return;
  bool noted = false;
  for (uint64_t j = 0; j < n; ++j) {
    if (FactorAt(start.factors, j) == 1.0) continue;
    // One blank line leads the notes, unless the Input listing has just been written.
    if (!noted && !listed) WrapText("\n", true);
    noted = true;
    const std::string name = UnknownName(unknowns, j);
    const std::string old = GetScreenSyntaxWriter().FormatNumber(typed[j]);
    const ExprNode* cell = solutions.value.cells[j];
    NoteUnitConversion(name.c_str(), IsZeroCell(cell) ? 0.0 : cell->Number(), old.c_str(), UnitsAt(start, j));
  }
  if (noted) WrapText("\n", true);
}

Symbol* AssignSolutions(const Symbol& solutions, const Symbol& unknowns, bool numeric, const NumericStart& start) {
  for (uint64_t j = 0; j < CountMatrixCells(unknowns); ++j) {
    Symbol* unknown = GetMatrixCellSymbol(unknowns, j);
    const std::string name = GetSymbolName(*unknown);
    // A solution from a guess in other units carries its value in those units on its line.
    std::string note;
    // Only numeric solutions from guesses in other units carry a note.
    const double f = FactorAt(start.factors, j);
    if (numeric && f != 1.0) {
      const ExprNode* cell = solutions.value.cells[j];
      const std::string typed = GetScreenSyntaxWriter().FormatNumber((IsZeroCell(cell) ? 0.0 : cell->Number()) / f);
      note = FormatAlternativeValueText(name.c_str(), typed.c_str(), UnitsAt(start, j));
    }
    // The scope attaches the note to the writer while this assignment is printed.
    AssignmentCommentScope comment(GetScreenSyntaxWriter(), note.empty() ? nullptr : note.c_str());
    // A failed assignment returns null, and the unknowns assigned before it keep their new values.
    if (!AssignSymbolValue(*unknown, CopyCell(solutions.value.cells[j]), name.c_str())) return nullptr;
  }
  return CopyMatrix(unknowns);
}

// A null command is never the SetDt form.
bool IsSetDtCommand(const char* command) { return command && MatchKeyword(command, "SolveDtSetDt"); }

// SVD: the coefficients and right sides as numbers (the Input values of the names they
// hold), and the least-squares solution of least norm; notes say when the equations cannot
// all hold, or do not fix every unknown.
Symbol* SolveByLeastSquares(const Symbol& a, const Symbol& b, const char* command) {
  const uint32_t m = a.rows, n = a.cols;
  std::vector<double> coefficients(uint64_t{m} * n), right(m);
  {
    // The numbers are evaluated with degrees off, after message 710 when degrees were on; the
    // scoped value puts degrees back at the end of the block.
    Settings& settings = GetSettings();
    if (settings.degrees == kOn) PrintMessage("710");
    ScopedValue<const char*> degreesOff(settings.degrees, kOff);
    if (!EvaluateMatrixNumerically(a, nullptr, nullptr, nullptr, 0.0, coefficients.data(), true, true) ||
        !EvaluateMatrixNumerically(b, nullptr, nullptr, nullptr, 0.0, right.data(), true, true)) {
      PrintMessage("711");
      return nullptr;
    }
  }
  const LeastSquaresSolution solution = SolveMinimumNormLeastSquares(coefficients, m, n, right);
  if (!solution.finite) {
    PrintMessage("711");
    return nullptr;
  }
  // A rank below the number of unknowns means some unknowns are not fixed (message 355); the
  // minimum-norm solution is still returned.
  if (solution.rank < n) {
    const std::string rank = std::to_string(solution.rank), count = std::to_string(n);
    PrintMessage("355", {command, rank.c_str(), count.c_str()});
  }
  // A residual at the rounding level of the right side is no residual.
  if (solution.residualNorm > 1e-12 * solution.rightNorm) {
    const std::string norm = GetScreenSyntaxWriter().FormatNumber(solution.residualNorm);
    PrintMessage("689", {command, norm.c_str()});
  }
  Symbol* solutions = NewMatrix(n, 1);
  for (uint32_t j = 0; j < n; ++j) {
    // Exact zeros become the shared zero node.
    solutions->value.cells[j] = solution.x[j] == 0.0 ? GetZeroNode() : MakeNumberNode(solution.x[j]);
  }
  return solutions;
}

// Solves A x = b (symbolically, or numerically when residuals are given), then the
// derivative level A x' = b' - A' x when asked and every unknown has a derivative Symbol.
Symbol* SolveDtDriver(Symbol& a, Symbol& b, const Symbol& unknowns, const SolveRequest& request,
                      const Symbol* residuals, const NumericStart& start) {
  const bool numeric = residuals != nullptr;
  const uint32_t n = static_cast<uint32_t>(CountMatrixCells(unknowns));
  Symbol* derivatives = nullptr;
  bool everyHasDerivative = false;
  // Derivative Symbols are gathered only when the solutions are assigned or their derivatives are
  // asked for.
  if (request.assign || request.derivatives) {
    derivatives = NewMatrix(n, 1);
    everyHasDerivative = MakeDerivativeSymbolMatrix(*derivatives, unknowns);
  }
  const bool derivativeLevel = request.derivatives && everyHasDerivative;
  // Taken before solving, which may reorder the equations.
  const bool adviseDt = request.assign && !request.derivatives && request.dtName && everyHasDerivative &&
                        (VariesInTimeBesides(a, unknowns) || VariesInTimeBesides(b, unknowns) ||
                         (residuals && VariesInTimeBesides(*residuals, unknowns)));
  // Copies are kept because solving may rewrite a's and b's cells: OrderAndSolve writes into b's
  // right sides.
  Symbol* keptA = derivativeLevel ? CopyMatrix(a) : nullptr;
  Symbol* keptB = derivativeLevel ? CopyMatrix(b) : nullptr;

  Symbol* solutions = nullptr;
  if (numeric) {
    // The request's tolerance is used when it is positive; otherwise the RelError Input value.
    const double relative = request.relativeError > 0 ? request.relativeError : GetRelErrorInputValue();
    solutions = SolveNonlinearNumerically(a, *residuals, unknowns, *start.guesses, start.factors, start.units, true,
                                          request.method == kSolveRelError ? kAcceptWithinRelativeTolerance : 0,
                                          relative);
  } else if (request.method == kSolveSvd) {
    solutions = SolveByLeastSquares(a, b, request.command);
  } else {
    solutions = SolveLinearSystem(a, b, unknowns, request.method, request.zeeHint);
  }
  if (!solutions) return nullptr;
  // Every solution is simplified with the request's hint, and one that fails stops the call with
  // message 503 naming its position.
  for (uint64_t j = 0; j < n; ++j) {
    ExprNode*& cell = solutions->value.cells[j];
    if (IsZeroCell(cell)) {
      cell = GetZeroNode();
      continue;
    }
    cell = Cleaned(cell, request.zeeHint);
    if (!cell) {
      const std::string at = Position(j);
      PrintMessage("503", {at.c_str()});
      return nullptr;
    }
  }

  Symbol* derivativeRight = nullptr;
  const bool acceleration = derivativeLevel && AtAccelerationLevel(*derivatives);
  // At the acceleration level the derivative set is simplified with hint 'I'; otherwise with the
  // request's own hint.
  const char derivativeHint = acceleration ? 'I' : request.zeeHint;
  if (derivativeLevel) {
    derivativeRight =
        DerivativeRightSide(*keptA, *keptB, unknowns, *derivatives, *solutions, numeric, acceleration, derivativeHint);
    if (!derivativeRight) return nullptr;
  }
  if (adviseDt) AdviseSolveDt(*derivatives);
  if (numeric) ReportNumericSolutions(*solutions, unknowns, request, start);

  Symbol* result = solutions;
  if (request.assign) {
    Settings& settings = GetSettings();
    // Automatic differentiation is set to none while assigning when a derivative level follows or
    // the solution is numeric; otherwise the setting is left as it is. It is restored afterwards.
    ScopedValue<const char*> differentiate(settings.autoDifferentiate,
                                           derivativeLevel || numeric ? kNone : settings.autoDifferentiate);
    result = AssignSolutions(*solutions, unknowns, numeric, start);
    if (!result) return nullptr;
  }
  // Derivatives were asked for, but some unknown has none. The SetDt form defines them from the
  // primitives with automatic differentiation on; the other forms list the unknowns by whether
  // they have derivatives.
  if (request.derivatives && !everyHasDerivative) {
    if (IsSetDtCommand(request.command)) {
      Settings& settings = GetSettings();
      ScopedValue<const char*> differentiate(settings.autoDifferentiate, kOn);
      for (uint64_t j = 0; j < CountMatrixCells(*derivatives); ++j) {
        DefineDerivativeFromPrimitive(*GetMatrixCellSymbol(*derivatives, j), true);
      }
    } else {
      ListSymbolsByDerivative("SolveDtSetDt", unknowns);
    }
  }
  if (derivativeLevel) {
    // The derivative level is solved as a linear set with the derivatives as unknowns, always
    // assigned. SVD and RelError become method 0. Its request leaves derivatives unset, so the
    // recursion goes only one level deep, and a failure stops the run file.
    SolveRequest level;
    level.command = request.command;
    level.method = request.method == kSolveSvd || request.method == kSolveRelError ? 0 : request.method;
    level.zeeHint = derivativeHint;
    level.assign = true;
    if (!SolveDtDriver(*keptA, *derivativeRight, *derivatives, level, nullptr, NumericStart{})) {
      StopRunFile(false);
      return nullptr;
    }
  }
  return result;
}

// Symbolic first; equations not linear in the unknowns go to the numeric path from the
// unknowns' Input values when that was asked.
Symbol* SolveFromEquations(const Symbol& equations, const Symbol& unknowns, const SolveRequest& request,
                           const NumericStart* start) {
  // Given a numeric start, the equations skip the linear extraction entirely and go straight to
  // the numeric solver.
  if (start) {
    Symbol *a = nullptr, *b = nullptr, *residuals = nullptr;
    if (!MakeNumericCoefficients(equations, unknowns, request, &a, &b, &residuals)) {
      PrintMessage("711");
      return nullptr;
    }
    return SolveDtDriver(*a, *b, unknowns, request, residuals, *start);
  }
  Symbol* b = nullptr;
  bool nonlinear = false;
  const bool svd = request.method == kSolveSvd;
  // SVD reads every equation, allows unknowns that appear nowhere, and always wants the nonlinear
  // flag. Other methods want the flag only when solving symbolically first.
  Symbol* a = ExtractLinearCoefficientsKeepingValues(equations, unknowns, request.substitute, request.zeeHint, true, &b,
                                                     !svd, request.symbolicFirst || svd ? &nonlinear : nullptr, svd);
  if (a) return SolveDtDriver(*a, *b, unknowns, request, nullptr, NumericStart{});
  // A non-linear set cannot be solved by least squares: message 688.
  if (nonlinear && svd) {
    PrintMessage("688", {request.command});
    return nullptr;
  }
  // A set that is not linear goes to the numeric path, starting from the unknowns' Input values.
  if (nonlinear) return SolveNumerically(equations, unknowns, request, nullptr, nullptr, nullptr);
  // The least-squares path is numeric: the message that stopped it says why.
  if (!svd) PrintMessage("724");
  return nullptr;
}

}  // namespace

void ListSymbolsByDerivative(const char* command, const Symbol& list) {
  // Two passes over the same list: first the names that have a derivative Symbol, then, after
  // message 860, those that have none.
  PrintMessage("859", {command});
  const uint64_t n = CountMatrixCells(list);
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) PrintMessage("860");
    for (uint64_t j = 0; j < n; ++j) {
      const Symbol* s = GetMatrixCellSymbol(list, j);
      if (!s || (GetDerivativeSymbol(*s) != nullptr) != (pass == 0)) continue;
      const std::string name = "  " + GetSymbolName(*s) + "  ";
      WrapText(name.c_str(), true);
    }
  }
  WrapText("\n", true);
}

Symbol* SolveNumerically(const Symbol& equations, const Symbol& unknowns, const SolveRequest& request,
                         const Symbol* guesses, const Symbol* factors, const char* const* units) {
  NumericStart start{guesses, factors, units};
  // Guesses that are passed in are used as given; otherwise the Input values are read and brought
  // into the unit system, and their factors and units are kept for the report.
  if (!guesses) {
    // The unknowns' Input values are the starting guesses.
    const char** unitTexts = nullptr;
    Symbol* inputFactors = nullptr;
    Symbol* typed = GetInputValuesOfMatrix(unknowns, &unitTexts, &inputFactors, InputTextMode::kNoteDefault);
    if (!typed) return nullptr;
    start.guesses = ConvertedIntoUnitSystem(typed, inputFactors);
    start.factors = inputFactors;
    start.units = unitTexts;
  }
  return SolveFromEquations(equations, unknowns, request, &start);
}

Symbol* SolveEquations(const Symbol& equations, const Symbol& unknowns, const SolveRequest& request) {
  // SetInput always takes the numeric path, even for linear equations.
  if (request.setInput) return SolveNumerically(equations, unknowns, request, nullptr, nullptr, nullptr);
  return SolveFromEquations(equations, unknowns, request, nullptr);
}

namespace {

bool NamesSymbolQuietly(const char* text) {
  // Messages are silenced, so an unknown name is not reported while only being tested.
  const QuietMessagesScope quiet;
  return FindSymbol(text, false, false) != nullptr;
}

}  // namespace

Symbol* SolveSetInputCommand(const char* name, char* arguments, unsigned count, const SolveCommandFlags& flags) {
  // The arguments are NUL-separated items, and moving past one means stepping over its terminator.
  const char* item = arguments;
  unsigned left = count;
  SolveMethodOptions options;
  int method = 0;
  const bool quietMethod = flags.statement && flags.assign;
  // The method word may also come first, where GetInverse and GetDeterminant take theirs;
  // a Symbol of that name is the equations.
  const char* methodWord = item;  // the refused method is named as typed
  // A method word is looked for first only when there are at least two items and the first one
  // does not name a Symbol.
  if (left >= 2 && !NamesSymbolQuietly(item)) {
    method = ParseSolveMethodOption(name, &item, &left, true, &options);
  }
  const char* equationsText = item;
  item += std::strlen(item) + 1;
  --left;
  // Otherwise the method word may follow the equations, unless the tolerance was already refused.
  if (method == 0 && !options.relErrorRefused && left > 0) {
    methodWord = item;
    method = ParseSolveMethodOption(name, &item, &left, true, &options);
  }
  // The tolerance was refused with its reason; read as an unknown, its value would be
  // evaluated and refused a second time.
  if (options.relErrorRefused) {
    PrintMessage("181", {name});
    return nullptr;
  }
  // At least the equations and one unknown are required: message 187.
  if (count < 2 || left < 1) {
    PrintMessage("187", {name});
    return nullptr;
  }
  // strchr stops at the item's NUL, so only the first unknown item is searched for "=" to tell
  // whether guesses were given.
  const bool guesses = std::strchr(item, '=') != nullptr;
  // Guesses and SetInput allow only the default method or RelError.
  if ((guesses || flags.setInput) && method != 0 && method != kSolveRelError) {
    PrintMessage("180", {methodWord, name});
    return nullptr;
  }
  // The least-squares solution is a set of numbers: it has no derivatives to solve for.
  if (method == kSolveSvd && flags.derivatives) {
    PrintMessage("180", {methodWord, name});
    return nullptr;
  }
  // Only a method that is taken is said to be changed to its explicit form.
  if (!quietMethod) method = ReportExplicitMethod(name, methodWord, method);
  // Message 022 is printed when guesses are given together with assignment and derivatives.
  if (guesses && flags.assign && flags.derivatives) PrintMessage("022", {name, "SolveSetInputDt"});
  AssignmentListRequest request;
  request.kindWanted = 'M';
  request.duplicates = DuplicateNames::kRefused;
  request.wantValues = guesses;
  request.wantFactors = guesses;
  request.wantUnitsTexts = guesses;
  request.unitsAllowed = guesses;
  AssignmentLists lists;
  Symbol* unknowns = ParseAssignmentList(name, const_cast<char*>(item), left, request, &lists);
  if (!unknowns) {
    PrintMessage("181", {name});
    return nullptr;
  }
  bool colonEqual = false;
  // The equations are parsed with the unknowns already known; colonEqual reports whether ":=" was
  // used.
  Symbol* equations = ParseEquationsKeepingUnknowns(name, equationsText, &colonEqual, unknowns);
  if (!equations) {
    PrintMessage("181", {name});
    return nullptr;
  }
  Settings& settings = GetSettings();
  // A ":=" turns automatic overwrite on for the rest of the command; the setting is restored when
  // the call returns.
  ScopedValue<const char*> overwrite(settings.autoOverwrite, colonEqual ? kOn : settings.autoOverwrite);
  const uint32_t unknownCount = static_cast<uint32_t>(CountMatrixCells(*unknowns));
  // Mode 2 lets SVD go on with a count mismatch after a warning; every other method is refused on
  // a mismatch.
  if (!CheckEquationCount(*equations, name, unknowns, flags.assign, unknownCount, method == kSolveSvd ? 2 : 1)) {
    PrintMessage("181", {name});
    return nullptr;
  }
  SolveRequest solve;
  solve.command = name;
  solve.method = method;
  solve.assign = flags.assign;
  solve.derivatives = flags.derivatives;
  solve.dtName = flags.dtName;
  solve.setInput = flags.setInput;
  solve.statement = flags.statement;
  // The symbolic path is tried first only for the default method and RelError.
  solve.symbolicFirst = method == 0 || method == kSolveRelError;
  if (options.hasRelError) solve.relativeError = options.relError;
  if (guesses) return SolveNumerically(*equations, *unknowns, solve, lists.values, lists.factors, lists.unitsTexts);
  return SolveEquations(*equations, *unknowns, solve);
}

Symbol* FindZeroMatrix() { return FindMatrixByName("ZERO"); }

// Falls back to "Zero" when no matrix named ZERO is found, or when it has no name.
const char* GetZeroMatrixName() {
  const Symbol* zero = FindZeroMatrix();
  return zero && zero->name ? zero->name : "Zero";
}
