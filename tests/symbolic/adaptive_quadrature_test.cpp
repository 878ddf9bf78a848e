// The adaptive quadrature: the exactness of its rule, narrow peaks anywhere in a long
// interval against their closed forms, oscillating and vector integrands, and its failures.
#include "symbolic/numeric/adaptive_quadrature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The Kronrod rule is exact to degree 22 and its Gauss part to degree 13 on [-1, 1].
TEST(AdaptiveQuadratureTest, TheRuleIsExactToItsDegree) {
  auto moment = [](int degree, bool gauss) {
    long double sum = 0.0L;
    for (int k = 0; k < 8; ++k) {
      if (gauss && k % 2 == 0) continue;
      const long double w = gauss ? KronrodRule::kGaussWeights[k / 2] : KronrodRule::kKronrodWeights[k];
      const long double x = KronrodRule::kNodes[k];
      sum += w * std::pow(x, degree);
      if (k != 7) sum += w * std::pow(-x, degree);
    }
    return sum;
  };
  for (int degree = 0; degree <= 22; ++degree) {
    const long double exact = degree % 2 == 1 ? 0.0L : 2.0L / (degree + 1);
    EXPECT_NEAR(static_cast<double>(moment(degree, false)), static_cast<double>(exact), 1e-15) << degree;
    if (degree <= 13) {
      EXPECT_NEAR(static_cast<double>(moment(degree, true)), static_cast<double>(exact), 1e-15);
    }
  }
  // Degree 14 is beyond the Gauss part: the difference is the error estimate's signal.
  EXPECT_GT(std::fabs(static_cast<double>(moment(14, true) - 2.0L / 15)), 1e-6);
}

// Gaussian peaks of widths from a thousandth to a tenth of the interval, placed at random
// (never on a grid point), with the closed form sqrt(pi)/2 w (erf((L-c)/w) + erf(c/w)).
TEST(AdaptiveQuadratureTest, NarrowPeaksAnywhereInTheIntervalAreFound) {
  std::mt19937_64 random(67);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 300; ++trial) {
    const double length = std::pow(10.0, -3.0 + 8.0 * unit(random));
    const double width = length * std::pow(10.0, -3.0 + 2.0 * unit(random));
    const double centre = length * (0.05 + 0.9 * unit(random));
    const double height = std::pow(10.0, -100.0 + 200.0 * unit(random));
    const auto peak = [&](double x, double* f) {
      const double u = (x - centre) / width;
      f[0] = height * std::exp(-u * u);
      return true;
    };
    const long double exact = height * 0.5L * std::sqrt(std::acos(-1.0L)) * width *
                              (std::erf((length - centre) / width) + std::erf(centre / width));
    std::vector<double> integral;
    const QuadratureOutcome outcome = IntegrateAdaptively(peak, 1, 0.0, length, 1e-300, 1e-10, 32, integral);
    ASSERT_EQ(outcome.result, QuadratureResult::kSuccess) << trial;
    EXPECT_NEAR(integral[0] / static_cast<double>(exact), 1.0, 1e-9)
        << "trial " << trial << " L " << length << " w " << width << " c " << centre;
  }
}

TEST(AdaptiveQuadratureTest, VectorsBackwardsAndOscillationsMeetClosedForms) {
  // Three components of different scales at once, forwards and backwards.
  const auto cells = [](double x, double* f) {
    f[0] = 1e-200 * std::cos(x);
    f[1] = 1e200 * x * x;
    f[2] = std::sin(50.0 * x);
    return true;
  };
  std::vector<double> integral;
  ASSERT_EQ(IntegrateAdaptively(cells, 3, 0.0, 3.0, 1e-300, 1e-12, 32, integral).result,
            QuadratureResult::kSuccess);
  EXPECT_NEAR(integral[0] / (1e-200 * std::sin(3.0)), 1.0, 1e-11);
  EXPECT_NEAR(integral[1] / (1e200 * 9.0), 1.0, 1e-11);
  EXPECT_NEAR(integral[2], (1.0 - std::cos(150.0)) / 50.0, 1e-12);
  std::vector<double> backwards;
  ASSERT_EQ(IntegrateAdaptively(cells, 3, 3.0, 0.0, 1e-300, 1e-12, 32, backwards).result,
            QuadratureResult::kSuccess);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(backwards[i] / integral[i], -1.0, 1e-11) << i;
}

TEST(AdaptiveQuadratureTest, FailuresSayWhere) {
  std::vector<double> integral;
  // No number at a bound.
  const auto pole = [](double x, double* f) {
    f[0] = 1.0 / x;
    return std::isfinite(f[0]);
  };
  QuadratureOutcome outcome = IntegrateAdaptively(pole, 1, 0.0, 1.0, 1e-7, 0.0, 32, integral);
  EXPECT_EQ(outcome.result, QuadratureResult::kIntegrandFailed);
  EXPECT_EQ(outcome.failurePoint, 0.0);
  // A pole inside: the pieces around it shrink to the smallest allowed.
  const auto inner = [](double x, double* f) {
    f[0] = 1.0 / (x - 0.3);
    return std::isfinite(f[0]);
  };
  outcome = IntegrateAdaptively(inner, 1, 0.0, 1.0, 1e-7, 0.0, 32, integral);
  EXPECT_EQ(outcome.result, QuadratureResult::kPieceTooSmall);
  EXPECT_NEAR(outcome.failurePoint, 0.3, 1e-6);
  // A request to stop ends it before the next point.
  int calls = 0;
  const auto count = [&calls](double, double* f) {
    ++calls;
    f[0] = 1.0;
    return true;
  };
  outcome = IntegrateAdaptively(count, 1, 0.0, 1.0, 1e-7, 0.0, 32, integral, [&calls] { return calls >= 5; });
  EXPECT_EQ(outcome.result, QuadratureResult::kStopped);
  EXPECT_EQ(calls, 5);
}

}  // namespace
