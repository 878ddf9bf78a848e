// Generated programs for every problem kind (algebraic, ODE, nonlinear, with loops and
// without), every layout of the equations (a column, a row, one equation) and one to eight
// unknowns, in every language: each is built without warnings and run, and its numbers are
// compared with the closed form the case holds (an ODE also with the in-program run). A row
// of three equations was solved by the formula of two, and loops stopped short in C.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "codegen/generated_program_fixture.h"

namespace {

using Table = std::vector<std::vector<double>>;

// x of a x = b by elimination with partial pivoting, for the expected numbers of the cases.
std::vector<double> SolveDense(std::vector<std::vector<double>> a, std::vector<double> b) {
  const size_t n = b.size();
  for (size_t k = 0; k < n; ++k) {
    size_t p = k;
    for (size_t r = k + 1; r < n; ++r) {
      if (std::fabs(a[r][k]) > std::fabs(a[p][k])) p = r;
    }
    std::swap(a[k], a[p]);
    std::swap(b[k], b[p]);
    for (size_t r = k + 1; r < n; ++r) {
      const double f = a[r][k] / a[k][k];
      for (size_t j = k; j < n; ++j) a[r][j] -= f * a[k][j];
      b[r] -= f * b[k];
    }
  }
  std::vector<double> x(n);
  for (size_t i = n; i-- > 0;) {
    double s = b[i];
    for (size_t j = i + 1; j < n; ++j) s -= a[i][j] * x[j];
    x[i] = s / a[i][i];
  }
  return x;
}

// The symbol of unknown i of a case of n unknowns ("u1" ... "u8").
std::string Unknown(unsigned i) { return "u" + std::to_string(i); }

// "[e1, e2, ...]" (a row) or "[e1; e2; ...]" (a column) of the equations.
std::string Matrix(const std::vector<std::string>& cells, bool row) {
  std::string text = "[";
  for (size_t i = 0; i < cells.size(); ++i) text += (i ? (row ? ", " : "; ") : "") + cells[i];
  return text + "]";
}

// " + 2.5*name" or " - name": one term of a sum, its sign written as an operator.
std::string Term(double coefficient, const std::string& name, bool first) {
  char text[64];
  const double magnitude = std::fabs(coefficient);
  std::snprintf(text, sizeof text, "%s%.17g*%s", coefficient < 0 ? (first ? "-" : " - ") : (first ? "" : " + "), magnitude,
                name.c_str());
  return text;
}

// A tridiagonal 2, -1 matrix of order n (the coefficients of the eight-unknown cases).
double Tridiagonal(unsigned i, unsigned j) { return i == j ? 2.0 + 0.1 * i : (i + 1 == j || j + 1 == i) ? -1.0 : 0.0; }

enum class Kind { kAlgebraic, kOde, kNonlinear };

struct LayoutCase {
  const char* stem;
  Kind kind;
  unsigned size;
  std::vector<std::string> model;  // statements before the Code command
  std::string command;             // "Algebraic(...)" and the loops, the program name follows
  Table expected;                  // the rows of file 1 (nonlinear: the unknowns of each pass)
};

std::vector<LayoutCase> MakeCases() {
  std::vector<LayoutCase> cases;
  // Algebraic, one equation, looped: 2 x = 3 + p over eleven values of p, 1000000 to
  // 1000003 by 0.3 (adding the step up reaches 1000002.7000000004 after ten, and the stop
  // was then passed by more than a billionth of a step).
  {
    Table expected;
    for (int i = 0; i <= 10; ++i) expected.push_back({1000000 + 0.3 * i, (3 + 1000000 + 0.3 * i) / 2});
    cases.push_back({"alg1", Kind::kAlgebraic, 1, {"Variable u1", "Constant p", "Output p, u1"},
                     "Algebraic(2*u1 = 3 + p, u1), [p = 1000000, 1000003, 0.3]", expected});
  }
  // Algebraic, a row of two.
  {
    const double p = 1;
    const auto x = SolveDense({{2, 1}, {1, -3}}, {3 + p, -p});
    cases.push_back({"alg2", Kind::kAlgebraic, 2, {"Variable u1, u2", "Constant p", "Input p = 1", "Eqs = [2*u1 + u2 - 3 - p, u1 - 3*u2 + p]", "Output u1, u2"},
                     "Algebraic(Eqs, u1, u2)", {{x[0], x[1]}}});
  }
  // Algebraic, a row of three (z took y's formula): looped over P.
  {
    Table expected;
    for (double P : {4.0, 5.0}) {
      const auto x = SolveDense({{2, 1, 1}, {1, 3, 0}, {1, 1, 5}}, {1, P, 2});
      expected.push_back({P, x[0], x[1], x[2]});
    }
    cases.push_back({"alg3", Kind::kAlgebraic, 3,
                     {"Variable u1, u2, u3", "Constant a, b, c, dd, P, e", "Input a = 2, b = 1, c = 1, dd = 3, e = 5",
                      "Eqs = [a*u1 + b*u2 + u3 - 1, c*u1 + dd*u2 - P, u1 + u2 + e*u3 - 2]", "Output P, u1, u2, u3"},
                     "Algebraic(Eqs, u1, u2, u3), [P = 4, 5, 1]", expected});
  }
  // Algebraic, a column of eight: a tridiagonal system.
  {
    std::vector<std::string> rows;
    std::vector<std::vector<double>> a(8, std::vector<double>(8));
    std::vector<double> b(8);
    std::string unknowns, outputs = "Output ";
    for (unsigned i = 0; i < 8; ++i) {
      std::string row;
      for (unsigned j = 0; j < 8; ++j) {
        a[i][j] = Tridiagonal(i, j);
        if (a[i][j] == 0) continue;
        row += Term(a[i][j], Unknown(j + 1), row.empty());
      }
      b[i] = i + 0.5;
      rows.push_back(row + " - (" + std::to_string(i) + " + p)");
      unknowns += ", " + Unknown(i + 1);
      outputs += (i ? ", " : "") + Unknown(i + 1);
    }
    const auto x = SolveDense(a, b);
    cases.push_back({"alg8", Kind::kAlgebraic, 8, {"Variable u1, u2, u3, u4, u5, u6, u7, u8", "Constant p", "Input p = 0.5",
                                                   "Eqs = " + Matrix(rows, false), outputs},
                     "Algebraic(Eqs" + unknowns + ")", {x}});
  }
  // ODE, one equation: 2 x' + x = 0 from 1 is exp(-t/2).
  const std::string span = "Input tFinal = 1, tStep = 0.25, absError = 1.0E-11, relError = 1.0E-11";
  {
    Table expected;
    for (int i = 0; i <= 4; ++i) expected.push_back({0.25 * i, std::exp(-0.125 * i)});
    cases.push_back({"ode1", Kind::kOde, 1, {"Variable u1'", span, "Input u1 = 1", "Zero = 2*u1' + u1", "Output t, u1"},
                     "ODE(Zero, u1')", expected});
  }
  // ODE, a row of two: p' + q' = 2 and p' = q' integrate to p = q = t.
  {
    Table expected;
    for (int i = 0; i <= 4; ++i) expected.push_back({0.25 * i, 0.25 * i, 1 + 0.25 * i});
    cases.push_back({"ode2", Kind::kOde, 2, {"Variable u1', u2'", span, "Input u2 = 1", "Zero = [u1' + u2' - 2, u1' - u2']", "Output t, u1, u2"},
                     "ODE(Zero, u1', u2')", expected});
  }
  // ODE, a row of three coupled rates (the formula of two gave the first 0.09 for 0.043),
  // looped: each is k t.
  {
    Table expected;
    for (double k : {1.0, 2.0}) {
      for (int i = 0; i <= 4; ++i) expected.push_back({0.25 * i, k, k * 0.25 * i, k * 0.25 * i, k * 0.25 * i});
    }
    cases.push_back({"ode3", Kind::kOde, 3,
                     {"Variable u1', u2', u3'", "Constant k", span, "Zero = [u1' + u2' + u3' - 3*k, u1' - u2', u2' - u3']",
                      "Output t, k, u1, u2, u3"},
                     "ODE(Zero, u1', u2', u3'), [k = 1, 2, 1]", expected});
  }
  // ODE, a column of eight: M v' = M (1, ..., 8) gives v_i = i t.
  {
    std::vector<std::string> rows;
    std::string unknowns, declared = "Variable ", outputs = "Output t";
    for (unsigned i = 0; i < 8; ++i) {
      std::string row;
      double rhs = 0;
      for (unsigned j = 0; j < 8; ++j) {
        const double m = Tridiagonal(i, j);
        if (m == 0) continue;
        row += Term(m, Unknown(j + 1) + "'", row.empty());
        rhs += m * (j + 1);
      }
      char tail[48];
      std::snprintf(tail, sizeof tail, " - %.17g", rhs);
      rows.push_back(row + tail);
      unknowns += ", " + Unknown(i + 1) + "'";
      declared += (i ? ", " : "") + Unknown(i + 1) + "'";
      outputs += ", " + Unknown(i + 1);
    }
    Table expected;
    for (int s = 0; s <= 4; ++s) {
      std::vector<double> row{0.25 * s};
      for (unsigned i = 0; i < 8; ++i) row.push_back((i + 1) * 0.25 * s);
      expected.push_back(row);
    }
    cases.push_back({"ode8", Kind::kOde, 8, {declared, span, "Zero = " + Matrix(rows, false), outputs}, "ODE(Zero" + unknowns + ")",
                     expected});
  }
  // Nonlinear, one equation, looped: x^3 + x = r has the roots 2 and 3 for r = 10 and 30.
  cases.push_back({"nl1", Kind::kNonlinear, 1, {"Variable u1", "Constant r", "Input u1 = 1"}, "Nonlinear(u1^3 + u1 = r, u1), [r = 10, 30, 20]",
                   {{2}, {3}}});
  // Nonlinear, a row of two: x^2 + y^2 = 5 and x y = 2 from (2.2, 0.8) reach (2, 1).
  cases.push_back({"nl2", Kind::kNonlinear, 2, {"Variable u1, u2", "Input u1 = 2.2, u2 = 0.8", "Eqs = [u1^2 + u2^2 - 5, u1*u2 - 2]"},
                   "Nonlinear(Eqs, u1, u2)", {{2, 1}}});
  // Nonlinear, a column of three and a row of eight: x_i + x_(i+1)^2/5 = k_i + k_(i+1)^2/5
  // (cyclic) has the root k = 1, 2, 3, ...; the guesses are 10 % off.
  for (unsigned n : {3u, 8u}) {
    std::vector<std::string> rows;
    std::string unknowns, declared = "Variable ", guesses = "Input ";
    std::vector<double> root;
    for (unsigned i = 0; i < n; ++i) {
      const unsigned next = (i + 1) % n;
      const double k = i + 1, kNext = next + 1;
      char row[96];
      std::snprintf(row, sizeof row, "%s + %s^2/5 - %.17g", Unknown(i + 1).c_str(), Unknown(next + 1).c_str(), k + kNext * kNext / 5);
      rows.push_back(row);
      unknowns += ", " + Unknown(i + 1);
      declared += (i ? ", " : "") + Unknown(i + 1);
      char guess[48];
      std::snprintf(guess, sizeof guess, "%s%s = %.17g", i ? ", " : "", Unknown(i + 1).c_str(), 1.1 * k);
      guesses += guess;
      root.push_back(k);
    }
    cases.push_back({n == 3 ? "nl3" : "nl8", Kind::kNonlinear, n, {declared, guesses, "Eqs = " + Matrix(rows, n == 8)},
                     "Nonlinear(Eqs" + unknowns + ")", {root}});
  }
  return cases;
}

const std::vector<LayoutCase>& Cases() {
  static const std::vector<LayoutCase> cases = MakeCases();
  return cases;
}

class ProgramLayoutTest : public GeneratedProgramTest, public ::testing::WithParamInterface<size_t> {
 protected:
  void SetUp() override {
    GeneratedProgramTest::SetUp();
    Line("SetAutoOverwrite ALL");
  }
  // The unknowns at each solution a nonlinear program reached: one row per solve in every
  // language, the residual sum first.
  Table NonlinearResults(const std::string& name) const {
    Table results;
    for (const auto& row : Rows(name)) {
      EXPECT_LT(row[0], 1e-6) << name << ": the residual sum";
      results.emplace_back(row.begin() + 1, row.end());
    }
    return results;
  }
};

TEST_P(ProgramLayoutTest, EveryLanguageHasTheClosedForm) {
  const LayoutCase& c = Cases()[GetParam()];
  for (const std::string& line : c.model) ASSERT_NE(Line(line.c_str()), 0) << line << " " << Numbers();
  if (c.kind == Kind::kOde) {
    ASSERT_EQ(Line(("Code " + c.command + " " + c.stem).c_str()), 1) << Numbers();
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows(c.stem), c.expected, 1e-6, &why)) << "the run: " << why << "\n" << Read(std::string(c.stem) + ".1");
  }
  for (const Language& language : kLanguages) {
    const std::string name = c.stem + std::string(language.suffix);
    if (!WriteBuildRun("Code " + c.command, name, language)) continue;
    EXPECT_EQ(lastRun.output.find("Error"), std::string::npos) << name << "\n" << lastRun.output;
    std::string why;
    const Table got = c.kind == Kind::kNonlinear ? NonlinearResults(name) : Rows(name);
    EXPECT_TRUE(TablesAgree(got, c.expected, 1e-6, &why)) << name << ": " << why << "\n" << Read(name + ".1");
    if (c.kind == Kind::kOde) ExpectSameFiles(name, c.stem);
  }
}

INSTANTIATE_TEST_SUITE_P(KindsLayoutsAndSizes, ProgramLayoutTest, ::testing::Range<size_t>(0, 12),
                         [](const ::testing::TestParamInfo<size_t>& info) { return std::string(Cases()[info.param].stem); });

}  // namespace
