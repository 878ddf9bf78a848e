#pragma once
#include <cstddef>
#include <functional>
#include <vector>

// Lagrange's equations formed numerically from closed forms, independently of the program:
// row j = d/dt(dT/dq'_j) - dT/dq_j - Q_j at the state (q, q', q''), with T(q, q') and the
// generalized forces Q given, every derivative a central difference.
inline std::vector<double> LagrangeRowsByDifferences(
    const std::function<double(const std::vector<double>&, const std::vector<double>&)>& energy,
    const std::vector<double>& forces, const std::vector<double>& q, const std::vector<double>& rates,
    const std::vector<double>& accelerations) {
  const double h = 1e-4;
  const size_t n = q.size();
  auto shifted = [](std::vector<double> v, size_t k, double by) {
    v[k] += by;
    return v;
  };
  auto momentum = [&](const std::vector<double>& at, const std::vector<double>& rateAt, size_t j) {
    return (energy(at, shifted(rateAt, j, h)) - energy(at, shifted(rateAt, j, -h))) / (2 * h);
  };
  std::vector<double> rows(n);
  for (size_t j = 0; j < n; ++j) {
    double rateOfMomentum = 0;
    for (size_t k = 0; k < n; ++k) {
      rateOfMomentum += (momentum(shifted(q, k, h), rates, j) - momentum(shifted(q, k, -h), rates, j)) / (2 * h) * rates[k];
      rateOfMomentum +=
          (momentum(q, shifted(rates, k, h), j) - momentum(q, shifted(rates, k, -h), j)) / (2 * h) * accelerations[k];
    }
    const double dTdq = (energy(shifted(q, j, h), rates) - energy(shifted(q, j, -h), rates)) / (2 * h);
    rows[j] = rateOfMomentum - dTdq - forces[j];
  }
  return rows;
}
