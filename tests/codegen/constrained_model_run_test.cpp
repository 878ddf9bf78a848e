// Models whose speeds are constrained by Constrain: Kane's equations in the independent speeds
// alone, under every SetAutoRhs setting and with the constraint written in the speeds or in
// the coordinate rates, and an in-program run of them against the closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <ostream>
#include <string>

#include "codegen/codegen_fixture.h"
#include "codegen/shared_models.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "support/numeric_eval.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

struct Settings {
  const char* autoRhs;
  const char* autoZee;
  const char* constraint;  // the rolling condition as written: in the speeds, in the rates, or as Dt
};

void PrintTo(const Settings& s, std::ostream* os) {
  *os << "SetAutoRhs " << s.autoRhs << ", SetAutoZee " << s.autoZee << ", Dependent = [" << s.constraint << "]";
}

class ConstrainedModelRunTest : public CodegenTest, public ::testing::WithParamInterface<Settings> {
 protected:
  // The number the text evaluates to at the Input values.
  double AtInput(const std::string& text) {
    if (Line(("evaluatedAtInput = EvaluateAtInput(" + text + ")").c_str()) != 1) return std::nan("");
    const Symbol* r = Find("evaluatedAtInput");
    const ExprNode* value = r ? r->value.expr : nullptr;
    return value && value->kind == kNodeNumber && !value->next ? value->Number() : std::nan("");
  }
};

// Whether the expression refers to the Symbol named so.
bool RefersTo(const ExprNode* list, const Symbol* s) {
  for (const ExprNode* n = list; n; n = n->next) {
    if (n->kind >= kNodeSymbolFirst && n->kind < kNodeMatrix && n->GetSymbol() == s) return true;
  }
  return false;
}

// A disk of radius R rolling on a line (v + R*w = 0, or x' + R*th' = 0 with x' = v and
// th' = w), pushed by F along Nx> and turned by Tq: (J + m*R^2)*w' = Tq - F*R, so from rest
// w = (Tq - F*R)/(J + m*R^2)*t. Whatever the settings and however the condition is written,
// the model has the same equations.
TEST_P(ConstrainedModelRunTest, ARollingDiskSimulatesInTheIndependentSpeed) {
  const Settings c = GetParam();
  for (const std::string& line :
       {std::string("SetAutoZee ") + c.autoZee, std::string("SetAutoRhs ") + c.autoRhs,
        std::string("SetAutoOverwrite ALL"), std::string("NewtonianFrame N"), std::string("RigidBody K"),
        std::string("Constant R, m, J, F, Tq"), std::string("Variable x', th', v', w'"),
        std::string("SetGeneralizedSpeed(v, w)"), std::string("x' = v"), std::string("th' = w"),
        std::string("K.SetMass(m)"), std::string("K.SetInertia(Kcm, J, J, J)"),
        std::string("K.SetAngularVelocityAcceleration(N, w*Nz>)"), std::string("Kcm.SetVelocityAcceleration(N, v*Nx>)"),
        std::string("Kcm.AddForce(F*Nx>)"), std::string("K.AddTorque(Tq*Nz>)"),
        std::string("Dependent = [") + c.constraint + "]", std::string("Constrain(Dependent[v])"),
        std::string("KaneEq = GetDynamicsKane()"), std::string("GenInertia = GetGeneralizedEffectiveForce()"),
        std::string("Active = GetGeneralizedForce()"), std::string("GenMomentum = GetGeneralizedMomentum()")}) {
    ASSERT_NE(Line(line.c_str()), 0) << line << "\n" << console->Text();
  }
  const Symbol* v = Find("v");
  const Symbol* vDt = Find("v'");
  ASSERT_TRUE(v && vDt);
  for (const char* name : {"KaneEq", "GenInertia", "Active", "GenMomentum"}) {
    const Symbol* matrix = Find(name);
    ASSERT_TRUE(matrix && matrix->kind == kKindMatrix) << name;
    ASSERT_EQ(CountMatrixCells(*matrix), 1u) << name;
    if (std::string(name) == "KaneEq" || std::string(name) == "GenInertia") {
      const ExprNode* cell = matrix->value.cells[0];
      EXPECT_FALSE(RefersTo(cell, v) || RefersTo(cell, vDt)) << name;
    }
  }
  ASSERT_NE(Line("Input R = 0.5, m = 2, J = 0.3, F = 1, Tq = 3, w = 0, tFinal = 1, tStep = 0.1, absError = 1.0E-10"),
            0);
  ASSERT_NE(Line("Output t, w"), 0);
  ASSERT_EQ(Line("ODE(KaneEq, w') disk"), 1) << Numbers() << "\n" << console->Text();
  const std::vector<std::string> lines = SplitLines(Read("disk.1"));
  ASSERT_EQ(lines.size(), 16u);
  for (size_t i = 5; i < lines.size(); ++i) {
    const std::vector<double> row = ReadRow(lines[i]);
    ASSERT_EQ(row.size(), 2u) << lines[i];
    EXPECT_NEAR(row[1], (3 - 1 * 0.5) / (0.3 + 2 * 0.25) * row[0], 1e-9) << lines[i];
  }
  // The quantities themselves at a state: w' is an unknown of the run, so it is given last.
  ASSERT_NE(Line("Input w = -1.1, w' = 0.7"), 0);
  const double inertia = 0.3 + 2 * 0.25;
  EXPECT_NEAR(AtInput("GenInertia[1]"), inertia * 0.7, 1e-12);
  EXPECT_NEAR(AtInput("Active[1]"), 3 - 1 * 0.5, 1e-12);
  EXPECT_NEAR(AtInput("KaneEq[1]"), inertia * 0.7 - 3 + 1 * 0.5, 1e-12);
  EXPECT_NEAR(AtInput("GenMomentum[1]"), inertia * -1.1, 1e-12);
}

// The same disk with only the spin speed w a generalized speed, the rolling condition solved
// by SolveDt: x' = -R*w and x'' = -R*w'. Kane's equation holds x'', whose value holds the
// unknown w' of the run: the run takes the coefficient of w' through it.
class SolveDtRunTest : public CodegenTest {};

TEST_F(SolveDtRunTest, ADiskRelatedBySolveDtSimulates) {
  for (const char* line : kSolveDtDiskModel) ASSERT_NE(Line(line), 0) << line << "\n" << console->Text();
  for (const char* line :
       {"Input R = 0.5, m = 2, J = 0.3, F = 1, Tq = 3, w = 0, x = 0, tFinal = 1, tStep = 0.1, absError = 1.0E-10",
        "Output t, w, x"}) {
    ASSERT_NE(Line(line), 0) << line << "\n" << console->Text();
  }
  ASSERT_EQ(Line("ODE(KaneEq, w') disk"), 1) << Numbers() << "\n" << console->Text();
  EXPECT_FALSE(log->Has("721")) << console->Text();
  const std::vector<std::string> lines = SplitLines(Read("disk.1"));
  ASSERT_EQ(lines.size(), 16u);
  const double rate = (3 - 1 * 0.5) / (0.3 + 2 * 0.25);
  for (size_t i = 5; i < lines.size(); ++i) {
    const std::vector<double> row = ReadRow(lines[i]);
    ASSERT_EQ(row.size(), 3u) << lines[i];
    EXPECT_NEAR(row[1], rate * row[0], 1e-9) << lines[i];
    EXPECT_NEAR(row[2], -0.5 * rate * row[0] * row[0] / 2, 1e-9) << lines[i];
  }
}

// A disk rolling on a plane, heading q1, lean q2 and spin q3 with q' = u, its centre at
// x, y with x' = u4, y' = u5, and the contact point at rest: its equations with u4 and u5
// folded in are those of the disk whose centre's velocity is written through the contact
// point, w x (R*Bz>), which has no speeds to fold (formed first, in a workspace of its own,
// under the default settings).
class DiskOnAPlaneTest : public ConstrainedModelRunTest {};

TEST_P(DiskOnAPlaneTest, ItsEquationsAreThoseOfItsContactPoint) {
  const Settings c = GetParam();
  const char* declarations[] = {"SetAutoOverwrite ALL", "NewtonianFrame N", "RigidFrame A, B", "RigidBody K",
                                "Constant R, m, g, It, Ia", "Variable q1', q2', q3', x', y', u1', u2', u3', u4', u5'"};
  const char* orientation[] = {"q1' = u1",         "q2' = u2",         "q3' = u3",    "A.RotateZ(N, q1)",
                               "B.RotateX(A, q2)", "K.RotateY(B, q3)", "K.SetMass(m)", "K.SetInertia(Kcm, B, It, Ia, It)"};
  const char* state = "Input R = 0.4, m = 2, g = 9.81, It = 0.3, Ia = 0.5, q1 = 0.3, q2 = -0.4, q3 = 1.1, u1 = 0.7, "
                      "u2 = -0.2, u3 = 1.3, u1' = 0.25, u2' = -0.6, u3' = 0.45";
  auto run = [&](std::initializer_list<const char*> lines) {
    for (const char* line : lines) ASSERT_NE(Line(line), 0) << line << "\n" << console->Text();
  };
  for (const char* line : declarations) ASSERT_NE(Line(line), 0) << line;
  ASSERT_NE(Line("SetGeneralizedSpeed(u1, u2, u3)"), 0);
  for (const char* line : orientation) ASSERT_NE(Line(line), 0) << line << "\n" << console->Text();
  ASSERT_NO_FATAL_FAILURE(run({"Kcm.SetPosition(No, R*Bz>)", "v_Kcm_N> = Cross(K.GetAngularVelocity(N), R*Bz>)",
                               "a_Kcm_N> = Dt(v_Kcm_N>, N)", "System.AddForceGravity(-g*Nz>)",
                               "Direct = GetDynamicsKane()", state}));
  double expected[3];
  for (int i = 0; i < 3; ++i) expected[i] = AtInput("Direct[" + std::to_string(i + 1) + "]");
  TearDown();
  SetUp();
  ASSERT_NE(Line((std::string("SetAutoZee ") + c.autoZee).c_str()), 0);
  ASSERT_NE(Line((std::string("SetAutoRhs ") + c.autoRhs).c_str()), 0);
  for (const char* line : declarations) ASSERT_NE(Line(line), 0) << line;
  ASSERT_NE(Line("SetGeneralizedSpeed(u1, u2, u3, u4, u5)"), 0);
  for (const char* line : orientation) ASSERT_NE(Line(line), 0) << line << "\n" << console->Text();
  ASSERT_NO_FATAL_FAILURE(run({"x' = u4", "y' = u5", "Kcm.SetPosition(No, x*Nx> + y*Ny> + R*Bz>)",
                               "Kcm.SetVelocityAcceleration(N, Dt(Kcm.GetPosition(No), N))",
                               "vC> = Kcm.GetVelocity(N) + Cross(K.GetAngularVelocity(N), -R*Bz>)",
                               "Dependent = [Dot(vC>, Nx>), Dot(vC>, Ny>)]", "Constrain(Dependent[u4, u5])",
                               "System.AddForceGravity(-g*Nz>)", "KaneEq = GetDynamicsKane()", state}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(AtInput("KaneEq[" + std::to_string(i + 1) + "]"), expected[i], 1e-10) << "row " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(EverySetAutoRhs, DiskOnAPlaneTest,
                         ::testing::Values(Settings{"OFF", "OFF", ""}, Settings{"ON", "OFF", ""},
                                           Settings{"ALL", "OFF", ""}, Settings{"ON", "ON", ""},
                                           Settings{"OFF", "ON", ""}),
                         [](const ::testing::TestParamInfo<Settings>& info) {
                           return std::string("AutoRhs") + info.param.autoRhs + "AutoZee" + info.param.autoZee;
                         });

INSTANTIATE_TEST_SUITE_P(
    EverySetAutoRhs, ConstrainedModelRunTest,
    ::testing::Values(Settings{"OFF", "OFF", "v + R*w"}, Settings{"ON", "OFF", "v + R*w"}, Settings{"ALL", "OFF", "v + R*w"},
                      Settings{"ON", "ON", "v + R*w"}, Settings{"OFF", "ON", "v + R*w"},
                      Settings{"OFF", "OFF", "v + R*th'"}, Settings{"ON", "OFF", "v + R*th'"},
                      Settings{"ALL", "OFF", "v + R*th'"}, Settings{"ON", "ON", "v + R*th'"},
                      Settings{"OFF", "ON", "v + R*th'"}, Settings{"OFF", "OFF", "Dt(x + R*th)"},
                      Settings{"ON", "OFF", "Dt(x + R*th)"}, Settings{"ALL", "OFF", "Dt(x + R*th)"},
                      Settings{"ON", "ON", "Dt(x + R*th)"}, Settings{"OFF", "ON", "Dt(x + R*th)"}),
    [](const ::testing::TestParamInfo<Settings>& info) {
      std::string form = info.param.constraint[0] == 'D' ? "Dt" : std::strchr(info.param.constraint, '\'') ? "Rates"
                                                                                                           : "Speeds";
      return std::string("AutoRhs") + info.param.autoRhs + "AutoZee" + info.param.autoZee + form;
    });

}  // namespace
