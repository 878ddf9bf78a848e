// A particle on the curve y = h*sin(x), its height given by SolveDt, run in the program under
// SetAutoZee OFF and ON: the run completes (y'' follows from y' and x'', not the other way
// round) and keeps the energy m*(1 + h^2*cos(x)^2)*x'^2/2 + m*g*h*sin(x) it starts with.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "codegen/codegen_fixture.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"

namespace {

class SolvedCoordinateRunTest : public CodegenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SolvedCoordinateRunTest, RunKeepsTheEnergy) {
  GetSettings().autoZee = std::string(GetParam()) == "ON" ? kOn : kOff;
  for (const char* line : {"NewtonianFrame N", "Particle P", "Variable x'', y''", "Constant m, g, h",
                           "P.SetMass(m)", "SetGeneralizedSpeed(x')", "SetGeneralizedCoordinate(x)",
                           "SolveDt([y - h*sin(x)], y)", "P.Translate(No, x*Nx> + y*Ny>)",
                           "System.AddForceGravity(-g*Ny>)", "KaneEq = System.GetDynamicsKane()", "Solve(KaneEq, x'')",
                           "Input m = 1.3, g = 9.81, h = 0.5, x = 0.3, x' = 0.7, tFinal = 2, tStep = 0.1",
                           "Input absError = 1.0E-11, relError = 1.0E-11", "Output t, x, x'"}) {
    ASSERT_NE(Line(line), 0) << line << "\n" << console->Text();
  }
  ASSERT_EQ(Line("ODE() curve"), 1) << Numbers() << "\n" << console->Text();
  const std::vector<std::string> lines = SplitLines(Read("curve.1"));
  auto energy = [](double x, double r) {
    const double m = 1.3, g = 9.81, h = 0.5;
    return m * (1 + h * h * std::cos(x) * std::cos(x)) * r * r / 2 + m * g * h * std::sin(x);
  };
  const double e0 = energy(0.3, 0.7);
  size_t rows = 0;
  for (size_t i = 5; i < lines.size() && !lines[i].empty(); ++i, ++rows) {
    const std::vector<double> row = ReadRow(lines[i]);
    ASSERT_EQ(row.size(), 3u) << lines[i];
    EXPECT_NEAR(energy(row[1], row[2]), e0, 2e-5) << "t = " << row[0];  // the file keeps 7 digits
  }
  EXPECT_EQ(rows, 21u);
}

INSTANTIATE_TEST_SUITE_P(AutoZee, SolvedCoordinateRunTest, ::testing::Values("OFF", "ON"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string("AutoZee") + info.param;
                         });

}  // namespace
