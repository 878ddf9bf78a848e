/*
 * Integrates n integrands at once over [a, b] by globally adaptive Gauss-Kronrod quadrature.
 * Quadrature keeps each piece's integrals and error estimates in a flat slot array, running totals
 * and error sums over the live pieces, and a max-heap of pieces keyed by their worst
 * estimate-to-tolerance ratio. Run samples both bounds, cuts the interval evenly, then repeatedly
 * pops the worst piece, takes its slot out of the sums, frees the slot and adds its two halves,
 * until Met finds every component's error sum within its tolerance. A failed or stopped sample
 * ends the run with outcome_ already filled in by Sample.
 */
#include "symbolic/numeric/adaptive_quadrature.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

const double KronrodRule::kNodes[8] = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851, 0.864864423359769072789712788640926,
    0.741531185599394439863864773280788, 0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};
const double KronrodRule::kKronrodWeights[8] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204, 0.104790010322250183839876322541518,
    0.140653259715525918745189590510238, 0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
const double KronrodRule::kGaussWeights[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                                              0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

namespace {

// A piece narrower than this share of the interval is not halved again (the share the
// integrator of the equations of motion allows for its smallest step).
constexpr double kSmallestPieceShare = 5e-9;
// The estimate may not shrink further than the rounding in the rule's own sum.
constexpr double kRoundingFloor = 50.0 * std::numeric_limits<double>::epsilon();
// Caps the number of slots at 65536; reaching the cap is reported as kPieceTooSmall, the same as a
// piece that is too narrow.
constexpr size_t kMostPieces = size_t{1} << 16;

// One live piece on the heap; its numbers stay in slots_ at slot until it is split.
struct Piece {
  double a = 0.0;
  double b = 0.0;
  double priority = 0.0;  // the largest error estimate against its component's tolerance
  size_t slot = 0;        // where its integrals and estimates are kept
};

// Less-than on priority makes std::priority_queue a max-heap, so top() is the piece whose estimate
// takes the largest share of its tolerance.
struct ByPriority {
  bool operator()(const Piece& x, const Piece& y) const { return x.priority < y.priority; }
};

class Quadrature {
 public:
  Quadrature(const QuadratureIntegrand& values, uint32_t n, double absoluteTolerance, double relativeTolerance,
             const std::function<bool()>& stopRequested)
      : values_(values),
        n_(n),
        absoluteTolerance_(absoluteTolerance),
        relativeTolerance_(relativeTolerance),
        stopRequested_(stopRequested),
        f_(n),
        gauss_(n),
        kronrod_(n),
        absolute_(n),
        total_(n, 0.0),
        error_(n, 0.0) {}

  QuadratureOutcome Run(double a, double b, uint32_t initialPieces, std::vector<double>& integrals) {
    // The bounds are sampled only to check that the integrand has numbers there: the rule never
    // evaluates at a piece's ends, since its largest node is below 1.
    if (!Sample(a) || !Sample(b)) return outcome_;
    // Zero initial pieces is treated as one.
    const uint32_t cut = std::max<uint32_t>(initialPieces, 1);
    const double width = (b - a) / cut;
    // A width floor. For example, an interval of length 2 allows no piece narrower than 1e-8.
    smallest_ = std::fabs(b - a) * kSmallestPieceShare;
    for (uint32_t i = 0; i < cut; ++i) {
      const double left = a + width * i;
      // The last piece ends exactly at b, so rounding in a + width * cut leaves no gap or
      // overshoot.
      const double right = i + 1 == cut ? b : a + width * (i + 1);
      if (!Add(left, right)) return outcome_;
    }
    for (;;) {
      if (Met()) break;
      // Copied because pop() below destroys the top element.
      Piece worst = pieces_.top();
      const double middle = 0.5 * (worst.a + worst.b);
      // A piece is not split when it is below the width floor, when its midpoint rounds onto one
      // of its ends (no representable point lies between them), or when the slot cap is reached.
      // The failure point is that midpoint, and the worst component is judged from this piece's
      // own estimates.
      if (std::fabs(worst.b - worst.a) < smallest_ || middle == worst.a || middle == worst.b ||
          used_.size() >= kMostPieces) {
        outcome_.result = QuadratureResult::kPieceTooSmall;
        outcome_.failurePoint = middle;
        outcome_.worstComponent = WorstComponent(worst.slot);
        return outcome_;
      }
      pieces_.pop();
      // The piece leaves the sums before its halves enter them. Its slot is freed first, so the
      // first half reuses it.
      Remove(worst.slot);
      free_.push_back(worst.slot);
      // Each half costs 15 evaluations.
      if (!Add(worst.a, middle) || !Add(middle, worst.b)) return outcome_;
    }
    // The running sums gathered rounding from pieces since replaced: add the pieces afresh.
    std::fill(integrals.begin(), integrals.end(), 0.0);
    for (size_t s = 0; s < used_.size(); ++s) {
      if (!used_[s]) continue;
      for (uint32_t i = 0; i < n_; ++i) integrals[i] += Integral(s, i);
    }
    return outcome_;
  }

 private:
  // Checks for a stop request before every evaluation, counts the evaluation, and rejects a false
  // return or any non-finite component. On failure it records the reason and x in outcome_.
  bool Sample(double x) {
    if (stopRequested_ && stopRequested_()) {
      outcome_.result = QuadratureResult::kStopped;
      outcome_.failurePoint = x;
      return false;
    }
    ++outcome_.evaluations;
    bool ok = values_(x, f_.data());
    for (uint32_t i = 0; ok && i < n_; ++i) ok = std::isfinite(f_[i]);
    if (!ok) {
      outcome_.result = QuadratureResult::kIntegrandFailed;
      outcome_.failurePoint = x;
    }
    return ok;
  }

  // The larger of the absolute tolerance and the relative tolerance times the current running
  // total, so it moves as pieces are replaced. For example, absolute 1e-10, relative 1e-6 and
  // total 3 give 3e-6.
  double Tolerance(uint32_t i) const {
    return std::fmax(absoluteTolerance_, relativeTolerance_ * std::fabs(total_[i]));
  }

  // The rule on [a, b]: its integrals and error estimates go into a slot and the totals.
  bool Add(double a, double b) {
    const double centre = 0.5 * (a + b);
    // Maps the nodes on [-1, 1] onto [a, b]. half is negative when b is below a, which makes every
    // integral come out with the backward sign.
    const double half = 0.5 * (b - a);
    std::fill(gauss_.begin(), gauss_.end(), 0.0);
    std::fill(kronrod_.begin(), kronrod_.end(), 0.0);
    std::fill(absolute_.begin(), absolute_.end(), 0.0);
    // k runs from the outermost node inward. Each non-zero node is used on both sides of the
    // centre and the last node (0) once, giving 15 samples. Odd k are the Gauss nodes with Gauss
    // weight k / 2: k = 1 uses kGaussWeights[0] and k = 7, the centre, uses kGaussWeights[3].
    for (int k = 0; k < 8; ++k) {
      const int signs = k == 7 ? 1 : 2;
      for (int side = 0; side < signs; ++side) {
        const double x = side == 0 ? centre - half * KronrodRule::kNodes[k] : centre + half * KronrodRule::kNodes[k];
        if (!Sample(x)) return false;
        for (uint32_t i = 0; i < n_; ++i) {
          kronrod_[i] += KronrodRule::kKronrodWeights[k] * f_[i];
          absolute_[i] += KronrodRule::kKronrodWeights[k] * std::fabs(f_[i]);
          if (k % 2 == 1) gauss_[i] += KronrodRule::kGaussWeights[k / 2] * f_[i];
        }
      }
    }
    size_t slot = 0;
    // Freed slots are reused before the block grows, so slots_ grows only when more pieces are
    // live than ever before.
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = used_.size();
      used_.push_back(false);
      // A slot's block holds its integrals, then their estimates.
      slots_.resize(slots_.size() + 2 * static_cast<size_t>(n_));
    }
    used_[slot] = true;
    double priority = 0.0;
    for (uint32_t i = 0; i < n_; ++i) {
      const double integral = half * kronrod_[i];
      // The gap between the 15-point and 7-point results, scaled to the piece.
      double estimate = std::fabs(half * (kronrod_[i] - gauss_[i]));
      // An estimate at the rounding level of the weighted |f| sum counts as zero, so the rule's
      // own rounding does not keep the piece at the top of the heap.
      if (estimate <= kRoundingFloor * std::fabs(half) * absolute_[i]) estimate = 0.0;
      Integral(slot, i) = integral;
      Estimate(slot, i) = estimate;
      total_[i] += integral;
      error_[i] += estimate;
      // The priority uses the tolerance as it stands once this piece's integral has entered the
      // total; it is not recomputed later.
      priority = std::fmax(priority, estimate / Tolerance(i));
    }
    pieces_.push({a, b, priority, slot});
    return true;
  }

  // Clamps error_ at zero because subtracting a stored estimate can leave a tiny negative from
  // rounding.
  void Remove(size_t slot) {
    used_[slot] = false;
    for (uint32_t i = 0; i < n_; ++i) {
      total_[i] -= Integral(slot, i);
      error_[i] -= Estimate(slot, i);
      if (error_[i] < 0.0) error_[i] = 0.0;
    }
  }

  bool Met() {
    // The running error sums are refreshed now and then so that cancellation cannot leave
    // them looking met.
    if (++checks_ % 64 == 0) {
      std::fill(error_.begin(), error_.end(), 0.0);
      for (size_t s = 0; s < used_.size(); ++s) {
        if (!used_[s]) continue;
        for (uint32_t i = 0; i < n_; ++i) error_[i] += Estimate(s, i);
      }
    }
    for (uint32_t i = 0; i < n_; ++i) {
      if (error_[i] > Tolerance(i)) return false;
    }
    return true;
  }

  // The component whose estimate on this piece is the largest share of its tolerance. Ties keep
  // the lowest index; the start of -1 picks component 0 when every share is zero.
  uint32_t WorstComponent(size_t slot) {
    uint32_t worst = 0;
    double largest = -1.0;
    for (uint32_t i = 0; i < n_; ++i) {
      const double share = Estimate(slot, i) / Tolerance(i);
      if (share > largest) {
        largest = share;
        worst = i;
      }
    }
    return worst;
  }

  // Slot s occupies 2n doubles from 2ns: n integrals, then n estimates. For example, with n = 3,
  // slot 2 has its integrals at 12..14 and its estimates at 15..17.
  double& Integral(size_t slot, uint32_t i) { return slots_[slot * 2 * n_ + i]; }
  double& Estimate(size_t slot, uint32_t i) { return slots_[slot * 2 * n_ + n_ + i]; }

  // Held by reference, so the integrand and the stop callback must outlive this object;
  // IntegrateAdaptively keeps it local.
  const QuadratureIntegrand& values_;
  uint32_t n_;
  double absoluteTolerance_;
  double relativeTolerance_;
  const std::function<bool()>& stopRequested_;
  // One sample of all n components, overwritten by every Sample call.
  std::vector<double> f_;
  std::vector<double> gauss_;
  std::vector<double> kronrod_;
  std::vector<double> absolute_;
  std::vector<double> total_;
  std::vector<double> error_;
  std::vector<double> slots_;
  std::vector<bool> used_;
  std::vector<size_t> free_;
  std::priority_queue<Piece, std::vector<Piece>, ByPriority> pieces_;
  double smallest_ = 0.0;
  uint64_t checks_ = 0;
  QuadratureOutcome outcome_;
};

}  // namespace

// Sizes integrals to n zeros first, so no components or a zero-width interval returns a default
// success with zero integrals and no evaluations.
QuadratureOutcome IntegrateAdaptively(const QuadratureIntegrand& values, uint32_t n, double a, double b,
                                      double absoluteTolerance, double relativeTolerance, uint32_t initialPieces,
                                      std::vector<double>& integrals, const std::function<bool()>& stopRequested) {
  integrals.assign(n, 0.0);
  if (n == 0 || a == b) return {};
  Quadrature quadrature(values, n, absoluteTolerance, relativeTolerance, stopRequested);
  return quadrature.Run(a, b, initialPieces, integrals);
}
