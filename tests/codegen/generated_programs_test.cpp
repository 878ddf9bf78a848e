// Generated programs end to end: each model is written in every language, compiled (gcc,
// g++, gfortran in both source forms) or run (Octave), and the numbered output files it
// writes are compared with those of the in-program run of the same model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "codegen/codegen_fixture.h"
#include "program_runner.h"

namespace {

class GeneratedProgramTest : public CodegenTest {
 protected:
  // The in-program run's file name.1 (and .2, ...) as the reference.
  std::vector<std::vector<double>> Reference(const std::string& name, unsigned file = 1) {
    return ReadNumberRows(folder->path() + "/" + name + "." + std::to_string(file));
  }
  std::vector<std::vector<double>> Rows(const std::string& name, unsigned file = 1) {
    return ReadNumberRows(folder->path() + "/" + name + "." + std::to_string(file));
  }
  // Writes the program with the Code command line, builds and runs it in the folder.
  CommandResult Build(const std::string& command, const std::string& build) {
    const uint8_t result = Line(command.c_str());
    EXPECT_EQ(result, 1) << command << " " << Numbers() << console->Text();
    if (result != 1) return {};
    CommandResult built = RunInFolder(folder->path(), build);
    EXPECT_EQ(built.status, 0) << build << "\n" << built.output;
    return built;
  }
  CommandResult Run(const std::string& program) { return RunInFolder(folder->path(), program); }
  void ExpectAgree(const std::string& generated, const std::string& reference, unsigned file = 1) {
    const auto a = Rows(generated, file);
    const auto b = Reference(reference, file);
    ASSERT_FALSE(b.empty()) << reference;
    std::string why;
    EXPECT_TRUE(TablesAgree(a, b, 1e-6, &why)) << generated << "." << file << ": " << why << "\n"
                                               << ReadTextFile(folder->path() + "/" + generated + "." +
                                                               std::to_string(file));
  }
};

// x' = -k x in C: compiled with every warning, run on its input file, the same rows as the
// in-program run and the closed form.
TEST_F(GeneratedProgramTest, DecayInC) {
  Line("Variable x'");
  Line("Constant k");
  Line("x' = -k*x");
  Line("Input k = 0.7, x = 2, tFinal = 5, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  ASSERT_EQ(Line("ODE() reference"), 1) << Numbers();
  const CommandResult built = Build("ODE() decay.c", "gcc -std=c99 -Wall -o decay decay.c -lm");
  EXPECT_EQ(built.output, "") << ReadTextFile(folder->path() + "/decay.c");
  const CommandResult run = Run("./decay");
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectAgree("decay", "reference");
  for (const auto& row : Rows("decay")) EXPECT_NEAR(row[1], 2 * std::exp(-0.7 * row[0]), 1e-6);
  EXPECT_EQ(Read("decay.1").substr(0, 20), "% FILE: decay.1\n%\n% ");
}

}  // namespace
