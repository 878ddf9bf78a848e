// Animate: the animation output requests of a pendulum, written by the in-program run and by
// a generated C program, the listing file it asks for, and the messages of the statement.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "codegen/codegen_fixture.h"
#include "codegen/output/output_requests.h"
#include "interpreter/dispatch/statement_commands.h"
#include "program_runner.h"

namespace {

class AnimateTest : public CodegenTest {
 protected:
  // A pendulum: body B turns about Nz> by q, its origin Bo hangs at L from No, and the
  // particle Q sits at L along Bx> from Bo.
  void DeclarePendulum() {
    for (const char* line : {"NewtonianFrame N", "RigidBody B", "Particle Q", "Constant L, g", "Variable q''",
                             "B.RotateZ(N, q)", "Bo.Translate(No, -L*By>)", "Q.SetPosition(Bo, L*Bx>)",
                             "q'' = -g/L*sin(q)"}) {
      ASSERT_NE(Line(line), 0) << line << " " << Numbers();
    }
  }
  std::vector<std::vector<double>> Rows(const std::string& file) const {
    return ReadNumberRows(folder->path() + "/" + file);
  }
};

constexpr double kL = 2.0;

TEST_F(AnimateTest, InProgramRunWritesPositionsAndOrientationOfEachMember) {
  DeclarePendulum();
  ASSERT_EQ(Line("Output t, q"), 1);
  ASSERT_EQ(Line("Animate(N, No, B, Q)"), 1) << Numbers();
  EXPECT_TRUE(IsAnimateRequested());
  // One request per member: the body's origin with its orientation, then the particle.
  ASSERT_EQ(CountOutputRequests(kOutputRequest), 3);
  EXPECT_STREQ(GetOutputRequest(kOutputRequest, 2)->text,
               "t,P_No_Q[1] GetLengthUnit,P_No_Q[2] GetLengthUnit,P_No_Q[3] GetLengthUnit");
  ASSERT_NE(Find("p_No_Bo"), nullptr);

  Line("Input q = 0.9, L = 2, g = 9.8, tFinal = 1.5, tStep = 0.25, absError = 1.0E-10");
  ASSERT_EQ(Line("ODE() pend"), 1) << Numbers();
  const std::string body = Read("pend.2");
  EXPECT_EQ(body.substr(0, body.find('\n', body.find("P_No_Bo[1]"))),
            "% FILE: pend.2\n%\n%       t         P_No_Bo[1]     P_No_Bo[2]     P_No_Bo[3]      N_B[1,1]       "
            "N_B[1,2]       N_B[1,3]       N_B[2,1]       N_B[2,2]       N_B[2,3]       N_B[3,1]       N_B[3,2]  "
            "     N_B[3,3]");
  EXPECT_NE(body.find("%   (second)        (meter)        (meter)        (meter)       (NoUnits)"), std::string::npos);

  const auto angles = Rows("pend.1");
  const auto frames = Rows("pend.2");
  const auto particle = Rows("pend.3");
  ASSERT_EQ(angles.size(), 7u);
  ASSERT_EQ(frames.size(), angles.size());
  ASSERT_EQ(particle.size(), angles.size());
  for (size_t r = 0; r < angles.size(); r += 2) {
    const double t = angles[r][0];
    const double q = angles[r][1];
    const double c = std::cos(q);
    const double s = std::sin(q);
    ASSERT_EQ(frames[r].size(), 13u);
    EXPECT_DOUBLE_EQ(frames[r][0], t);
    // Bo = L*(sin q, -cos q, 0) in N.
    const std::vector<double> position = {kL * s, -kL * c, 0.0};
    // Element (i,j) of N_B is n_i . b_j, with Bx> = cos q Nx> + sin q Ny>.
    const std::vector<double> rotation = {c, -s, 0, s, c, 0, 0, 0, 1};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(frames[r][1 + i], position[i], 1e-6) << "t = " << t;
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(frames[r][4 + k], rotation[k], 1e-6) << "t = " << t << " element " << k;
    // Q = Bo + L*Bx>.
    ASSERT_EQ(particle[r].size(), 4u);
    EXPECT_NEAR(particle[r][1], kL * (s + c), 1e-6);
    EXPECT_NEAR(particle[r][2], kL * (s - c), 1e-6);
    EXPECT_NEAR(particle[r][3], 0.0, 1e-12);
  }
  // It swings: the angle has left its release value.
  EXPECT_LT(angles.back()[1], 0.5);
  // The animation tools read the model's numbers from the input file of the run.
  const std::string input = Read("pend.in");
  EXPECT_NE(input.find("Constant             L"), std::string::npos) << input;
  EXPECT_NE(input.find("Initial Value        q "), std::string::npos) << input;
  // The listing file belongs to generated programs.
  EXPECT_FALSE(Exists("pend.dir"));
}

TEST_F(AnimateTest, GeneratedCProgramWritesTheListingAndTheSameFiles) {
  DeclarePendulum();
  Line("Input q = 0.9, L = 2, g = 9.8, tFinal = 1, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  // Without Animate no listing is written outside the older dialect.
  ASSERT_EQ(Line("Code ODE() plain.c"), 1) << Numbers();
  EXPECT_FALSE(Exists("plain.dir"));

  ASSERT_EQ(Line("Animate(N, No, B, Q)"), 1) << Numbers();
  ASSERT_EQ(Line("ODE() run"), 1) << Numbers();
  ASSERT_EQ(Line("Code ODE() pend.c"), 1) << Numbers();
  EXPECT_TRUE(log->Has("047"));
  EXPECT_EQ(Read("pend.dir"),
            "FILE: pend.dir\n\nOutput files created by  pend.c:\n\nFilename    Contents\n--------    --------\n"
            "pend.1      t,P_No_Bo[1],P_No_Bo[2],P_No_Bo[3],N_B[1,1],N_B[1,2],N_B[1,3],N_B[2,1],N_B[2,2],N_B[2,3],"
            "N_B[3,1],N_B[3,2],N_B[3,3]\n"
            "pend.2      t,P_No_Q[1],P_No_Q[2],P_No_Q[3]\n");

  const CommandResult built = RunInFolder(folder->path(), "gcc -std=c99 -Wall -Wextra -Werror -o pend pend.c -lm");
  ASSERT_EQ(built.status, 0) << built.output;
  const CommandResult ran = RunInFolder(folder->path(), "./pend");
  ASSERT_EQ(ran.status, 0) << ran.output;
  for (const char* k : {".1", ".2"}) {
    std::string why;
    const auto program = Rows(std::string("pend") + k);
    ASSERT_FALSE(program.empty()) << k;
    EXPECT_TRUE(TablesAgree(program, Rows(std::string("run") + k), 1e-6, &why)) << k << ": " << why;
  }
}

TEST_F(AnimateTest, DefaultMembersAndAFrameOfItsOwn) {
  DeclarePendulum();
  // Every object of the session takes part, so every point needs a position from No.
  ASSERT_EQ(Line("Bcm.SetPosition(Bo, 0>)"), 1);
  // No arguments: the Newtonian frame and its origin, every object of the session. The
  // Newtonian frame itself and the reference point write nothing.
  ASSERT_EQ(Line("Animate()"), 1) << Numbers();
  std::vector<std::string> texts;
  for (const OutputRequest& r : GetOutputRequestLists().outputs) texts.push_back(r.text);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].substr(0, 25), "t,P_No_Bo[1] GetLengthUni");  // body B
  EXPECT_NE(texts[1].find("P_No_Bcm[1]"), std::string::npos);    // particles: Bcm, Q
  EXPECT_NE(texts[2].find("P_No_Q[1]"), std::string::npos);
  EXPECT_NE(texts[3].find("P_No_Bo[1]"), std::string::npos);     // points: Bo
  EXPECT_EQ(texts[3].find("N_B"), std::string::npos);

  // One argument: that frame and its origin stand in for the Newtonian frame and its origin.
  // B itself and Bo write nothing; N, Bcm, Q and No do.
  ClearAllOutputRequests(kOutputRequest);
  ASSERT_EQ(Line("Animate(B)"), 1) << Numbers();
  ASSERT_EQ(CountOutputRequests(kOutputRequest), 4);
  const std::string text = GetOutputRequest(kOutputRequest, 0)->text;
  EXPECT_EQ(text.find("t,P_Bo_No[1] GetLengthUnit,"), 0u) << text;
  EXPECT_NE(text.find("B_N[3,3] NoUnits"), std::string::npos) << text;
  // No's position from Bo in B is L*By>.
  ASSERT_NE(Find("p_Bo_No"), nullptr);
}

TEST_F(AnimateTest, FailuresAndTheirResults) {
  DeclarePendulum();
  ASSERT_EQ(Line("Point Far"), 1);
  struct Case {
    const char* statement;
    uint8_t result;
    const char* message;
  };
  const Case cases[] = {
      {"Animate(Nowhere)", 0, "077"},
      {"Animate(N, Nowhere)", 0, "077"},
      {"Animate(N, No, Nothing)", 0, "175"},
      // B's request is added before Far fails: the workspace changed.
      {"Animate(N, No, B, Far)", 253, "570"},
  };
  for (const Case& c : cases) {
    log->Clear();
    EXPECT_EQ(Line(c.statement), c.result) << c.statement << " " << Numbers();
    EXPECT_TRUE(log->Has(c.message)) << c.statement << " " << Numbers();
    EXPECT_TRUE(log->Has("077")) << c.statement;
  }
  EXPECT_FALSE(IsAnimateRequested());
  // The matrix name held by a scalar.
  ClearAllOutputRequests(kOutputRequest);
  ASSERT_EQ(Line("Variable p_No_Q"), 1);
  log->Clear();
  EXPECT_EQ(Line("Animate(N, No, Q)"), 0);
  EXPECT_TRUE(log->Has("571")) << Numbers();
  EXPECT_EQ(CountOutputRequests(kOutputRequest), 0);
  EXPECT_FALSE(IsAnimateRequested());
}

}  // namespace

namespace {

// A second Animate of the same members adds no second request for them; ClearOutput takes
// the animation requests away and with them the animation itself.
TEST_F(AnimateTest, AnimatingTwiceAddsNothingAndClearOutputEndsTheAnimation) {
  DeclarePendulum();
  ASSERT_EQ(Line("Animate(N, No, B, Q)"), 1) << Numbers();
  const int32_t once = CountOutputRequests(kOutputRequest);
  ASSERT_EQ(once, 2);
  ASSERT_EQ(Line("Animate(N, No, B, Q)"), 1) << Numbers();
  EXPECT_EQ(CountOutputRequests(kOutputRequest), once);
  ASSERT_EQ(Line("Animate(N, No, Q)"), 1) << Numbers();
  EXPECT_EQ(CountOutputRequests(kOutputRequest), once);
  ASSERT_NE(Line("ClearOutput"), 0);
  EXPECT_EQ(CountOutputRequests(kOutputRequest), 0);
  EXPECT_FALSE(IsAnimateRequested());
  ASSERT_EQ(Line("Animate(N, No, Q)"), 1) << Numbers();
  EXPECT_TRUE(IsAnimateRequested());
  ASSERT_NE(Line("Clear Output"), 0);
  EXPECT_FALSE(IsAnimateRequested());
}

}  // namespace
