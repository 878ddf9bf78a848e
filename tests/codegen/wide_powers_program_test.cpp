// Whole-number powers of 2, 3 and 10 beyond the normal doubles (2^1030, 3^-680, 10^-330)
// times constants of any scale that bring the term back: every language's program and the
// in-program run compute the number, against references the test computes in long double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "generated_program_fixture.h"

namespace {

using WidePowersProgramTest = GeneratedProgramTest;

// Each of the 18 quantities is built from a random power and a constant, and the run and every
// language's program must reproduce the term. Because z' = 0 keeps z at 0, the z term of the third
// form adds nothing, so each expected value is c times the power, plus 1 in the fourth form.
TEST_F(WidePowersProgramTest, EveryLanguageComputesTheScaledTerm) {
  std::mt19937_64 random(1030);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const int bases[] = {2, 3, 10};
  constexpr int kQuantities = 18;
  std::vector<long double> expected;
  std::string constants = "Constants ";
  std::string inputs = "Input z = 0, tFinal = 1, tStep = 1";
  std::string outputs = "Output t";
  std::vector<std::string> definitions;
  for (int i = 0; i < kQuantities; ++i) {
    int base = 0;
    int n = 0;
    double low = 0.0;
    double high = -1.0;
    // low = 0 above high = -1 forces at least one draw. The loop draws again when the power stays
    // within 310 decades or the constant's range comes out empty. For base 10 and n = -330,
    // decades = -330, low = max(-300, 130) = 130 and high = min(300, 530) = 300. The term
    // c·10^-330 then lies between about 10^-200 and 10^-29.
    while (low > high) {
      base = bases[i % 3];
      n = static_cast<int>(std::lround(-1100.0 + 2200.0 * unit(random)));
      const double decades = n * std::log10(static_cast<double>(base));
      if (std::fabs(decades) < 310.0) continue;
      low = std::fmax(-300.0, -200.0 - decades);
      high = std::fmin(300.0, 200.0 - decades);
    }
    // The constant is a factor in [1, 2) times 10 raised to a uniform point of [low, high], so the
    // product stays a normal double.
    const double c = (1.0 + unit(random)) * std::pow(10.0, low + (high - low) * unit(random));
    const std::string k = "kp" + std::to_string(i + 1);
    const std::string y = "yp" + std::to_string(i + 1);
    char number[40];
    // %.17g writes enough digits for the program to read back the same double the reference uses.
    std::snprintf(number, sizeof number, "%.17g", c);
    constants += (i ? ", " : "") + k;
    inputs += ", " + k + " = " + number;
    outputs += ", " + y;
    const std::string power = std::to_string(base) + "^(" + std::to_string(n) + ")";
    const std::string inverse = std::to_string(base) + "^(" + std::to_string(-n) + ")";
    // The power first, last, or under a division, and beside a term of its own.
    switch (i % 4) {
      case 0: definitions.push_back(y + " = " + power + "*" + k); break;
      case 1: definitions.push_back(y + " = " + k + "/" + inverse); break;
      case 2: definitions.push_back(y + " = 3*" + power + "*" + k + "*z + " + k + "*" + power); break;
      default: definitions.push_back(y + " = (" + inverse + ")^(-1)*" + k + " + 1"); break;
    }
    // The references are computed in long double. ldexp scales by 2^n directly; the other bases go
    // through pow.
    long double v = base == 2 ? std::ldexp(static_cast<long double>(c), n)
                              : c * std::pow(static_cast<long double>(base), static_cast<long double>(n));
    if (i % 4 == 3) v += 1;
    expected.push_back(v);
  }
  ASSERT_EQ(Line("Variables z'"), 1);
  ASSERT_EQ(Line(constants.c_str()), 1) << constants;
  ASSERT_EQ(Line("z' = 0"), 1);
  for (const std::string& d : definitions) ASSERT_EQ(Line(d.c_str()), 1) << d << " " << Numbers();
  ASSERT_EQ(Line(inputs.c_str()), 1) << inputs << " " << Numbers();
  ASSERT_EQ(Line(outputs.c_str()), 1) << outputs;
  ASSERT_EQ(Line("ODE() wide"), 1) << Numbers();
  // The run against the references (the files hold seven digits).
  const auto rows = Rows("wide");
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), static_cast<size_t>(kQuantities + 1));
    for (int i = 0; i < kQuantities; ++i) {
      // The rows are t = 0 and t = 1, and the first column is t. Seven-digit files allow only a
      // relative check, so each value is divided by its reference and must be within 1e-6 of 1.
      EXPECT_NEAR(row[i + 1] / static_cast<double>(expected[i]), 1.0, 1e-6) << definitions[i];
    }
  }
  for (const Language& language : kLanguages) {
    const std::string name = std::string("wide") + language.suffix;
    // The files are compared only when WriteBuildRun returns true.
    if (WriteBuildRun("ODE()", name, language)) ExpectSameFiles(name, "wide");
  }
}

}  // namespace
