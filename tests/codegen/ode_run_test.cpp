// The in-program ODE run checked against closed-form solutions and conserved energy, and the
// numbered output files it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "codegen/codegen_fixture.h"
#include "codegen/shared_models.h"
#include "codegen/output/output_file_format.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/settings.h"

namespace {

using OdeRunTest = CodegenTest;

// The data rows of an output file (after its five header lines), up to an empty line.
std::vector<std::vector<double>> DataRows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  const std::vector<std::string> lines = SplitLines(text);
  for (size_t i = 5; i < lines.size() && !lines[i].empty(); ++i) rows.push_back(ReadRow(lines[i]));
  return rows;
}

TEST_F(OdeRunTest, ExponentialDecayFollowsItsClosedForm) {
  Line("Variable x'");
  Line("Constant k");
  Line("x' = -k*x");
  Line("Input k = 2, x = 1.5, tFinal = 1, tStep = 0.1, absError = 1.0E-10");
  ASSERT_EQ(Line("ODE() decay"), 1) << Numbers();
  const std::string text = Read("decay.1");
  EXPECT_EQ(text.substr(0, text.find("\n\n") + 2),
            "% FILE: decay.1\n%\n%       t              x\n%   (second)        (UNITS)\n\n");
  const auto rows = DataRows(text);
  ASSERT_EQ(rows.size(), 11u);  // the initial point and ten steps, the last exactly at 1
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 2u);
    EXPECT_NEAR(row[1], 1.5 * std::exp(-2.0 * row[0]), 1e-6) << row[0];
  }
  EXPECT_DOUBLE_EQ(rows.back()[0], 1.0);
  const std::string out = console->Text();
  EXPECT_NE(out.find("\nODE completed  "), std::string::npos);
  EXPECT_NE(out.find("  calls to derivative function in  "), std::string::npos);
  EXPECT_NE(out.find("Output is in the file decay.1."), std::string::npos);
}

TEST_F(OdeRunTest, HarmonicOscillatorWithRequestedOutputs) {
  Line("Variable x''");
  Line("Constant w");
  Line("x'' = -w^2*x");
  Line("Input w = 2, x = 1, x' = 0, tFinal = 3, tStep = 0.5, absError = 1.0E-10, relError = 1.0E-10");
  Line("Output t, x, x'");
  Line("OutputPlot x'', x");
  ASSERT_EQ(Line("ODE() spring"), 1) << Numbers();
  const auto rows = DataRows(Read("spring.1"));
  ASSERT_EQ(rows.size(), 7u);
  for (const auto& row : rows) {
    EXPECT_NEAR(row[1], std::cos(2 * row[0]), 1e-6);
    EXPECT_NEAR(row[2], -2 * std::sin(2 * row[0]), 1e-6);
  }
  const auto second = DataRows(Read("spring.2"));
  ASSERT_EQ(second.size(), 7u);
  for (const auto& row : second) EXPECT_NEAR(row[0], -4 * row[1], 1e-6);  // x'' = -w^2 x
  EXPECT_FALSE(Exists("spring.3"));
  EXPECT_NE(console->Text().find("Output is in the files spring.i  (i=1,2)."), std::string::npos);
}

TEST_F(OdeRunTest, PendulumConservesEnergy) {
  Line("Variable q''");
  Line("Constant g, L");
  Line("q'' = -g/L*sin(q)");
  Line("Energy = 0.5*L^2*q'^2 - g*L*cos(q)");
  Line("Input g = 9.81, L = 0.5, q = 1.2, q' = 0, tFinal = 4, tStep = 0.2, absError = 1.0E-10, relError = 1.0E-11");
  Line("Output t, q, Energy");
  ASSERT_EQ(Line("ODE() pendulum"), 1) << Numbers();
  const auto rows = DataRows(Read("pendulum.1"));
  ASSERT_EQ(rows.size(), 21u);
  const double e0 = -9.81 * 0.5 * std::cos(1.2);
  double lowest = 10;
  double highest = -10;
  for (const auto& row : rows) {
    EXPECT_NEAR(row[2], e0, 1e-6 * std::fabs(e0)) << row[0];
    lowest = std::min(lowest, row[1]);
    highest = std::max(highest, row[1]);
  }
  // It swings between the release angle and its mirror image.
  EXPECT_NEAR(highest, 1.2, 1e-3);
  EXPECT_LT(lowest, -1.0);
}

// A mass on a spring with a damper of exponent n between it and the origin: the energy
// m*x'^2/2 + k*(x-L)^2/2, formed from the rows, only decreases (its rate is -c*|x'|^(n+1)),
// through approaches and recessions alike, and a run starting at rest has a real force.
TEST_F(OdeRunTest, ADamperOfAnyExponentOnlyTakesEnergy) {
  for (const char* exponent : {"2", "0.5"}) {
    SCOPED_TRACE(exponent);
    TearDown();
    SetUp();
    for (const std::string line : {std::string("NewtonianFrame N"), std::string("Particle P"),
                                   std::string("Variable x''"), std::string("Constant c, k, L"),
                                   std::string("SetGeneralizedSpeed(x')"), std::string("P.SetMass(2)"),
                                   std::string("P.Translate(No, x*Nx>)"), std::string("P.AddForceSpring(No, k, L)"),
                                   std::string("P.AddForceDamper(No, c, ") + exponent + ")",
                                   std::string("KaneEq = GetDynamicsKane()"),
                                   std::string("Input c = 0.8, k = 5, L = 2, x = 2.5, x' = 0, tFinal = 4, tStep = 0.05, "
                                               "absError = 1.0E-11, relError = 1.0E-11"),
                                   std::string("Output t, x, x'")}) {
      ASSERT_NE(Line(line.c_str()), 0) << line << "\n" << console->Text();
    }
    ASSERT_EQ(Line("ODE(KaneEq, x'') damped"), 1) << Numbers() << "\n" << console->Text();
    const auto rows = DataRows(Read("damped.1"));
    ASSERT_EQ(rows.size(), 81u);
    auto energy = [](const std::vector<double>& row) {
      return 2 * row[2] * row[2] / 2 + 5 * (row[1] - 2) * (row[1] - 2) / 2;
    };
    bool approached = false;
    bool receded = false;
    // The rows carry 7 digits: the energy is known to a few parts in a million.
    for (size_t i = 1; i < rows.size(); ++i) {
      approached = approached || rows[i][2] < -0.1;
      receded = receded || rows[i][2] > 0.1;
      EXPECT_LE(energy(rows[i]), energy(rows[i - 1]) + 2e-5) << rows[i][0];
    }
    EXPECT_TRUE(approached && receded);
    EXPECT_LT(energy(rows.back()), 0.9 * energy(rows.front()));
  }
}

// Torque and force dampers of every kind of exponent released from rest: the run starts (no
// division by zero at rest, where the loads are zero), and each system's energy changes by
// the work of its damper, integrated from the rate law -c*|rate|^(n+1): Et and Ef, the
// energies less that work, keep their starting values g*R*sin(1) and k*(x-L)^2/2.
TEST_F(OdeRunTest, DampersOfAnyExponentStartFromRestAndTakeTheWorkOfTheirLaw) {
  for (const char* exponent : {"0", "0.5", "1", "1.5", "2", "3"}) {
    SCOPED_TRACE(exponent);
    TearDown();
    SetUp();
    for (const std::string& line : DampedModelLines(exponent, exponent)) {
      ASSERT_NE(Line(line.c_str()), 0) << line << "\n" << console->Text();
    }
    ASSERT_EQ(Line("ODE(Eqs, q'', x'') damped"), 1) << Numbers() << "\n" << console->Text();
    const auto rows = DataRows(Read("damped.1"));
    ASSERT_EQ(rows.size(), 31u);
    const double et = 9.81 * 0.5 * std::sin(1.0), ef = 5 * 0.5 * 0.5 / 2;
    for (const auto& row : rows) {
      ASSERT_EQ(row.size(), 7u);
      // The rows carry 7 digits.
      EXPECT_NEAR(row[5], et, 3e-6) << row[0];
      EXPECT_NEAR(row[6], ef, 1e-6) << row[0];
    }
    // Both moved, and both dampers took work.
    EXPECT_GT(std::fabs(rows[5][1]), 0.5);
    EXPECT_GT(std::fabs(rows[5][2]), 0.05);
    EXPECT_LT(rows.back()[3], -1e-3);
    EXPECT_LT(rows.back()[4], -1e-3);
  }
}

TEST_F(OdeRunTest, PrintIntervalsChooseTheRows) {
  Line("Variable x'");
  Line("x' = 1");
  Line("Input tFinal = 1, tStep = 0.1, printIntScreen = 0, printIntFile = 3");
  ASSERT_EQ(Line("ODE() ramp"), 1) << Numbers();
  const auto rows = DataRows(Read("ramp.1"));
  // Every third point, and the first and the last.
  std::vector<double> times;
  for (const auto& row : rows) times.push_back(row[0]);
  ASSERT_EQ(times.size(), 5u);
  EXPECT_NEAR(times[0], 0.0, 1e-12);
  EXPECT_NEAR(times[1], 0.3, 1e-12);
  EXPECT_NEAR(times[3], 0.9, 1e-12);
  EXPECT_NEAR(times[4], 1.0, 1e-12);
  for (const auto& row : rows) EXPECT_NEAR(row[1], row[0], 1e-9);
  EXPECT_EQ(console->Text().find("% FILE: ramp.1"), std::string::npos);  // nothing on the screen
}

TEST_F(OdeRunTest, IntegratesBackwards) {
  Line("Variable x'");
  Line("x' = x");
  Line("Input x = 1, tInitial = 1, tFinal = 0, tStep = -0.25, absError = 1.0E-10");
  ASSERT_EQ(Line("ODE() back"), 1) << Numbers();
  const auto rows = DataRows(Read("back.1"));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_NEAR(rows.back()[0], 0.0, 1e-12);
  EXPECT_NEAR(rows.back()[1], std::exp(-1.0), 1e-6);
}

TEST_F(OdeRunTest, SingularCoupledEquationsStopTheRunWithTheErrorLine) {
  Line("Variable x'");
  Line("Input x = 1, tFinal = 2, tStep = 0.5");
  // The coefficient of x' drops to 0 at t = 1.
  EXPECT_EQ(Line("ODE(ceil(1 - t)*x' = 1, x') sing"), 0);
  EXPECT_TRUE(log->Has("718")) << Numbers();
  const std::string text = Read("sing.1");
  const size_t error = text.find("\n\n% ERROR: Numerical method failed at t = ");
  ASSERT_NE(error, std::string::npos) << text;
  // The line ends the file: the point the integration stopped at (the last it reached, whose
  // row is the last), and why, with the point of the step where the equations were singular.
  EXPECT_EQ(text.substr(error), "\n\n% ERROR: Numerical method failed at t =  5.00000000E-01 (the coefficient matrix of the "
                                "linear equations is singular at t = 1.00000000E+00)\n");
  const auto rows = DataRows(text);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_NEAR(rows[1][1], 1.5, 1e-9);  // x = 1 + t before the coefficient vanished
}

TEST_F(OdeRunTest, UnspecifiedQuantityIsReportedAndTakenAsZero) {
  Line("Variable x'");
  Line("Specified push");
  Line("x' = 1 + push");
  Line("Input tFinal = 1, tStep = 0.5");
  ASSERT_EQ(Line("ODE() spec"), 1) << Numbers();
  EXPECT_EQ(log->ArgumentsOf("038").at(0), "push");
  const auto rows = DataRows(Read("spec.1"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NEAR(rows.back()[1], 1.0, 1e-9);
}

TEST(OutputFileFormat, ColumnGeometryFollowsTheDigits) {
  GetSettings().digits = 7;
  EXPECT_EQ(GetNumberColumnWidth(), 14u);
  EXPECT_EQ(MakeNumberColumnFormat(), "%- 14.6E");
  const std::vector<OutputColumn> columns = {FormatOutputColumnTitle("t", "sec"),
                                             FormatOutputColumnTitle("averyveryverylongname", "")};
  EXPECT_EQ(columns[1].title, "averyveryveryl");  // cut to the number width
  EXPECT_EQ(FormatOutputFileHeader("run.1", columns),
            "% FILE: run.1\n%\n%       t       averyveryveryl\n%     (sec)         (UNITS)\n\n");
  EXPECT_EQ(FormatOutputRow({1.0, -2.5e-100}, columns), "  1.000000E+00  -2.500000E-100\n");
  GetSettings().digits = 10;
  EXPECT_EQ(MakeNumberColumnFormat(), "%- 17.9E");
  GetSettings().digits = 7;
  EXPECT_EQ(FormatOutputFileMessage("run", 1), "Output is in the file run.1.");
  EXPECT_EQ(FormatOutputFileMessage("run", 3), "Output is in the files run.i  (i=1,2,3).");
  EXPECT_EQ(FormatOutputFileMessage("run", 6), "Output is in the files run.i  (i=1, ..., 6).");
  EXPECT_EQ(FormatOutputFileMessage("run", 0), "");
  // Rows are read back whether glibc wrote two or three exponent digits.
  const std::vector<double> back = ReadRow("  1.000000E-05  -2.500000E-100");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_DOUBLE_EQ(back[1], -2.5e-100);
}

}  // namespace

namespace {

TEST_F(OdeRunTest, RequestedUnitsScaleTheColumns) {
  Line("Variable u'");
  Line("u' = 1");
  Line("Input tFinal = 1, tStep = 0.5");
  Line("Output u cm, u' cm/s");
  ASSERT_EQ(Line("ODE() speed"), 1) << Numbers();
  const std::string text = Read("speed.1");
  EXPECT_EQ(SplitLines(text).at(3), "%     (cm)          (cm/s)");
  const auto rows = DataRows(text);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NEAR(rows[2][0], 100.0, 1e-9);  // 1 meter
  EXPECT_NEAR(rows[2][1], 100.0, 1e-9);
}

}  // namespace

namespace {

TEST_F(OdeRunTest, CoupledEquationsAreSolvedAtEveryStep) {
  Line("Variable u', v'");
  Line("Zero = [u' + v' - 1; u' - v' - 2*t]");
  Line("Input tFinal = 1, tStep = 0.25");
  ASSERT_EQ(Line("ODE(Zero, u', v') coupled"), 1) << Numbers();
  const auto rows = DataRows(Read("coupled.1"));
  ASSERT_EQ(rows.size(), 5u);
  for (const auto& row : rows) {
    const double t = row[0];
    EXPECT_NEAR(row[1], t / 2 + t * t / 2, 1e-9);  // u' = 1/2 + t
    EXPECT_NEAR(row[2], t / 2 - t * t / 2, 1e-9);  // v' = 1/2 - t
  }
}

}  // namespace

namespace {

// One pass per loop value, all into the same file: each pass starts again from the initial
// values, and its rows follow the closed form for its own rate.
TEST_F(OdeRunTest, LoopRunsOnePassPerValue) {
  Line("Variable x'");
  Line("Constant k");
  Line("x' = -k*x");
  Line("Input x = 2, tFinal = 1, tStep = 0.25, absError = 1.0E-10");
  Line("Output t, x, k");
  ASSERT_EQ(Line("ODE(), [k = 0.5, 2, 0.5] decays"), 1) << Numbers();
  const auto rows = DataRows(Read("decays.1"));
  ASSERT_EQ(rows.size(), 20u);  // four rates, five points each
  for (size_t i = 0; i < rows.size(); ++i) {
    const double k = 0.5 * static_cast<double>(i / 5 + 1);
    EXPECT_NEAR(rows[i][0], 0.25 * static_cast<double>(i % 5), 1e-12) << i;
    EXPECT_DOUBLE_EQ(rows[i][2], k) << i;
    EXPECT_NEAR(rows[i][1], 2 * std::exp(-k * rows[i][0]), 1e-6) << i;  // seven digits written
  }
  // One completion line for the whole run.
  const std::string out = console->Text();
  const size_t first = out.find("\nODE completed  ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(out.find("\nODE completed  ", first + 1), std::string::npos);
  EXPECT_FALSE(log->Has("734")) << Numbers();
}

// Nested loops run the first one outermost; a bound may be an Input constant or the value
// of an outer loop, a negative step counts down, and loop units convert the bounds.
TEST_F(OdeRunTest, NestedLoopsAndTheirBounds) {
  Line("Variable x'");
  Line("Constant a, b, top");
  Line("x' = a + b");
  Line("Input top = 2, tFinal = 1, tStep = 1");
  Line("Output a, b, x");
  ASSERT_EQ(Line("ODE(), [a = top, 1, -1; b = 0, a, 1] sums"), 1) << Numbers();
  const std::vector<std::vector<double>> passes = {{2, 0}, {2, 1}, {2, 2}, {1, 0}, {1, 1}};
  const auto rows = DataRows(Read("sums.1"));
  ASSERT_EQ(rows.size(), 2 * passes.size());
  for (size_t p = 0; p < passes.size(); ++p) {
    for (size_t r = 0; r < 2; ++r) {
      const auto& row = rows[2 * p + r];
      EXPECT_DOUBLE_EQ(row[0], passes[p][0]) << p;
      EXPECT_DOUBLE_EQ(row[1], passes[p][1]) << p;
      EXPECT_NEAR(row[2], static_cast<double>(r) * (passes[p][0] + passes[p][1]), 1e-9) << p;
    }
  }
  // 0 to 2 centimetres in steps of 1 centimetre: y integrates them in meters, and c is
  // written back in the loop's centimetres, as its heading names them.
  Line("Constant c");
  Line("Variable y'");
  Line("y' = c");
  ASSERT_EQ(Line("ClearOutput 1"), 1);
  Line("Output c, y");
  ASSERT_EQ(Line("ODE(), [c cm = 0, 2, 1] units"), 1) << Numbers();
  const auto scaled = DataRows(Read("units.1"));
  ASSERT_EQ(scaled.size(), 6u);
  EXPECT_EQ(SplitLines(Read("units.1")).at(3), "%     (cm)          (UNITS)");
  for (size_t p = 0; p < 3; ++p) {
    EXPECT_NEAR(scaled[2 * p][0], static_cast<double>(p), 1e-13);
    EXPECT_NEAR(scaled[2 * p + 1][1], 0.01 * static_cast<double>(p), 1e-12);
  }
}

TEST_F(OdeRunTest, LoopWithoutValuesIsRefused) {
  Line("Variable x'");
  Line("Constant k");
  Line("x' = -k*x");
  Line("Input tFinal = 1, tStep = 0.5");
  for (const char* range : {"[k = 1, 3, 0]", "[k = 1, 3, -1]", "[k = 3, 1, 1]"}) {
    log->Clear();
    const std::string line = std::string("ODE(), ") + range + " none";
    EXPECT_EQ(Line(line.c_str()), 0) << range;
    EXPECT_TRUE(log->Has("981")) << range << " " << Numbers();
    EXPECT_EQ(log->ArgumentsOf("981").at(0), "k");
    EXPECT_FALSE(Exists("none.1")) << range;
  }
}

// The equations may be a matrix literal of equations, "=" or ":=" inside, or expressions.
TEST_F(OdeRunTest, EquationsWrittenInsideAMatrixLiteral) {
  Line("Variable u', v'");
  Line("Input tFinal = 1, tStep = 0.25");
  ASSERT_EQ(Line("ODE([u' + v' = 1; u' - v' := 2*t], u', v') literal"), 1) << Numbers();
  ASSERT_EQ(Line("ODE([u' + v' - 1; (u' - v') = (2*t)], u', v') mixed"), 1) << Numbers();
  for (const char* file : {"literal.1", "mixed.1"}) {
    const auto rows = DataRows(Read(file));
    ASSERT_EQ(rows.size(), 5u) << file;
    for (const auto& row : rows) {
      const double t = row[0];
      EXPECT_NEAR(row[1], t / 2 + t * t / 2, 1e-9) << file;
      EXPECT_NEAR(row[2], t / 2 - t * t / 2, 1e-9) << file;
    }
  }
}

// Files whose requests hold only matrices have no scalar quantity: the run names none.
TEST_F(OdeRunTest, NoFileMessageWhenNoFileHoldsAScalar) {
  Line("Variable x'");
  Line("x' = -x");
  Line("M = [x; 2*x]");
  Line("Input x = 1, tFinal = 1, tStep = 0.5, absError = 1.0E-10");
  Line("Output M");
  ASSERT_EQ(Line("ODE() matrices"), 1) << Numbers();
  const auto rows = DataRows(Read("matrices.1"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NEAR(rows[2][1], 2 * std::exp(-1.0), 1e-6);
  EXPECT_EQ(console->Text().find("Output is in the file"), std::string::npos);
  Line("Output x");
  ASSERT_EQ(Line("ODE() mixed"), 1) << Numbers();
  EXPECT_NE(console->Text().find("Output is in the files mixed.i  (i=1,2)."), std::string::npos);
}

}  // namespace

namespace {

// Without Input values the run takes the same defaults as the input file of a generated
// program: a step of 0.005 of the span, written as a number, and relError 1.0E-(digits + 1).
TEST_F(OdeRunTest, MissingParametersTakeTheInputDefaults) {
  Line("Variable x'");
  Line("x' = 1");
  Line("Input tFinal = 2");
  ASSERT_EQ(Line("ODE() defaults"), 1) << Numbers();
  std::map<std::string, std::string> used;
  for (const LoggedMessage& m : log->messages()) {
    if (m.number == "267" && m.arguments.size() >= 2) used[m.arguments[0]] = m.arguments[1];
  }
  EXPECT_EQ(used["tStep"], "0.01");
  EXPECT_EQ(used["relError"], "1.0E-08");
  const auto rows = DataRows(Read("defaults.1"));
  ASSERT_EQ(rows.size(), 201u);
  EXPECT_NEAR(rows[100][0], 1.0, 1e-12);
}

// A value whose units cannot be converted into the unit system is no number of the model: the
// run names every such value and does not start, instead of going on with 0 or the number as
// typed. (Units are refused where they are typed; an older session could have stored them.)
TEST_F(OdeRunTest, AValueThatCannotBeConvertedStopsTheRunBeforeItStarts) {
  Line("Variable x'");
  Line("Constant c1");
  Line("x' = -c1*x");
  Line("Input c1 = 3 m, x = 1 m, tFinal = 0.2 s");
  for (const char* name : {"c1", "x", "tFinal"}) SetSymbolUnitsText(*FindSymbol(name, false, false), "parsnips");
  log->Clear();
  EXPECT_EQ(Line("ODE() pp"), 0);
  std::vector<std::string> named;
  for (const LoggedMessage& m : log->messages()) {
    if (m.number == "462") named.push_back(m.arguments.at(0));
  }
  EXPECT_EQ(named, (std::vector<std::string>{"x", "tFinal", "c1"})) << Numbers();
  EXPECT_TRUE(log->Has("992"));
  EXPECT_FALSE(Exists("pp.1"));
  EXPECT_EQ(console->Text().find("ODE completed"), std::string::npos);
}

}  // namespace
