#pragma once
// Globally adaptive Gauss-Kronrod quadrature (7-point Gauss inside the 15-point Kronrod rule)
// of a vector of integrands over one interval. The interval starts cut into equal pieces, and
// the piece with the largest error estimate is halved until the sum of the estimates over the
// whole interval meets the tolerance of every component: a feature that one piece hides from
// its rule is found as soon as its neighbourhood is sampled, and no piece is accepted alone.
#include <cstdint>
#include <functional>
#include <vector>

enum class QuadratureResult : uint8_t {
  kSuccess = 0,
  kIntegrandFailed = 1,  // the integrand has no number at failurePoint
  kPieceTooSmall = 2,    // the tolerance needs a piece below the smallest width allowed
  kStopped = 3,          // the integrand source asked to stop
};

struct QuadratureOutcome {
  QuadratureResult result = QuadratureResult::kSuccess;
  double failurePoint = 0.0;  // where the integrand failed, or the middle of the piece too small
  uint32_t worstComponent = 0;
  uint64_t evaluations = 0;
};

// values(x, out) writes the n integrands at x; false when they have no number there.
using QuadratureIntegrand = std::function<bool(double x, double* out)>;

// The rule's abscissae on [-1, 1] (the non-negative half, descending, 0 last) and weights, for
// tests that check its exactness.
struct KronrodRule {
  static const double kNodes[8];
  static const double kKronrodWeights[8];
  static const double kGaussWeights[4];  // at kNodes[1], [3], [5] and [7]
};

// The integrals from a to b (b below a integrates backwards) into integrals (n values). The
// integrand is also required to have a number at both bounds, as a run of the integrand from
// bound to bound would. initialPieces: the first cut of the interval.
QuadratureOutcome IntegrateAdaptively(const QuadratureIntegrand& values, uint32_t n, double a, double b,
                                      double absoluteTolerance, double relativeTolerance, uint32_t initialPieces,
                                      std::vector<double>& integrals, const std::function<bool()>& stopRequested = {});
