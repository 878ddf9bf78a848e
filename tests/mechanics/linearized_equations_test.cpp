// Linearize of equations of motion (a pendulum on a cart, a tumbling satellite in three
// angles, a double pendulum) about a state of coordinates and rates, before and after the
// equations are solved for the accelerations: the result must be affine in the deviations of
// the coordinates, rates and accelerations, with the Jacobian that central differences of
// the nonlinear equations give at the point, under SetAutoZee OFF and ON.
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "frames_fixture.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "support/numeric_eval.h"
#include "symbolic/expr/expr_predicates.h"

namespace {

using Values = std::map<std::string, double>;

struct Model {
  const char* name;
  std::vector<const char*> statements;  // declarations and the model, up to the forces
  std::vector<const char*> coordinates;
  Values point;      // coordinates and rates; the accelerations are 0
  Values constants;
};

std::vector<Model> Models() {
  return {
      {"pendulum on a cart",
       {"NewtonianFrame N", "RigidFrame A", "Particle C, Q", "Constant mc, m, L, g", "Variable x'', q''",
        "C.SetMass(mc)", "Q.SetMass(m)", "SetGeneralizedSpeed(x', q')", "SetGeneralizedCoordinate(x, q)",
        "A.RotateZ(N, q)", "C.Translate(No, x*Nx>)", "Q.Translate(C, -L*Ay>)", "System.AddForceGravity(-g*Ny>)"},
       {"x", "q"},
       {{"x", 0.4}, {"q", 0.3}, {"x'", -0.2}, {"q'", 0.5}},
       {{"mc", 2.0}, {"m", 0.7}, {"L", 1.3}, {"g", 9.81}}},
      {"satellite",
       {"NewtonianFrame N", "RigidBody B", "Variable q1'', q2'', q3''", "Constant Ix, Iy, Iz", "B.SetMass(0)",
        "B.SetInertia(Bcm, Ix, Iy, Iz)", "B.Rotate(N, BodyXYZ, q1, q2, q3)", "SetGeneralizedSpeed(q1', q2', q3')"},
       {"q1", "q2", "q3"},
       {{"q1", 0.2}, {"q2", -0.1}, {"q3", 0.4}, {"q1'", 0.3}, {"q2'", 0.0}, {"q3'", -0.5}},
       {{"Ix", 1.2}, {"Iy", 2.3}, {"Iz", 3.1}}},
      {"double pendulum",
       {"NewtonianFrame N", "RigidFrame A, B", "Particle P1, P2", "Constant m1, m2, L1, L2, g",
        "Variable q1'', q2''", "P1.SetMass(m1)", "P2.SetMass(m2)", "SetGeneralizedSpeed(q1', q2')",
        "SetGeneralizedCoordinate(q1, q2)", "A.RotateZ(N, q1)", "B.RotateZ(N, q2)", "P1.Translate(No, -L1*Ay>)",
        "P2.Translate(P1, -L2*By>)", "System.AddForceGravity(-g*Ny>)"},
       {"q1", "q2"},
       {{"q1", 0.3}, {"q2", -0.4}, {"q1'", 0.2}, {"q2'", 0.6}},
       {{"m1", 1.1}, {"m2", 0.6}, {"L1", 0.9}, {"L2", 1.4}, {"g", 9.81}}},
  };
}

using Setting = std::tuple<const char*, int>;  // SetAutoZee, model

class LinearizedEquationsTest : public FramesTest, public ::testing::WithParamInterface<Setting> {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().autoZee = std::string(std::get<0>(GetParam())) == "ON" ? kOn : kOff;
    GetSettings().autoOverwrite = kOn;
  }
  const Model& TheModel() const {
    static const std::vector<Model> models = Models();
    return models[std::get<1>(GetParam())];
  }
  // Every name of the state: coordinates, rates and accelerations.
  static std::vector<std::string> StateNames(const Model& model) {
    std::vector<std::string> names;
    for (const char* suffix : {"", "'", "''"}) {
      for (const char* q : model.coordinates) names.push_back(q + std::string(suffix));
    }
    return names;
  }
  // The cells of a matrix at the state, their names and intermediate variables through their
  // values (a fresh map each time: those values are kept in it).
  static std::vector<double> At(const Symbol& m, const Values& state) {
    std::vector<double> out;
    for (uint64_t i = 0; i < CountMatrixCells(m); ++i) {
      Values v = state;
      const ExprNode* cell = m.value.cells[i];
      const Complex z = !cell || IsZeroExpression(cell) ? Complex(0, 0) : EvaluateTokensThroughValues(cell, v);
      out.push_back(std::fabs(z.imag()) < 1e-12 ? z.real() : std::nan(""));
    }
    return out;
  }
  std::string LinearizeCall(const Model& model, bool withAccelerations) {
    std::string call = "Linearize(KaneEq";
    for (const std::string& name : StateNames(model)) {
      const bool acceleration = name.size() > 1 && name.substr(name.size() - 2) == "''";
      if (acceleration && !withAccelerations) continue;
      const auto it = model.point.find(name);
      call += ", " + name + " = " + std::to_string(it == model.point.end() ? 0.0 : it->second);
    }
    return call + ")";
  }
  // The linearized rows at random states against f(a) + J (s - a), J by central differences
  // of the nonlinear rows at the point a.
  void ExpectLinearizationOf(const Symbol& nonlinear, const Symbol& linear, const Model& model) {
    Values a = model.constants;
    for (const std::string& name : StateNames(model)) a[name] = model.point.count(name) ? model.point.at(name) : 0.0;
    const std::vector<double> f0 = At(nonlinear, a);
    ASSERT_EQ(CountMatrixCells(linear), f0.size());
    std::vector<std::vector<double>> jacobian;  // by state name
    const double h = 1e-5;
    for (const std::string& name : StateNames(model)) {
      Values up = a, down = a;
      up[name] += h;
      down[name] -= h;
      const std::vector<double> fu = At(nonlinear, up), fd = At(nonlinear, down);
      std::vector<double> column;
      for (size_t r = 0; r < f0.size(); ++r) column.push_back((fu[r] - fd[r]) / (2 * h));
      jacobian.push_back(column);
    }
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> deviation(-1.0, 1.0);
    for (int i = 0; i < 5; ++i) {
      Values s = a;
      std::vector<double> expected = f0;
      const std::vector<std::string> names = StateNames(model);
      for (size_t k = 0; k < names.size(); ++k) {
        const double d = deviation(rng);
        s[names[k]] += d;
        for (size_t r = 0; r < expected.size(); ++r) expected[r] += jacobian[k][r] * d;
      }
      const std::vector<double> got = At(linear, s);
      for (size_t r = 0; r < expected.size(); ++r) {
        EXPECT_NEAR(got[r], expected[r], 1e-6 * std::max(1.0, std::fabs(expected[r])))
            << "row " << r + 1 << ": " << Text(linear.value.cells[r]);
      }
    }
  }
};

TEST_P(LinearizedEquationsTest, LinearInTheDeviationsBeforeAndAfterSolve) {
  const Model& model = TheModel();
  for (const char* s : model.statements) ASSERT_NE(Line(s), 0) << s << "\n" << console_.Text();
  ASSERT_NE(Run("KaneEq = System.GetDynamicsKane()"), 0) << console_.Text();
  const Symbol* kane = MatrixOf(Eval("KaneEq"));
  ASSERT_NE(kane, nullptr);

  // The accelerations are deviations too, expanded about 0 after a note that names them.
  log().Clear();
  const std::string call = LinearizeCall(model, false);
  const Symbol* before = MatrixOf(Eval(call.c_str()));
  ASSERT_NE(before, nullptr) << call << "\n" << console_.Text();
  const std::vector<std::string> note = log().ArgumentsOf("977");
  ASSERT_EQ(note.size(), 2u) << console_.Text();
  EXPECT_EQ(note[0], "Linearize");
  std::vector<std::string> named, accelerations;
  for (size_t from = 0; from < note[1].size();) {
    const size_t comma = std::min(note[1].find(", ", from), note[1].size());
    named.push_back(note[1].substr(from, comma - from));
    from = comma + 2;
  }
  for (const char* q : model.coordinates) accelerations.push_back(q + std::string("''"));
  std::sort(named.begin(), named.end());
  std::sort(accelerations.begin(), accelerations.end());
  EXPECT_EQ(named, accelerations);
  EXPECT_FALSE(log().Has("750"));
  ExpectLinearizationOf(*kane, *before, model);

  // Solved for, the accelerations have values; listed with a point they are free names
  // there, and the linearization is the same. Left out, they deviate all the same: the
  // values the Solve gave must not turn the rows into the solved equations (zeros).
  std::string solve = "Solve(KaneEq";
  for (const char* q : model.coordinates) solve += std::string(", ") + q + "''";
  ASSERT_NE(Run((solve + ")").c_str()), 0) << console_.Text();
  log().Clear();
  const Symbol* unlisted = MatrixOf(Eval(call.c_str()));
  ASSERT_NE(unlisted, nullptr) << call << "\n" << console_.Text();
  EXPECT_EQ(log().ArgumentsOf("977"), note);
  ExpectLinearizationOf(*kane, *unlisted, model);
  const std::string listed = LinearizeCall(model, true);
  const Symbol* after = MatrixOf(Eval(listed.c_str()));
  ASSERT_NE(after, nullptr) << listed << "\n" << console_.Text();
  ExpectLinearizationOf(*kane, *after, model);
}

INSTANTIATE_TEST_SUITE_P(AutoZee, LinearizedEquationsTest,
                         ::testing::Combine(::testing::Values("OFF", "ON"), ::testing::Range(0, 3)),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                           return std::string("AutoZee") + std::get<0>(info.param) + "Model" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
