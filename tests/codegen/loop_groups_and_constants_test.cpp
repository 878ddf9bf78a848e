// Loop lists written as groups one after another, and constants of a run that have no
// finite value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "codegen/generated_program_fixture.h"
#include "program_runner.h"

namespace {

using LoopGroupsTest = GeneratedProgramTest;

// "[a = ...], [b = ...]" is the loop list "[a = ...; b = ...]": the same nested loops, in
// the run and in a program, and no part of the file name.
TEST_F(LoopGroupsTest, LoopGroupsOneAfterAnotherAreOneLoopList) {
  for (const char* line : {"Variable x'", "Constant a, b", "x' = -a*b*x",
                           "Input x = 1, tFinal = 1, tStep = 0.5, absError = 1.0E-12, relError = 1.0E-12",
                           "Output t, x"}) {
    ASSERT_EQ(Line(line), 1) << line << " " << Numbers();
  }
  ASSERT_EQ(Line("ODE(), [a = 1, 2, 0.5; b = 1, 2, 1] listed"), 1) << Numbers();
  for (const char* command : {"ODE(), [a = 1, 2, 0.5], [b = 1, 2, 1] grouped", "ODE() [a = 1, 2, 0.5] [b = 1, 2, 1], spaced"}) {
    ASSERT_EQ(Line(command), 1) << command << " " << Numbers();
  }
  const auto listed = Rows("listed");
  ASSERT_EQ(listed.size(), 18u);  // a = 1, 1.5, 2 outside; b = 1, 2 inside; t = 0, 0.5, 1
  for (size_t i = 0; i < listed.size(); ++i) {
    const double a = 1 + 0.5 * static_cast<double>(i / 6), b = 1 + static_cast<double>((i / 3) % 2);
    EXPECT_NEAR(listed[i][1], std::exp(-a * b * listed[i][0]), 1e-6 * listed[i][1]) << i;
  }
  std::string why;
  EXPECT_TRUE(TablesAgree(Rows("grouped"), listed, 1e-12, &why)) << why;
  EXPECT_TRUE(TablesAgree(Rows("spaced"), listed, 1e-12, &why)) << why;
  // A program of the name: built, run, the run's rows.
  for (const Language& language : kLanguages) {
    if (std::string(language.extension) != "c" && std::string(language.extension) != "FOR") continue;
    const std::string name = std::string("loops") + language.suffix;
    ASSERT_TRUE(WriteBuildRun("ODE(), [a = 1, 2, 0.5], [b = 1, 2, 1]", name, language));
    EXPECT_TRUE(TablesAgree(Rows(name), listed, 1e-6, &why)) << name << ": " << why;
  }
  // A malformed group is a malformed loop list, whichever it is.
  for (const char* command : {"ODE(), [a = 1, 2, 0.5], [b = 1 2, 1] bad.c", "ODE(), [a = 1, 2, 0.5], [b = 1, 2, 1 bad.c"}) {
    log->Clear();
    EXPECT_EQ(Line(command), 0) << command;
    EXPECT_TRUE(log->Has("420")) << command << " " << Numbers();
  }
  EXPECT_FALSE(Exists("bad.c"));
}

// A constant computed from the Input values that has no finite value (a logarithm of 0, a
// division by 0) ends the run before its first step, named.
TEST_F(LoopGroupsTest, AConstantWithoutAFiniteValueEndsTheRunNamed) {
  for (const char* line : {"Variable x'", "Constant c0, g, h", "g = log(c0)", "h = 1/(c0 - 1)", "x' = -(g + h)*x",
                           "Input x = 1, tFinal = 1, tStep = 0.5", "Output t, x", "SetAutoOverwrite ALL"}) {
    ASSERT_EQ(Line(line), 1) << line << " " << Numbers();
  }
  const struct {
    const char* input;
    const char* named;
  } cases[] = {{"Input c0 = 0", "g"}, {"Input c0 = 1", "h"}};
  for (const auto& c : cases) {
    ASSERT_EQ(Line(c.input), 1);
    log->Clear();
    EXPECT_EQ(Line("ODE() run"), 0) << c.input;
    EXPECT_EQ(log->ArgumentsOf("556"), (std::vector<std::string>{c.named})) << c.input << " " << Numbers();
    EXPECT_FALSE(log->Has("737")) << Numbers();
    EXPECT_TRUE(Rows("run").empty());
  }
  // With finite constants the run goes on: x = exp(-(log(c0) + 1/(c0 - 1))*t).
  ASSERT_EQ(Line("Input c0 = 2"), 1);
  ASSERT_EQ(Line("ODE() run"), 1) << Numbers();
  const auto rows = Rows("run");
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) EXPECT_NEAR(row[1], std::exp(-(std::log(2.0) + 1.0) * row[0]), 1e-6) << row[0];
}

}  // namespace
