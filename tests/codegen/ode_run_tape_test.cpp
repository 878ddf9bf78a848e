// The in-program run on its numeric tape: the same output files as the tree evaluation to the
// byte, the tree taking over where the tape steps aside, no memory taken per derivative call,
// and the progress shown on a terminal during a long run.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "codegen/codegen_fixture.h"
#include "codegen/heap_counter.h"
#include "codegen/run/ode_run.h"
#include "codegen/run/run_progress.h"
#include "interpreter/console/console_state.h"
#include "interpreter/platform/environment.h"
#include "interpreter/memory/memory_pools.h"
#include "support/workspace_release.h"

namespace {

// Restores the tape's switches and counters after a test.
class TapeControlGuard {
 public:
  TapeControlGuard() : saved_(GetOdeRunTapeControl()) { GetOdeRunTapeControl() = OdeRunTapeControl{}; }
  ~TapeControlGuard() { GetOdeRunTapeControl() = saved_; }
  TapeControlGuard(const TapeControlGuard&) = delete;
  TapeControlGuard& operator=(const TapeControlGuard&) = delete;

 private:
  OdeRunTapeControl saved_;
};

// The models have particles with masses of their own: those are released too.
class OdeRunTapeTest : public CodegenTest {
 protected:
  void TearDown() override {
    ReleaseWorkspaceValuesForTest();
    CodegenTest::TearDown();
  }
};

struct Model {
  const char* name;
  std::vector<const char*> lines;  // the last one runs the ODE into files named after the model
  unsigned files;
};

void PrintTo(const Model& model, std::ostream* out) { *out << model.name; }

const Model kModels[] = {
    // Kane's equations of a double pendulum, solved for the accelerations, with the energy
    // check (a quantity of the point after the step) and a requested unit.
    {"pendulum",
     {"SetAutoZee OFF", "NewtonianFrame N", "Point O(N)", "Particle P1, P2", "Constant L1, L2, m1, m2, g",
      "Variable q1', q2', u1', u2'", "SetGeneralizedSpeed(u1, u2)", "q1' = u1", "q2' = u2", "P1.SetMass(m1)",
      "P2.SetMass(m2)", "P1.SetPosition(O, L1*(sin(q1)*Nx> - cos(q1)*Ny>))",
      "P2.SetPosition(P1, L2*(sin(q2)*Nx> - cos(q2)*Ny>))", "P1.SetVelocityAcceleration(N, O)",
      "P2.SetVelocityAcceleration(N, P1)", "System.AddForceGravity(-g*Ny>)", "Zero = GetDynamicsKane()",
      "Solve(Zero, u1', u2')", "E = System.GetEnergyCheckKane()",
      "Input L1 = 1, L2 = 0.5, m1 = 2, m2 = 1, g = 9.81, q1 = 1, q2 = -0.5, u1 = 0.3, u2 = 2",
      "Input tFinal = 2, tStep = 0.1, absError = 1.0E-10, relError = 1.0E-10",
      "Output t, q1 deg, q2, E, WCheck", "ODE() pendulum"},
     2},
    // Coupled equations solved at every point, with AutoZee's intermediate variables.
    {"coupled",
     {"SetAutoZee ON", "Variable x', y', u', v'", "Constant k", "x' = u", "y' = v",
      "Zero = [(1 + x^2)*u' + sin(y)*v' - cos(t) + k*x; cos(x)*u' + (2 + y^2)*v' - u*v]",
      "Input k = 3, x = 0.5, y = -0.25, tFinal = 3, tStep = 0.25, absError = 1.0E-9, relError = 1.0E-9",
      "ODE(Zero, u', v') coupled"},
     1},
    // Loops (a constant of each pass depends on the loop value) and a quantity to be
    // specified.
    {"looped",
     {"Variable x', y'", "Constant a, w", "Specified f", "c = 2*a^2 + 1", "x' = -c*x + f", "y' = sin(w*t)*x",
      "Input x = 1, w = 3, tFinal = 1, tStep = 0.125", "Output t, x, y, c", "ODE(), [a = 0.5, 1.5, 0.5] looped"},
     1},
};

class OdeRunTapeFilesTest : public OdeRunTapeTest, public ::testing::WithParamInterface<Model> {
 protected:
  std::vector<std::string> ReadFiles(const char* name, unsigned files) const {
    std::vector<std::string> texts;
    for (unsigned k = 1; k <= files; ++k) texts.push_back(Read(std::string(name) + "." + std::to_string(k)));
    return texts;
  }
};

TEST_P(OdeRunTapeFilesTest, TapeRunsWriteTheTreeRunsFilesToTheByte) {
  TapeControlGuard guard;
  OdeRunTapeControl& tape = GetOdeRunTapeControl();
  const Model& model = GetParam();
  for (size_t i = 0; i + 1 < model.lines.size(); ++i) Line(model.lines[i]);
  tape.enabled = false;
  ASSERT_EQ(Line(model.lines.back()), 1) << Numbers();
  const std::vector<std::string> tree = ReadFiles(model.name, model.files);
  tape = OdeRunTapeControl{};
  tape.compareWithTree = true;
  ASSERT_EQ(Line(model.lines.back()), 1) << Numbers();
  EXPECT_EQ(ReadFiles(model.name, model.files), tree);
  // Every instruction of every point on the tape, each number the tree's.
  EXPECT_GT(tape.tapeValues, 100u);
  EXPECT_EQ(tape.treeValues, 0u);
  EXPECT_EQ(tape.pointsAside, 0u);
  EXPECT_EQ(tape.compared, tape.tapeValues);
  EXPECT_EQ(tape.mismatches, 0u);
}

// The tape as machine code and through its interpreter alone write the same files.
TEST_P(OdeRunTapeFilesTest, MachineCodeRunsWriteTheInterpretersFilesToTheByte) {
  TapeControlGuard guard;
  const Model& model = GetParam();
  for (size_t i = 0; i + 1 < model.lines.size(); ++i) Line(model.lines[i]);
  ASSERT_TRUE(SetEnvironmentValue("KINETRA_NO_NATIVE_TAPE", "1"));
  const uint8_t interpreted = Line(model.lines.back());
  SetEnvironmentValue("KINETRA_NO_NATIVE_TAPE", nullptr);
  ASSERT_EQ(interpreted, 1) << Numbers();
  const std::vector<std::string> files = ReadFiles(model.name, model.files);
  ASSERT_EQ(Line(model.lines.back()), 1) << Numbers();
  EXPECT_EQ(ReadFiles(model.name, model.files), files);
  EXPECT_EQ(GetOdeRunTapeControl().pointsAside, 0u);
  EXPECT_GT(GetOdeRunTapeControl().tapeValues, 100u);
}

INSTANTIATE_TEST_SUITE_P(Models, OdeRunTapeFilesTest, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<Model>& info) { return std::string(info.param.name); });

// Past t = 1.75, exp(z) no longer folds (the fold leaves exp of more than 709.78 alone): the
// tape steps aside at every point and the tree finds 0 * exp(z) = 0 as it always did.
TEST_F(OdeRunTapeTest, TheTreeTakesOverWhereTheTapeStepsAside) {
  TapeControlGuard guard;
  OdeRunTapeControl& tape = GetOdeRunTapeControl();
  Line("Variable x', z'");
  Line("Constant c");
  Line("x' = c*exp(z) + 1");
  Line("z' = 400");
  Line("Input c = 0, tFinal = 2, tStep = 0.25");
  tape.enabled = false;
  ASSERT_EQ(Line("ODE() aside"), 1) << Numbers();
  const std::string tree = Read("aside.1");
  tape = OdeRunTapeControl{};
  ASSERT_EQ(Line("ODE() aside"), 1) << Numbers();
  EXPECT_EQ(Read("aside.1"), tree);
  EXPECT_GT(tape.pointsAside, 0u);
  EXPECT_GT(tape.treeValues, 0u);
  EXPECT_GT(tape.tapeValues, 0u);  // before t = 1.75, and z' at every point
}

// A symbol without a number fails the run with the tree's messages.
TEST_F(OdeRunTapeTest, MissingValuesFailWithTheTreesMessages) {
  TapeControlGuard guard;
  Line("Variable x'");
  Line("Specified s'");
  Line("x' = s'");
  Line("Input tFinal = 1, tStep = 0.5");
 
  const uint8_t treeResult = Line("ODE() missing");
  const std::string treeMessages = Numbers();
  const std::string treeFile = Read("missing.1");
  log->Clear();
  GetOdeRunTapeControl().enabled = true;
  EXPECT_EQ(Line("ODE() missing"), treeResult);
  EXPECT_EQ(Numbers(), treeMessages);
  EXPECT_EQ(Read("missing.1"), treeFile);
}

// What one run takes from the heap and from the node arena does not depend on how many steps
// it takes: nothing is allocated per derivative call.
TEST_F(OdeRunTapeTest, DerivativeCallsTakeNoMemory) {
  for (const char* line : kModels[0].lines) {
    if (std::string(line).rfind("Input tFinal", 0) == 0 || std::string(line).rfind("ODE", 0) == 0) continue;
    Line(line);
  }
  Line("SetAutoOverwrite ALL");  // the spans below replace the Input values
  Line("Input absError = 1.0E-10, relError = 1.0E-10, printIntScreen = 0, printIntFile = 0");
  struct Taken {
    uint64_t allocations, nodeBlocks, pooled;
  };
  auto run = [&](const char* span) {
    Line(span);
    const uint64_t pooled = GetMemoryPools().bytesRequested;
    log->Clear();  // the same messages every time, into the room the log has
    uint8_t result;
    uint64_t allocations;
    {
      HeapCountScope heap;
      result = Line("ODE() flat");
      allocations = heap.count();
    }
    EXPECT_EQ(result, 1) << Numbers();
    // The node arena keeps the blocks it grew to until the next command.
    return Taken{allocations, GetMemoryPools().exprNodeArena.blockCount, GetMemoryPools().bytesRequested - pooled};
  };
  run("Input tFinal = 5, tStep = 0.1");  // the lists the run keeps grow to their size
  const Taken once = run("Input tFinal = 5, tStep = 0.1");
  const Taken tenTimes = run("Input tFinal = 50, tStep = 0.1");
  EXPECT_EQ(tenTimes.allocations, once.allocations);
  EXPECT_EQ(tenTimes.nodeBlocks, once.nodeBlocks);
  EXPECT_EQ(tenTimes.pooled, once.pooled);
}

// The progress of a run on a terminal: shown after two seconds (here a clock that moves a
// second per look), written over itself and erased before the run's own lines. The console
// output with the status lines taken out is that of a run on no terminal.
TEST_F(OdeRunTapeTest, LongRunsShowTheirProgressOnATerminalOnly) {
  static double now = 0.0;
  now = 0.0;
  GetRunProgressClock() = [] { return now += 1.0; };
  Line("Variable x'");
  Line("x' = -x");
  Line("Input x = 1, tFinal = 100, tStep = 1, printIntScreen = 0");
  GetConsoleState().terminal = 0;
  console->Take();
  ASSERT_EQ(Line("ODE() progress"), 1) << Numbers();
  const std::string plain = console->Take();
  GetConsoleState().terminal = 1;
  ASSERT_EQ(Line("ODE() progress"), 1) << Numbers();
  const std::string shown = console->Take();
  GetRunProgressClock() = nullptr;
  EXPECT_EQ(plain.find("ODE run:"), std::string::npos);
  const size_t first = shown.find("\rODE run:  t = ");
  ASSERT_NE(first, std::string::npos) << shown;
  // Each status line is written from the start of the line; the last one is blanked out
  // before the completion line.
  std::string rest = shown;
  size_t lines = 0;
  for (size_t at; (at = rest.find("\rODE run:  t = ")) != std::string::npos; ++lines) {
    const size_t end = rest.find('\r', at + 1);
    ASSERT_NE(end, std::string::npos);
    const std::string text = rest.substr(at + 1, end - at - 1);
    EXPECT_NE(text.find("  of  100"), std::string::npos) << text;
    rest.erase(at, end - at);
  }
  EXPECT_GT(lines, 1u);
  const size_t blank = rest.find('\r');
  ASSERT_NE(blank, std::string::npos);
  const size_t blankEnd = rest.find('\r', blank + 1);
  ASSERT_NE(blankEnd, std::string::npos);
  EXPECT_EQ(rest.find_first_not_of(' ', blank + 1), blankEnd);
  rest.erase(blank, blankEnd - blank + 1);
  auto withoutSeconds = [](std::string text) {
    const size_t at = text.find("  calls to derivative function in  ");
    if (at != std::string::npos) text.erase(at, text.find("  seconds.", at) - at);
    return text;
  };
  EXPECT_EQ(withoutSeconds(rest), withoutSeconds(plain));
  EXPECT_LT(shown.rfind("\rODE run:"), shown.find("\nODE completed"));
}

}  // namespace
