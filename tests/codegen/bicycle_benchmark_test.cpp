// The Whipple bicycle of the published linear benchmark, built as a user would (rear frame,
// front fork, two knife-edge wheels, Constrain for the dependent speeds, Kane's method) and
// linearized about the upright straight run with D(): its M, C1, K0 and K2 against the
// published values, and the weave and capsize speeds they give.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/multibody_models.h"
#include "codegen/codegen_fixture.h"

namespace {

using Matrix2 = std::array<std::array<double, 2>, 2>;

constexpr double kGravity = 9.81;

// The coefficients a4..a0 of det(M*s^2 + v*C1*s + g*K0 + v^2*K2).
std::array<double, 5> Characteristic(const Matrix2& m, const Matrix2& c1, const Matrix2& k0, const Matrix2& k2,
                                     double v) {
  Matrix2 c, k;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      c[i][j] = v * c1[i][j];
      k[i][j] = kGravity * k0[i][j] + v * v * k2[i][j];
    }
  }
  auto cross = [](const Matrix2& a, const Matrix2& b) { return a[0][0] * b[1][1] + b[0][0] * a[1][1] - a[0][1] * b[1][0] - b[0][1] * a[1][0]; };
  return {m[0][0] * m[1][1] - m[0][1] * m[1][0], cross(m, c), cross(m, k) + c[0][0] * c[1][1] - c[0][1] * c[1][0],
          cross(c, k), k[0][0] * k[1][1] - k[0][1] * k[1][0]};
}

// The root of f in [lo, hi] by bisection (f changes sign there).
template <class F>
double Bisect(F f, double lo, double hi) {
  const bool low = f(lo) > 0;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    ((f(mid) > 0) == low ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

class BicycleBenchmarkTest : public CodegenTest {
 protected:
  void Run(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      ASSERT_NE(Line(line.c_str()), 0) << line << "\n" << Numbers() << "\n" << console->Text();
    }
  }
  // The numbers of the first data row of an output file.
  std::vector<double> FirstRow(const std::string& file) {
    for (const std::string& row : SplitLines(Read(file))) {
      if (!row.empty() && row[0] != '%') return ReadRow(row);
    }
    return {};
  }
};

// A few seconds in the release build and a few minutes in the checked build (sanitizers,
// every simplifier pass verified over the bicycle's hundreds of intermediate variables); it
// runs in both, being the model that shows a wrong derivative at once.
// bench/multibody_derivation_bench times the derivation.
TEST_F(BicycleBenchmarkTest, LinearizationByDerivativesIsThePublishedOne) {
  ASSERT_NO_FATAL_FAILURE(Run(multibody_models::WhippleBicycle()));
  // Rows 1 and 3 of Kane's equations are those of the roll and steer speeds u4 and u7; their
  // derivatives with respect to the accelerations, speeds and angles of roll and steer.
  const char* rows[] = {"1", "3"};
  const char* by[] = {"u4'", "u7'", "u4", "u7", "q4", "q7"};
  std::string outputs = "Output";
  for (const char* r : rows) {
    for (const char* x : by) {
      std::string name = std::string("L") + r + x;
      for (char& ch : name) {
        if (ch == '\'') ch = 'd';
      }
      ASSERT_NO_FATAL_FAILURE(Run(name + " = D(KaneEq[" + r + "], " + x + ")"));
      outputs += (outputs == "Output" ? " " : ", ") + name;
    }
  }
  // The upright straight run at the rear wheel's rate u6 = -v/rR, without accelerations; the
  // in-program run evaluates the derivatives at its first row (u4, u6, u7 constant states).
  ASSERT_NO_FATAL_FAILURE(Run(
      "Input w = 1.02, c = 0.08, lambda = 0.31415926535897932, rR = 0.3, rF = 0.35, mR = 2, mB = 85, mH = 4, mF = 3\n"
      "Input IRxx = 0.0603, IRyy = 0.12, IFxx = 0.1405, IFyy = 0.28, xB = 0.3, zB = -0.9, xH = 0.9, zH = -0.7\n"
      "Input IBxx = 9.2, IByy = 11, IBzz = 2.8, IBxz = 2.4, IHxx = 0.05892, IHyy = 0.06, IHzz = 0.00708\n"
      "Input IHxz = -0.00756, g = 9.81, tFinal = 0, tStep = 1\n"
      "Input q1 = 0, q2 = 0, q3 = 0, q4 = 0, q5 = 0.31415926535897932, q6 = 0, q7 = 0, q8 = 0, u4 = 0, u6 = 0, u7 = 0\n"
      "u4' = 0\nu6' = 0\nu7' = 0\nSetDigits 17\n" +
      outputs + "\nODE() standing\nInput u6 = -16.666666666666667\nODE() rolling"));
  const std::vector<double> standing = FirstRow("standing.1"), rolling = FirstRow("rolling.1");
  ASSERT_EQ(standing.size(), 12u);
  ASSERT_EQ(rolling.size(), 12u);
  const double v = 5.0;
  Matrix2 m, c1, k0, k2;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      m[i][j] = standing[6 * i + j];
      c1[i][j] = rolling[6 * i + 2 + j] / v;
      k0[i][j] = standing[6 * i + 4 + j] / kGravity;
      k2[i][j] = (rolling[6 * i + 4 + j] - standing[6 * i + 4 + j]) / (v * v);
    }
  }
  const Matrix2 published[4] = {
      {{{80.81722, 2.31941332208709}, {2.31941332208709, 0.29784188199686}}},
      {{{0, 33.86641391492494}, {-0.85035641456978, 1.68540397397560}}},
      {{{-80.95, -2.59951685249872}, {-2.59951685249872, -0.80329488458618}}},
      {{{0, 76.59734589573222}, {0, 2.65431523794604}}},
  };
  const Matrix2* found[4] = {&m, &c1, &k0, &k2};
  const char* names[4] = {"M", "C1", "K0", "K2"};
  for (int n = 0; n < 4; ++n) {
    for (int i = 0; i < 2; ++i) {
      for (int j = 0; j < 2; ++j) {
        EXPECT_NEAR((*found[n])[i][j], published[n][i][j], 1e-10) << names[n] << "[" << i + 1 << "," << j + 1 << "]";
      }
    }
  }
  // Weave: the complex pair crosses the imaginary axis (Hurwitz a3*a2*a1 - a4*a1^2 - a0*a3^2
  // turns positive); capsize: a real root crosses zero (a0 turns negative).
  auto hurwitz = [&](double speed) {
    const auto a = Characteristic(m, c1, k0, k2, speed);
    return a[1] * a[2] * a[3] - a[0] * a[3] * a[3] - a[4] * a[1] * a[1];
  };
  auto constant = [&](double speed) { return Characteristic(m, c1, k0, k2, speed)[4]; };
  EXPECT_NEAR(Bisect(hurwitz, 3.0, 5.0), 4.292382, 1e-6);
  EXPECT_NEAR(Bisect(constant, 5.0, 7.0), 6.024262, 1e-6);
}

}  // namespace
