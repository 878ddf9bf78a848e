#pragma once
// The cost of eliminating a matrix of symbolic elements, foreseen and watched. Without
// intermediate variables (SetAutoZee OFF) every update a(j,k) - a(j,i)/a(i,i)*a(i,k) holds
// a copy of the four elements it is made of, so the elements grow about fourfold at every
// pivot, and each explicit solution holds a copy of every solution after it: an 8 x 8 block
// of kinematic coefficients fills the memory of the machine. Such an elimination is stopped
// after its first pivots, once their growth shows that the rest would pass the memory left
// under the session's ceiling; and one that grows past the forecast is stopped before it
// reaches the ceiling, so that the session goes on.
#include <cstdint>
#include <optional>
#include <vector>

#include "interpreter/symbols/symbol.h"

// The sizes of the elements of an elimination as the forecast follows them: the nodes of
// each, and whether it is a number (numbers combine into one number). Every element formed
// is taken to be the parts it is made of times the shrink of the simplification (1: nothing
// merges; below 1 for elements whose terms merge, such as multiples of one name).
class EliminationSizes {
 public:
  // From the elements of m and of the right sides b (or none: the determinant).
  EliminationSizes(const Symbol& m, const Symbol* b);
  // Pivot i eliminated (the nodes of the elements it forms are added to Made()).
  void Eliminate(uint32_t i, double shrink);
  // The back substitution (the implicit form names a solution longer than a number times a
  // name), or for the determinant the product of the pivots.
  void Substitute(bool implicit, double shrink);
  double Made() const { return made_; }
  // The nodes of the elements below and right of pivot i, and of the right sides below it.
  double BelowAndRight(uint32_t i) const;

 private:
  struct Size {
    double nodes = 0;
    bool number = true;
  };
  Size Combined(std::initializer_list<Size> parts, double extra, double shrink) const;
  Size& At(uint32_t i, uint32_t j) { return a_[uint64_t{i} * cols_ + j]; }
  Size& Right(uint32_t i, uint32_t k) { return r_[uint64_t{i} * q_ + k]; }
  const Size& At(uint32_t i, uint32_t j) const { return a_[uint64_t{i} * cols_ + j]; }
  const Size& Right(uint32_t i, uint32_t k) const { return r_[uint64_t{i} * q_ + k]; }

  uint32_t rows_ = 0, cols_ = 0, q_ = 0;
  bool determinant_ = false;
  std::vector<Size> a_, r_;
  double made_ = 0;
};

// The nodes the whole elimination of m with the right sides b (or none) would make when
// nothing merges.
double ForecastEliminationNodes(const Symbol& m, const Symbol* b, bool implicit);

// The watch over one elimination. Under SetAutoZee OFF, after each of its first pivots
// (AfterPivot), the growth the simplification left is measured against the sizes' own, and
// the rest of the elimination forecast with it: when that would pass the memory left under
// the ceiling, message 378 and false. Allows() is asked between the steps: once the memory
// held comes near the ceiling, message 379 and false. Under SetAutoZee ON (elements kept
// short) and without a ceiling it never refuses.
class EliminationWatch {
 public:
  EliminationWatch(const Symbol& m, const Symbol* b, bool implicit);
  // Only the watch, for work whose size is bounded otherwise (an expansion by cofactors).
  explicit EliminationWatch(uint32_t order);
  bool AfterPivot(const Symbol& m, const Symbol* b, uint32_t pivot);
  bool Allows();

 private:
  uint32_t order_ = 0;
  bool active_ = false;
  bool forecast_ = false;
  bool implicit_ = false;
  std::optional<EliminationSizes> before_;  // the sizes before the pivot being watched
};
