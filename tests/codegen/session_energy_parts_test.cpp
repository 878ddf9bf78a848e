// The kinetic energy split by degree in the generalized speeds: on the models of the mechanics
// session tests, and on models written in coordinate rates that stand for the speeds, the parts
// of degree 0, 1 and 2 add up to the whole energy and have their degrees, checked numerically
// at random states once every defined value is put in.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

#include "codegen/codegen_fixture.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "support/numeric_eval.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// A session and the System whose energy is split (the default one unless the session's
// default System holds members without a known motion).
struct SessionModel {
  const char* name;
  const char* system;
};

// Models whose motion is written in the coordinate rate q' that stands for the speed u, as
// the rotation commands write it, with and without SetAutoRhs putting u in.
const char* const kRateModel[] = {"NewtonianFrame N", "RigidBody B", "Particle Q", "Constant L, m, Om, J",
                                  "Variable q', u'", "SetGeneralizedSpeed(u)", "q' = u", "B.RotateZ(N, q)",
                                  "B.SetMass(m)", "B.SetInertia(Bcm, J, J, 2*J)", "v_Bcm_N> = L*q'*Bx> + Om*Ny>",
                                  "Q.SetMass(m)", "v_Q_N> = Om*Nx> + L*q'*Ny>"};

void PrintTo(const SessionModel& m, std::ostream* os) { *os << m.name; }

class SessionEnergyPartsTest : public CodegenTest, public ::testing::WithParamInterface<SessionModel> {
 protected:
  void SetUp() override {
    CodegenTest::SetUp();
    ResetWorkspaceRoots();  // the frames answer the differentiation of their unit vectors
  }
  // The energy with every defined value put in (q' = u becomes u), or null.
  static ExprNode* Energy(const char* text) {
    ExprNode* e = EvaluateExpressionCopy(text, true, nullptr, kTypeScalar, ReportMode::kFull);
    return e ? SubstituteSymbolValues(e, SubstitutionMode::kValuesInvolving, nullptr, nullptr) : nullptr;
  }
  static void CollectNames(const ExprNode* list, std::map<std::string, double>& values, std::mt19937& rng) {
    std::uniform_real_distribution<double> d(-1.4, 1.4);
    for (const ExprNode* n = list; n; n = n->next) {
      if (n->kind < kNodeSymbolFirst || n->kind >= kNodeMatrix || !n->GetSymbol() || !n->GetSymbol()->name) continue;
      values.emplace(n->GetSymbol()->name, d(rng));
    }
  }
};

TEST_P(SessionEnergyPartsTest, ThePartsOfTheKineticEnergyAddUpToIt) {
  const SessionModel model = GetParam();
  const std::string name = model.name;
  if (name.rfind("rates", 0) == 0) {
    if (name == "ratesWithoutAutoRhs") {
      ASSERT_EQ(Line("SetAutoRhs OFF"), 1);
    }
    for (const char* line : kRateModel) ASSERT_NE(Line(line), 0) << line << "\n" << console->Text();
  } else {
    const std::string path = std::string(KINETRA_SOURCE_DIR) + "/tests/sessions/" + name + ".txt";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    // The answers the session test gives to the session's questions.
    std::ostringstream answers;
    if (std::ifstream typed(std::string(KINETRA_SOURCE_DIR) + "/tests/sessions/" + name + ".stdin"); typed) {
      answers << typed.rdbuf();
    }
    const ConsoleInput input(answers.str());
    for (std::string line; std::getline(in, line);) {
      if (line == "Quit" || line.rfind("!", 0) == 0) continue;
      Line(line.c_str());  // the sessions try failing commands on purpose
    }
  }
  ASSERT_GT(CountAllSpeeds(), 0u);
  ExprNode* parts[4] = {};
  {
    const QuietMessagesScope quiet;
    for (int k = 0; k < 4; ++k) {
      const std::string text = std::string(model.system) + ".GetKineticEnergy" + (k ? std::to_string(k - 1) : "") + "()";
      parts[k] = Energy(text.c_str());
    }
  }
  ASSERT_TRUE(parts[0] && parts[1] && parts[2] && parts[3]) << Numbers() << "\n" << console->Text();
  std::mt19937 rng(29);
  for (int trial = 0; trial < 4; ++trial) {
    std::map<std::string, double> values;
    for (const ExprNode* p : parts) CollectNames(p, values, rng);
    double v[4];
    for (int k = 0; k < 4; ++k) v[k] = EvaluateTokens(parts[k], values).real();
    EXPECT_TRUE(std::isfinite(v[0])) << model.name;
    EXPECT_NEAR(v[1] + v[2] + v[3], v[0], 1e-10 * (1 + std::fabs(v[0]))) << model.name;
    // The degree-0 part holds no speed, the degree-2 part is quadratic: doubling every
    // independent speed quadruples it.
    if (trial == 0 && std::fabs(v[3]) > 1e-9) {
      std::map<std::string, double> doubled = values;
      const Symbol* speeds = GetIndependentSpeedsOrDerivatives(true);
      for (uint64_t i = 0; speeds && i < CountMatrixCells(*speeds); ++i) {
        const ExprNode* cell = speeds->value.cells[i];
        if (cell && cell->GetSymbol() && doubled.count(cell->GetSymbol()->name)) doubled[cell->GetSymbol()->name] *= 2;
      }
      EXPECT_NEAR(EvaluateTokens(parts[3], doubled).real(), 4 * v[3], 1e-10 * (1 + std::fabs(v[3]))) << model.name;
      EXPECT_NEAR(EvaluateTokens(parts[1], doubled).real(), v[1], 1e-10 * (1 + std::fabs(v[1]))) << model.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(MechanicsSessions, SessionEnergyPartsTest,
                         ::testing::Values(SessionModel{"double_pendulum_methods", "System"},
                                           SessionModel{"energy_check_damper", "System"},
                                           SessionModel{"energy_check_pendulum", "System"},
                                           SessionModel{"energy_check_terms", "System"},
                                           SessionModel{"equations_closed_forms", "System"},
                                           SessionModel{"mass_methods", "S"}, SessionModel{"rates", "System"},
                                           SessionModel{"ratesWithoutAutoRhs", "System"}),
                         [](const ::testing::TestParamInfo<SessionModel>& info) { return std::string(info.param.name); });

}  // namespace
