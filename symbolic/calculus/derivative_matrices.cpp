// Matrices of derivatives: with respect to the generalized coordinates, their rates, and the
// partial velocities with respect to the generalized speeds; the simplified partial
// derivative and the coefficient forms built on it.
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/assignment_list.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_coefficients.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// The cells of a list: a matrix reference's cells, or the list itself as one cell.
struct Cells {
  // Cells are in row-major order; rows and cols stay 1 for a list that is not a matrix.
  std::vector<const ExprNode*> cells;
  uint32_t rows = 1;
  uint32_t cols = 1;
};

// A single-node matrix reference gives its cell pointers, not copies. Anything else, null
// included, becomes a single cell.
Cells CellsOf(const ExprNode* list) {
  Cells out;
  const Symbol* m = list && !list->next ? GetMatrixSymbolOfNode(list) : nullptr;
  if (!m) {
    out.cells.push_back(list);
    return out;
  }
  out.rows = m->rows;
  out.cols = m->cols;
  for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) out.cells.push_back(m->value.cells[i]);
  return out;
}

// 'I' under SetAutoZee ON, else no hint.
char ZeeHintFromSetting() { return GetSettings().autoZee == kOn ? 'I' : 0; }

}  // namespace

// The result has one row per source cell and one column per Symbol; cell (r, j) is source cell r
// differentiated by Symbol j. With check, symbols must be a nonempty matrix, else null with no
// message. byFrame goes through ComputeDerivative in frame, taken as partial when frame is null.
// Otherwise Differentiate takes partial from constrainedFree.
ExprNode* DifferentiateByList(const ExprNode* list, const Symbol& symbols, bool check, bool byFrame,
                              FrameObject* frame, bool negate, bool zeeFlag, bool constrainedFree) {
  if (check && (symbols.kind != kKindMatrix || IsEmptyList(symbols))) return nullptr;
  const Cells source = CellsOf(list);
  const uint64_t n = CountMatrixCells(symbols);
  Symbol* result = NewMatrix(static_cast<uint32_t>(source.cells.size()), static_cast<uint32_t>(n));
  for (size_t r = 0; r < source.cells.size(); ++r) {
    for (uint64_t j = 0; j < n; ++j) {
      const Symbol* s = GetMatrixCellSymbol(symbols, j);
      // Used by messages 424 and 425; "?" when the cell holds no Symbol.
      const std::string name = s ? GetSymbolName(*s) : std::string("?");
      const uint64_t mark = GetNodeArenaMark();
      ExprNode* d = nullptr;
      // A missing Symbol or a null source cell leaves d null and so gives 424.
      if (s && source.cells[r]) {
        d = byFrame ? ComputeDerivative(source.cells[r], s, frame, 0, frame == nullptr, false)
                    : Differentiate(source.cells[r], s, nullptr, 0, constrainedFree, true);
      }
      if (!d) {
        PrintMessage("424", {name.c_str()});
        return nullptr;
      }
      // negate multiplies each nonzero result by -1.
      if (negate && !IsZeroSentinel(d)) d = MultiplyInfixExpressionByNumber(d, -1.0);
      if (!IsZeroSentinel(d)) {
        // Frame results are collected by unit vectors. The others go through AutoZee or
        // simplification, with the setting's hint only when zeeFlag is set.
        d = byFrame ? CollectVectorByUnitVectors(d, nullptr) : AutoZeeOrSimplify(d, zeeFlag ? ZeeHintFromSetting() : 0);
        if (!d) {
          PrintMessage("425", {name.c_str()});
          return nullptr;
        }
      }
      // Row-major position: with 3 Symbols, source cell 1 by Symbol 2 (both 0-based) goes to index
      // 5.
      SetMatrixCell(*result, r * n + j, CompactExpression(d, mark));
    }
  }
  return NewMatrixReferenceNode(result);
}

ExprNode* DifferentiateByGeneralizedCoordinates(const ExprNode* list, FrameObject* frame, bool negate,
                                                bool constrainedFree) {
  // A frame given selects the frame path. AutoZee is allowed, and an empty coordinate list fails
  // the check.
  return DifferentiateByList(list, GetDynamicSystem().coordinates, true, frame != nullptr, frame, negate, true,
                             constrainedFree);
}

// Builds a column of the coordinates' derivative Symbols. Empty coordinates, or a failure to make
// that column, give null. Passing a null frame makes the frame path a partial derivative.
ExprNode* DifferentiateByCoordinateRates(const ExprNode* list, bool byFrame, bool constrainedFree) {
  const Symbol& coordinates = GetDynamicSystem().coordinates;
  if (IsEmptyList(coordinates)) return nullptr;
  Symbol* rates = NewMatrix(static_cast<uint32_t>(CountMatrixCells(coordinates)), 1);
  if (!MakeDerivativeSymbolMatrix(*rates, coordinates)) return nullptr;
  return DifferentiateByList(list, *rates, true, byFrame, nullptr, false, true, constrainedFree);
}

ExprNode* GetPartialVelocityMatrix(const ExprNode* list, const char* name, const char* speedsText) {
  std::vector<Symbol*> speeds;
  // Given text is parsed as a list of names, each of which must be a generalized speed (else 180).
  // With null or empty text, every listed speed is taken and empty cells are skipped.
  if (speedsText && *speedsText) {
    std::string text(speedsText);
    unsigned count = 0;
    if (!SplitArguments(text.data(), &count, '\0', true, false) || count == 0) {
      PrintMessage("181", {name});
      return nullptr;
    }
    AssignmentListRequest request;
    Symbol* names = ParseAssignmentList(name, text.data(), count, request, nullptr);
    if (!names) {
      PrintMessage("181", {name});
      return nullptr;
    }
    for (uint64_t i = 0; i < CountMatrixCells(*names); ++i) {
      Symbol* s = GetMatrixCellSymbol(*names, i);
      if (!s || !IsGeneralizedSpeedKind(s->kind)) {
        const std::string shown = s ? GetSymbolName(*s) : std::string();
        PrintMessage("180", {shown.c_str(), name});
        return nullptr;
      }
      speeds.push_back(s);
    }
  } else {
    const Symbol* all = GetGeneralizedSpeedsOrDerivatives(true);
    for (uint64_t i = 0; all && i < CountMatrixCells(*all); ++i) {
      if (Symbol* s = GetMatrixCellSymbol(*all, i)) speeds.push_back(s);
    }
  }
  const Cells source = CellsOf(list);
  // A 1x1 matrix reference also counts as a matrix here.
  const bool isMatrix = source.cells.size() > 1 || (list && !list->next && GetMatrixSymbolOfNode(list));
  // A two-dimensional matrix gives 427. A row or column with more than one speed gives 426, since
  // its result keeps the source's shape.
  if (isMatrix && source.rows > 1 && source.cols > 1) {
    PrintMessage("427", {name});
    return nullptr;
  }
  if (isMatrix && source.cells.size() > 1 && speeds.size() != 1) {
    PrintMessage("426", {name});
    return nullptr;
  }
  // A scalar, vector or 1x1 list gives a row over the speeds; a row or column matrix keeps
  // its shape, one speed's partials along its free dimension.
  const uint32_t rows = source.cells.size() > 1 ? source.rows : 1;
  // Three speeds and a scalar give 1x3; a 1x4 row with one speed gives 1x4.
  const uint32_t cols = source.cells.size() > 1 ? source.cols : static_cast<uint32_t>(speeds.size());
  Symbol* result = NewMatrix(rows, cols);
  // Advances through the result in row-major order, cell by cell and then speed by speed.
  uint64_t at = 0;
  for (const ExprNode* cell : source.cells) {
    for (Symbol* u : speeds) {
      const uint64_t mark = GetNodeArenaMark();
      // A partial derivative that keeps the zero's order; a null cell fails with no message.
      ExprNode* d = cell ? Differentiate(cell, u, nullptr, 0, true, true) : nullptr;
      if (!d) return nullptr;
      if (!IsZeroSentinel(d)) d = SimplifyByKind(d, GetExpressionKind(d));
      if (!d) return nullptr;
      SetMatrixCell(*result, at++, CompactExpression(d, mark));
    }
  }
  return NewMatrixReferenceNode(result);
}

ExprNode* GetSimplifiedPartialDerivative(const ExprNode* list, const Symbol& symbol) {
  const char hint = GetSettings().autoZee == kOn ? 'I' : 0;
  // Taken as a non-partial derivative, with the AutoZee hint when the setting is ON.
  ExprNode* d = Differentiate(list, &symbol, nullptr, hint, false, true);
  if (!d) return nullptr;
  if (!IsZeroSentinel(d)) d = SimplifyDeep(d);
  // If the symbol or something depending on it is still present after simplification, message 002
  // is printed, but the derivative is still returned.
  if (d && !IsZeroSentinel(d) && FindSymbolOrDependentInRange(d, nullptr, &symbol, false)) {
    const std::string name = GetSymbolName(symbol);
    PrintMessage("002", {name.c_str()});
  }
  return d;
}

ExprNode* GetCoefficientForm(const ExprNode* list, const Symbol& symbol, bool linearOnly, const char* name,
                             const Symbol* forbidden) {
  ExprNode* c = linearOnly ? GetCoefficientOfSymbol(list, &symbol) : GetSimplifiedPartialDerivative(list, symbol);
  if (!c) {
    // With a null name, a failure prints nothing.
    if (name) {
      const std::string shown = GetSymbolName(symbol);
      PrintMessage("200", {shown.c_str(), name});
    }
    return nullptr;
  }
  // forbidden is a matrix of Symbols, none of which may appear in a nonzero coefficient. The first
  // one found gives 025 and null.
  if (forbidden && !IsZeroSentinel(c)) {
    for (uint64_t i = 0; i < CountMatrixCells(*forbidden); ++i) {
      const Symbol* f = GetMatrixCellSymbol(*forbidden, i);
      if (f && FindSymbolOrDependentInRange(c, nullptr, f, false)) {
        const std::string a = GetSymbolName(symbol);
        const std::string b = GetSymbolName(*f);
        PrintMessage("025", {a.c_str(), b.c_str()});
        return nullptr;
      }
    }
  }
  return c;
}
