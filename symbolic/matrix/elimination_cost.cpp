/*
 * Predicts and limits the memory that eliminating a symbolic matrix makes. EliminationSizes models
 * each element as a node count or a number: Eliminate runs one pivot and Substitute the back
 * substitution (or the product of the pivots), and both add the nodes they form to Made().
 * EliminationWatch keeps a copy of those sizes taken before each watched pivot. After each of the
 * first two pivots it compares the copy's predicted growth with the matrix as it now is, and
 * forecasts the rest with that ratio. Allows() is checked between steps and compares the memory
 * held with three quarters of the ceiling.
 */
#include "symbolic/matrix/elimination_cost.h"

#include <algorithm>
#include <string>
#include <utility>

#include "interpreter/memory/memory_ceiling.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr_node.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

// Elements are counted up to this many nodes: beyond it the forecast has long decided.
constexpr uint64_t kCountedNodes = uint64_t{1} << 24;

// The growth of the first pivots decides the forecast of the rest.
constexpr uint32_t kForecastPivots = 2;

// The watch stops an elimination once the memory held passes this share of the ceiling: the
// steps between two looks are small beside the rest.
constexpr uint64_t kStopShareDivisor = 4;  // stop at three quarters

}  // namespace

// A zero cell counts 0 nodes and a number 1; any other cell is counted up to kCountedNodes. With
// no b, q_ is 0, so the model has no right sides and stands for a determinant.
EliminationSizes::EliminationSizes(const Symbol& m, const Symbol* b)
    : rows_(m.rows), cols_(m.cols), q_(b ? b->cols : 0), determinant_(b == nullptr) {
  a_.resize(uint64_t{rows_} * cols_);
  r_.resize(uint64_t{rows_} * q_);
  auto sizeOf = [](const ExprNode* cell) -> Size {
    if (IsZeroCell(cell)) return {0, true};
    if (IsNumberExpression(cell)) return {1, true};
    return {static_cast<double>(CountNodes(cell, nullptr, kCountedNodes)), false};
  };
  for (uint32_t i = 0; i < rows_; ++i) {
    for (uint32_t j = 0; j < cols_; ++j) At(i, j) = sizeOf(GetMatrixElement(m, i, j));
    for (uint32_t k = 0; k < q_; ++k) Right(i, k) = sizeOf(GetMatrixElement(*b, i, k));
  }
}

// Numbers only combine into one number. Otherwise the nodes are the parts' sum plus extra, scaled,
// and at least 1. For example, parts of 5 and 3 nodes with extra 4 and shrink 0.5 give (8+4)*0.5 =
// 6.
EliminationSizes::Size EliminationSizes::Combined(std::initializer_list<Size> parts, double extra,
                                                  double shrink) const {
  Size out{0, true};
  for (const Size& p : parts) {
    out.nodes += p.nodes;
    out.number = out.number && p.number;
  }
  if (out.number) return {1, true};
  out.nodes = std::max(1.0, (out.nodes + extra) * shrink);
  return out;
}

void EliminationSizes::Eliminate(uint32_t i, double shrink) {
  if (i >= rows_ || i >= cols_) return;
  // A zero pivot is swapped with the first nonzero row below it, together with its right sides.
  if (At(i, i).nodes == 0) {
    uint32_t p = i + 1;
    while (p < rows_ && At(p, i).nodes == 0) ++p;
    if (p == rows_) return;  // singular: the elimination stops here
    for (uint32_t k = 0; k < cols_; ++k) std::swap(At(i, k), At(p, k));
    for (uint32_t k = 0; k < q_; ++k) std::swap(Right(i, k), Right(p, k));
  }
  const Size pivot = At(i, i);
  for (uint32_t j = i + 1; j < rows_; ++j) {
    if (At(j, i).nodes == 0) continue;
    const Size f = Combined({At(j, i), pivot}, 4, shrink);  // ( a ) * ( p ) ^ -1
    made_ += f.nodes;
    // Size{} is 0 nodes and a number, so the zeroed entry below the pivot is skipped from then on.
    At(j, i) = {};
    for (uint32_t k = i + 1; k < cols_; ++k) {
      if (At(i, k).nodes == 0) continue;
      At(j, k) = Combined({At(j, k), f, At(i, k)}, 3, shrink);
      made_ += At(j, k).nodes;
    }
    for (uint32_t k = 0; k < q_; ++k) {
      if (Right(i, k).nodes == 0) continue;
      Right(j, k) = Combined({Right(j, k), f, Right(i, k)}, 3, shrink);
      made_ += Right(j, k).nodes;
    }
  }
}

void EliminationSizes::Substitute(bool implicit, double shrink) {
  if (determinant_) {
    // Each pivot adds its nodes plus one for the product.
    for (uint32_t i = 0; i < rows_ && i < cols_; ++i) made_ += At(i, i).nodes + 1;
    return;
  }
  for (uint32_t k = 0; k < q_; ++k) {
    for (uint32_t row = rows_; row-- > 0;) {
      Size sum = Right(row, k);
      for (uint32_t col = row + 1; col < rows_ && col < cols_; ++col) {
        const Size x = Right(col, k);
        if (At(row, col).nodes == 0 || x.nodes == 0) continue;
        // In the implicit form, a later solution of more than 3 nodes is counted as one name.
        const Size known = implicit && x.nodes > 3 ? Size{1, false} : x;
        sum = Combined({sum, At(row, col), known}, 3, shrink);
      }
      // A row within the columns is divided by its diagonal element.
      Right(row, k) = row < cols_ ? Combined({sum, At(row, row)}, 4, shrink) : sum;
      made_ += Right(row, k).nodes;
    }
  }
}

double EliminationSizes::BelowAndRight(uint32_t i) const {
  double total = 0;
  for (uint32_t j = i + 1; j < rows_; ++j) {
    for (uint32_t k = i + 1; k < cols_; ++k) total += At(j, k).nodes;
    for (uint32_t k = 0; k < q_; ++k) total += Right(j, k).nodes;
  }
  return total;
}

double ForecastEliminationNodes(const Symbol& m, const Symbol* b, bool implicit) {
  EliminationSizes sizes(m, b);
  for (uint32_t i = 0; i < m.rows; ++i) sizes.Eliminate(i, 1.0);
  sizes.Substitute(implicit, 1.0);
  return sizes.Made();
}

EliminationWatch::EliminationWatch(uint32_t order) : order_(order) {
  active_ = GetSettings().autoZee != kOn && GetMemoryCeiling().limit != kNoMemoryCeiling;
}

EliminationWatch::EliminationWatch(const Symbol& m, const Symbol* b, bool implicit) : EliminationWatch(m.rows) {
  implicit_ = implicit;
  // A forecast needs autoZee exactly kOff and more than kForecastPivots rows.
  forecast_ = active_ && GetSettings().autoZee == kOff && m.rows > kForecastPivots;
  if (forecast_) before_.emplace(m, b);
}

bool EliminationWatch::AfterPivot(const Symbol& m, const Symbol* b, uint32_t pivot) {
  if (!forecast_ || pivot >= kForecastPivots) return true;
  // What the sizes' own growth would have made of this pivot, against what the
  // simplification made of it.
  EliminationSizes predicted = *before_;
  predicted.Eliminate(pivot, 1.0);
  EliminationSizes now(m, b);
  const double expected = predicted.BelowAndRight(pivot), found = now.BelowAndRight(pivot);
  // Expected 400 nodes against 100 found gives a shrink of 0.25; it is capped at 1, so the
  // forecast never grows past the unmerged model.
  const double shrink = expected > 0 ? std::min(1.0, found / expected) : 1.0;
  // The measured sizes become the base for the next watched pivot.
  before_ = now;
  EliminationSizes rest = now;
  for (uint32_t i = pivot + 1; i < m.rows; ++i) rest.Eliminate(i, shrink);
  rest.Substitute(implicit_, shrink);
  const double bytes = rest.Made() * sizeof(ExprNode);
  const MemoryCeiling& ceiling = GetMemoryCeiling();
  const double left = ceiling.held < ceiling.limit ? static_cast<double>(ceiling.limit - ceiling.held) : 0.0;
  if (bytes <= left) return true;
  const std::string order = std::to_string(order_);
  // Past 1e19 the value no longer fits uint64_t, so it is shown as text.
  const std::string forecast = bytes < 1e19 ? std::to_string(static_cast<uint64_t>(bytes)) : "1E+19";
  const std::string shown = std::to_string(static_cast<uint64_t>(left));
  PrintMessage("378", {order.c_str(), forecast.c_str(), shown.c_str()});
  // Once it has refused, every later AfterPivot and Allows call returns true.
  forecast_ = active_ = false;
  return false;
}

bool EliminationWatch::Allows() {
  if (!active_) return true;
  const MemoryCeiling& ceiling = GetMemoryCeiling();
  // With a limit of 400, any memory held above 300 stops the elimination.
  if (ceiling.held <= ceiling.limit - ceiling.limit / kStopShareDivisor) return true;
  const std::string order = std::to_string(order_);
  const std::string held = std::to_string(ceiling.held), limit = std::to_string(ceiling.limit);
  PrintMessage("379", {order.c_str(), held.c_str(), limit.c_str()});
  active_ = false;
  return false;
}
