// Two coupled linear equations, solved in closed form by the generated programs, at scales
// from 1e-300 to 1e300: well-conditioned equations solve at any scale (the determinant of
// the unscaled coefficients would overflow or vanish), in algebraic and ODE programs, in
// every language, against the solution the test computes in long double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "codegen/generated_program_fixture.h"
#include "program_runner.h"

namespace {

class ClosedFormScaleTest : public GeneratedProgramTest {
 protected:
  // The input file with the values of a and b replaced.
  static std::string WithValues(const std::string& file, const std::string& a, const std::string& b) {
    std::string out;
    for (const std::string& line : SplitLines(file)) {
      const size_t bar = line.rfind('|');
      const bool isA = line.compare(0, 30, "Constant             a        ") == 0;
      const bool isB = line.compare(0, 30, "Constant             b        ") == 0;
      out += (isA || isB) && bar != std::string::npos ? line.substr(0, bar + 1) + " " + (isA ? a : b) + "\n" : line + "\n";
    }
    return out;
  }
  static std::string Text(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
  }
  // Builds every language's program of the command, and for each scale runs it on those
  // values (C, C++ and Fortran read them from the input file they share; MATLAB holds them in
  // the program, which is written again) and checks each row with the test's own solution.
  void CheckEveryScale(const std::string& command, const std::string& name,
                       const std::function<void(double, const std::vector<std::vector<double>>&, const std::string&)>& check) {
    const double scales[] = {1e-300, 1e-200, 1e-10, 1, 1e10, 1e200, 1e300};
    ASSERT_EQ(Line("SetAutoOverwrite ALL"), 1);
    ASSERT_EQ(Line("Input a = 1, b = 1"), 1) << Numbers();
    std::vector<const Language*> reading;
    for (const Language& language : kLanguages) {
      if (!*language.build) continue;
      ASSERT_TRUE(WriteBuildRun(command, name, language));
      ASSERT_EQ(RunInFolder(folder->path(), "mv " + name + " " + name + language.suffix).status, 0);
      reading.push_back(&language);
    }
    const std::string original = Read(name + ".in");
    for (double s : scales) {
      folder->Write(name + ".in", WithValues(original, Text(s), Text(s)));
      for (const Language* language : reading) {
        const CommandResult ran = RunInFolder(folder->path(), "./" + name + language->suffix);
        const std::string where = std::string(language->extension) + " at " + Text(s) + ": " + ran.output;
        ASSERT_EQ(ran.status, 0) << where;
        check(s, Rows(name), where);
      }
      ASSERT_EQ(Line(("Input a = " + Text(s) + ", b = " + Text(s)).c_str()), 1) << Numbers();
      for (const Language& language : kLanguages) {
        if (*language.build) continue;
        if (!WriteBuildRun(command, name + "_m", language)) continue;
        check(s, Rows(name + "_m"), std::string("m at ") + Text(s) + ": " + lastRun.output);
      }
    }
  }
};

// a*x + y = 1, x - b*y = 2 with a = b = s: x = (b + 2)/(a*b + 1), y = (1 - 2*a)/(a*b + 1).
// At s = 1e200 the determinant a*b + 1 overflows; at 1e-200 the second system's vanishes.
TEST_F(ClosedFormScaleTest, AlgebraicEquationsSolveAtEveryScaleInEveryLanguage) {
  for (const char* line : {"Variable x, y, u, w", "Constant a, b", "eq2 = [a*x + y - 1; x - b*y - 2]",
                           "eq3 = [a*u + a*w - 2*a; a*u - b*w]", "Output x, y"}) {
    ASSERT_EQ(Line(line), 1) << line << " " << Numbers();
  }
  // Two programs: the first system, and the second (the determinant of s*s cells).
  CheckEveryScale("Algebraic(eq2, x, y)", "first", [](double s, const std::vector<std::vector<double>>& rows,
                                                       const std::string& where) {
    ASSERT_EQ(rows.size(), 1u) << where;
    ASSERT_EQ(rows[0].size(), 2u) << where;
    const long double a = s, b = s, d = a * b + 1;
    const double x = static_cast<double>((b + 2) / d), y = static_cast<double>((1 - 2 * a) / d);
    EXPECT_NEAR(rows[0][0], x, 1e-6 * std::fabs(x)) << where;
    EXPECT_NEAR(rows[0][1], y, 1e-6 * std::fabs(y)) << where;
  });
  ASSERT_EQ(Line("ClearOutput"), 1);
  ASSERT_EQ(Line("Output u, w"), 1);
  CheckEveryScale("Algebraic(eq3, u, w)", "second", [](double, const std::vector<std::vector<double>>& rows,
                                                        const std::string& where) {
    ASSERT_EQ(rows.size(), 1u) << where;
    EXPECT_NEAR(rows[0][0], 1.0, 1e-12) << where;
    EXPECT_NEAR(rows[0][1], 1.0, 1e-12) << where;
  });
}

// The same equations as an ODE's: a*p' + a*q' = 2*a, a*p' = b*q' from p = q = 0 give
// p = q = t at every scale.
TEST_F(ClosedFormScaleTest, OdeEquationsSolveAtEveryScaleInEveryLanguage) {
  for (const char* line : {"Variable p', q'", "Constant a, b", "Zero = [a*p' + a*q' - 2*a; a*p' - b*q']",
                           "Input p = 0, q = 0, tFinal = 1, tStep = 0.25", "Output t, p, q"}) {
    ASSERT_EQ(Line(line), 1) << line << " " << Numbers();
  }
  CheckEveryScale("ODE(Zero, p', q')", "rates", [](double, const std::vector<std::vector<double>>& rows,
                                                   const std::string& where) {
    ASSERT_EQ(rows.size(), 5u) << where;
    for (const auto& row : rows) {
      EXPECT_NEAR(row[1], row[0], 1e-9) << where;
      EXPECT_NEAR(row[2], row[0], 1e-9) << where;
    }
  });
}

}  // namespace
