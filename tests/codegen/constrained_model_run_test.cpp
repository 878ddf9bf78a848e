// Models whose speeds are constrained by Constrain: Kane's equations in the independent speeds
// alone, under every SetAutoRhs setting, and an in-program run of them against the closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>

#include "codegen/codegen_fixture.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "support/numeric_eval.h"

namespace {

struct Settings {
  const char* autoRhs;
  const char* autoZee;
};

void PrintTo(const Settings& s, std::ostream* os) { *os << "SetAutoRhs " << s.autoRhs << ", SetAutoZee " << s.autoZee; }

class ConstrainedModelRunTest : public CodegenTest, public ::testing::WithParamInterface<Settings> {};

// Whether the expression refers to the Symbol named so.
bool RefersTo(const ExprNode* list, const Symbol* s) {
  for (const ExprNode* n = list; n; n = n->next) {
    if (n->kind >= kNodeSymbolFirst && n->kind < kNodeMatrix && n->GetSymbol() == s) return true;
  }
  return false;
}

// A disk of radius R rolling on a line (v + R*w = 0), pushed by F along Nx> and turned by Tq:
// (J + m*R^2)*w' = Tq - F*R, so from rest w = (Tq - F*R)/(J + m*R^2)*t.
TEST_P(ConstrainedModelRunTest, ARollingDiskSimulatesInTheIndependentSpeed) {
  const Settings c = GetParam();
  {
    for (const std::string& line :
         {std::string("SetAutoZee ") + c.autoZee, std::string("SetAutoRhs ") + c.autoRhs, std::string("NewtonianFrame N"),
          std::string("RigidBody D"), std::string("Constant R, m, J, F, Tq"), std::string("Variable x', th', v', w'"),
          std::string("SetGeneralizedSpeed(v, w)"), std::string("x' = v"), std::string("th' = w"),
          std::string("D.SetMass(m)"), std::string("D.SetInertia(Dcm, J, J, J)"),
          std::string("D.SetAngularVelocityAcceleration(N, w*Nz>)"),
          std::string("Dcm.SetVelocityAcceleration(N, v*Nx>)"), std::string("Dcm.AddForce(F*Nx>)"),
          std::string("D.AddTorque(Tq*Nz>)"), std::string("Dependent = [v + R*w]"),
          std::string("Constrain(Dependent[v])"), std::string("Kane = GetDynamicsKane()"),
          std::string("Inertia = GetGeneralizedEffectiveForce()")}) {
      ASSERT_NE(Line(line.c_str()), 0) << line << "\n" << console->Text();
    }
    const Symbol* v = Find("v");
    const Symbol* vDt = Find("v'");
    ASSERT_TRUE(v && vDt);
    const std::map<std::string, double> values{{"R", 0.5}, {"m", 2}, {"J", 0.3}, {"F", 1}, {"Tq", 3}, {"w'", 0.7},
                                               {"w", -1.1}};
    for (const char* name : {"Kane", "Inertia"}) {
      const Symbol* matrix = Find(name);
      ASSERT_TRUE(matrix && matrix->kind == kKindMatrix) << name;
      ASSERT_EQ(CountMatrixCells(*matrix), 1u) << name;
      const ExprNode* cell = matrix->value.cells[0];
      EXPECT_FALSE(RefersTo(cell, v) || RefersTo(cell, vDt)) << name;
      if (std::string(c.autoZee) == "ON") continue;  // z values are checked by the run
      const double inertia = (0.3 + 2 * 0.25) * 0.7;
      const double expected = std::string(name) == "Kane" ? inertia - 3 + 1 * 0.5 : inertia;
      EXPECT_NEAR(EvaluateTokens(cell, values).real(), expected, 1e-12) << name;
    }
    ASSERT_NE(Line("Input R = 0.5, m = 2, J = 0.3, F = 1, Tq = 3, w = 0, tFinal = 1, tStep = 0.1, absError = 1.0E-10"),
              0);
    ASSERT_NE(Line("Output t, w"), 0);
    ASSERT_EQ(Line("ODE(Kane, w') disk"), 1) << Numbers() << "\n" << console->Text();
    const std::vector<std::string> lines = SplitLines(Read("disk.1"));
    ASSERT_EQ(lines.size(), 16u);
    for (size_t i = 5; i < lines.size(); ++i) {
      const std::vector<double> row = ReadRow(lines[i]);
      ASSERT_EQ(row.size(), 2u) << lines[i];
      EXPECT_NEAR(row[1], (3 - 1 * 0.5) / (0.3 + 2 * 0.25) * row[0], 1e-9) << lines[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EverySetAutoRhs, ConstrainedModelRunTest,
                         ::testing::Values(Settings{"OFF", "OFF"}, Settings{"ON", "OFF"}, Settings{"ALL", "OFF"},
                                           Settings{"ON", "ON"}),
                         [](const ::testing::TestParamInfo<Settings>& info) {
                           return std::string("AutoRhs") + info.param.autoRhs + "AutoZee" + info.param.autoZee;
                         });

}  // namespace
