// Models with a coordinate that SolveDt gives from the generalized coordinates (a particle
// on a curve or a surface, a body turned by a linkage), derived by Kane's and Lagrange's
// methods under SetAutoZee OFF, ON and AUTO once it has switched ON. The accelerations the
// program solves for are compared at random states with Lagrange's equations formed by the
// test from the model's energies by central differences, and the smallest with its closed
// form.
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "frames_fixture.h"
#include "lagrange_by_differences.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "support/numeric_eval.h"

namespace {

using Vector = std::vector<double>;
using Values = std::map<std::string, double>;
// T(q, q') and V(q) of a model at the constants' values.
using Energy = std::function<double(const Vector&, const Vector&, const Values&)>;
using Potential = std::function<double(const Vector&, const Values&)>;

// The accelerations of Lagrange's equations d/dt(dT/dq') - dT/dq + dV/dq = 0 at (q, q'): the
// rows are affine in q'', so M q'' = -c with c the rows at q'' = 0 and the columns of M their
// change with each acceleration, solved by elimination.
Vector AccelerationsByDifferences(const Energy& t, const Potential& v, const Vector& q, const Vector& r,
                                  const Values& c) {
  const double h = 1e-4;
  const size_t n = q.size();
  Vector forces(n);
  for (size_t j = 0; j < n; ++j) {
    Vector up = q, down = q;
    up[j] += h;
    down[j] -= h;
    forces[j] = -(v(up, c) - v(down, c)) / (2 * h);
  }
  const auto energy = [&](const Vector& at, const Vector& rate) { return t(at, rate, c); };
  const Vector rest = LagrangeRowsByDifferences(energy, forces, q, r, Vector(n, 0.0));
  std::vector<Vector> m(n, Vector(n + 1));
  for (size_t k = 0; k < n; ++k) {
    Vector unit(n, 0.0);
    unit[k] = 1;
    const Vector rows = LagrangeRowsByDifferences(energy, forces, q, r, unit);
    for (size_t j = 0; j < n; ++j) m[j][k] = rows[j] - rest[j];
  }
  for (size_t j = 0; j < n; ++j) m[j][n] = -rest[j];
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      const double f = m[j][i] / m[i][i];
      for (size_t k = i; k <= n; ++k) m[j][k] -= f * m[i][k];
    }
  }
  Vector a(n);
  for (size_t i = n; i-- > 0;) {
    double s = m[i][n];
    for (size_t k = i + 1; k < n; ++k) s -= m[i][k] * a[k];
    a[i] = s / m[i][i];
  }
  return a;
}

struct Model {
  const char* name;
  const char* bodies;  // besides the particle P
  const char* constants;
  const char* variables;
  std::vector<const char*> statements;  // after the declarations, up to the forces
  std::vector<const char*> coordinates;
  Energy kinetic;
  Potential potential;
};

using Curve = std::function<double(double, const Values&)>;

// A particle of mass m at (x, y(x)) under gravity g along -Ny>; slope is dy/dx.
Model OnACurve(const char* name, const char* solve, Curve y, Curve slope) {
  return {name,
          nullptr,
          "m, g, h, k",
          "x'', y''",
          {"P.SetMass(m)", "SetGeneralizedSpeed(x')", "SetGeneralizedCoordinate(x)", solve,
           "P.Translate(No, x*Nx> + y*Ny>)", "System.AddForceGravity(-g*Ny>)"},
          {"x"},
          [slope](const Vector& q, const Vector& r, const Values& c) {
            const double s = slope(q[0], c);
            return c.at("m") * (1 + s * s) * r[0] * r[0] / 2;
          },
          [y](const Vector& q, const Values& c) { return c.at("m") * c.at("g") * y(q[0], c); }};
}

std::vector<Model> Models() {
  std::vector<Model> models;
  models.push_back(OnACurve(
      "sine", "SolveDt([y - h*sin(x)], y)", [](double x, const Values& c) { return c.at("h") * std::sin(x); },
      [](double x, const Values& c) { return c.at("h") * std::cos(x); }));
  // Under OFF too the rate y' of two terms is kept as a name in the velocity.
  models.push_back(OnACurve(
      "sine and squared cosine", "SolveDt([y - h*sin(x) - k*cos(x)^2], y)",
      [](double x, const Values& c) { return c.at("h") * std::sin(x) + c.at("k") * std::cos(x) * std::cos(x); },
      [](double x, const Values& c) { return c.at("h") * std::cos(x) - 2 * c.at("k") * std::cos(x) * std::sin(x); }));
  // A slider P on Nx> held by a spring, and a body B that a linkage turns by th(x) about Nz>.
  models.push_back({"turned body",
                    "B",
                    "m, J, ks, k",
                    "x'', th''",
                    {"P.SetMass(m)", "B.SetMass(0)", "B.SetInertia(Bcm, 0, 0, J)", "SetGeneralizedSpeed(x')",
                     "SetGeneralizedCoordinate(x)", "SolveDt([th - asin(k*sin(x))], th)", "B.RotateZ(N, th)",
                     "Bcm.Translate(No, 0>)", "P.Translate(No, x*Nx>)", "P.AddForce(-ks*x*Nx>)"},
                    {"x"},
                    [](const Vector& q, const Vector& r, const Values& c) {
                      const double k = c.at("k"), s = std::sin(q[0]);
                      const double rate = k * std::cos(q[0]) / std::sqrt(1 - k * k * s * s) * r[0];
                      return c.at("m") * r[0] * r[0] / 2 + c.at("J") * rate * rate / 2;
                    },
                    [](const Vector& q, const Values& c) { return c.at("ks") * q[0] * q[0] / 2; }});
  // A particle on the surface w = h*sin(x1)*cos(x2) under gravity along -Nz>.
  models.push_back({"surface",
                    nullptr,
                    "m, g, h",
                    "x1'', x2'', w''",
                    {"P.SetMass(m)", "SetGeneralizedSpeed(x1', x2')", "SetGeneralizedCoordinate(x1, x2)",
                     "SolveDt([w - h*sin(x1)*cos(x2)], w)", "P.Translate(No, x1*Nx> + x2*Ny> + w*Nz>)",
                     "System.AddForceGravity(-g*Nz>)"},
                    {"x1", "x2"},
                    [](const Vector& q, const Vector& r, const Values& c) {
                      const double h = c.at("h");
                      const double zr = h * (std::cos(q[0]) * std::cos(q[1]) * r[0] - std::sin(q[0]) * std::sin(q[1]) * r[1]);
                      return c.at("m") * (r[0] * r[0] + r[1] * r[1] + zr * zr) / 2;
                    },
                    [](const Vector& q, const Values& c) {
                      return c.at("m") * c.at("g") * c.at("h") * std::sin(q[0]) * std::cos(q[1]);
                    }});
  return models;
}

using Setting = std::tuple<const char*, int>;  // SetAutoZee, model

const std::vector<Model>& AllModels() {
  static const std::vector<Model> models = Models();
  return models;
}

class SolvedCoordinatesBase : public FramesTest {
 protected:
  void Start(const std::string& setting) {
    setting_ = setting;
    GetSettings().autoZee = setting == "ON" ? kOn : setting == "AUTO" ? kAuto : kOff;
  }
  // AUTO switches itself ON at the first long expression: here one before the model.
  void SwitchAutoOn() {
    std::string sum = "c";
    for (int i = 2; i <= 400; ++i) sum += " + c^" + std::to_string(i);
    ASSERT_EQ(Declare("Constant", "c"), 1);
    ASSERT_NE(Eval(sum.c_str()), nullptr);
    ASSERT_EQ(GetSettings().autoZee, kOn);
  }
  void Derive(const Model& model) {
    if (setting_ == "AUTO") {
      ASSERT_NO_FATAL_FAILURE(SwitchAutoOn());
    }
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("Particle", "P"), 1);
    if (model.bodies) {
      ASSERT_EQ(Declare("RigidBody", model.bodies), 1);
    }
    ASSERT_EQ(Declare("Constant", model.constants), 1);
    ASSERT_EQ(Declare("Variable", model.variables), 1);
    for (const char* s : model.statements) ASSERT_NE(Run(s), 0) << s << "\n" << console_.Text();
    ASSERT_NE(Run("KaneEq = System.GetDynamicsKane()"), 0) << console_.Text();
    ASSERT_NE(Run("LagEq = System.GetDynamicsLagrange()"), 0) << console_.Text();
  }
  // The column a function-form Solve gives for the accelerations.
  const Symbol* Solutions(const char* equations, const Model& model) {
    std::string call = std::string("Solve(") + equations;
    for (const char* q : model.coordinates) call += std::string(", ") + q + "''";
    call += ")";
    const Symbol* m = MatrixOf(Eval(call.c_str()));
    EXPECT_NE(m, nullptr) << call << "\n" << console_.Text();
    return m;
  }
  // A value at the state, the names and intermediate variables it holds through their values.
  static double At(const ExprNode* list, Values v) {
    if (!list) return std::nan("");
    const Complex z = EvaluateTokensThroughValues(list, v);
    return std::fabs(z.imag()) < 1e-12 ? z.real() : std::nan("");
  }

 private:
  std::string setting_;
};

class SolvedCoordinatesTest : public SolvedCoordinatesBase, public ::testing::WithParamInterface<Setting> {
 protected:
  void SetUp() override {
    SolvedCoordinatesBase::SetUp();
    Start(std::get<0>(GetParam()));
  }
};

class SineCurveTest : public SolvedCoordinatesBase, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    SolvedCoordinatesBase::SetUp();
    Start(GetParam());
  }
};

Values RandomState(std::mt19937& rng, const Model& model) {
  std::uniform_real_distribution<double> state(-1.5, 1.5), constant(0.2, 0.9), large(1.0, 10.0);
  Values v;
  for (const char* q : model.coordinates) {
    v[q] = state(rng);
    v[std::string(q) + "'"] = state(rng);
  }
  for (const char* c : {"h", "k"}) v[c] = constant(rng);
  for (const char* c : {"m", "g", "J", "ks"}) v[c] = large(rng);
  return v;
}

TEST_P(SolvedCoordinatesTest, AccelerationsAgreeWithLagrangesEquationsByDifferences) {
  const Model& model = AllModels()[std::get<1>(GetParam())];
  ASSERT_NO_FATAL_FAILURE(Derive(model));
  for (const char* equations : {"KaneEq", "LagEq"}) {
    const Symbol* solved = Solutions(equations, model);
    ASSERT_NE(solved, nullptr);
    ASSERT_EQ(CountMatrixCells(*solved), model.coordinates.size()) << equations;
    std::mt19937 rng(17);
    for (int i = 0; i < 5; ++i) {
      const Values v = RandomState(rng, model);
      Vector q, r;
      for (const char* c : model.coordinates) {
        q.push_back(v.at(c));
        r.push_back(v.at(std::string(c) + "'"));
      }
      const Vector expected = AccelerationsByDifferences(model.kinetic, model.potential, q, r, v);
      for (size_t j = 0; j < expected.size(); ++j) {
        const ExprNode* cell = solved->value.cells[j];
        EXPECT_NEAR(At(cell, v), expected[j], 1e-6 * std::max(1.0, std::fabs(expected[j])))
            << equations << ": " << model.coordinates[j] << "'' = " << Text(cell);
      }
    }
  }
}

// The smallest model: x'' in closed form, and no equation or acceleration holds the y'' that
// nothing defines.
TEST_P(SineCurveTest, ParticleOnASineCurveHasTheClosedForm) {
  const Model& model = AllModels().front();
  ASSERT_NO_FATAL_FAILURE(Derive(model));
  for (const char* row : {"KaneEq[1]", "LagEq[1]", "a_P_N>"}) {
    const std::string test = "IsContainsSymbol(Explicit(" + std::string(row) + "), y'')";
    EXPECT_EQ(Show(test.c_str()), "false") << row << " = " << Show(row);
  }
  ASSERT_NE(Run("Solve(KaneEq, x'')"), 0) << console_.Text();
  const ExprNode* solved = Eval("x''");
  ASSERT_NE(solved, nullptr);
  Values v = {{"m", 1.3}, {"g", 9.81}, {"h", 0.5}, {"x", 0.3}, {"x'", 0.7}};
  EXPECT_NEAR(At(solved, v), -3.787222185556588, 1e-12) << Text(solved);
  std::mt19937 rng(3);
  for (int i = 0; i < 5; ++i) {
    v = RandomState(rng, model);
    const double x = v["x"], r = v["x'"], h = v["h"], g = v["g"];
    const double expected = -h * std::cos(x) * (g - h * std::sin(x) * r * r) / (1 + h * h * std::cos(x) * std::cos(x));
    EXPECT_NEAR(At(solved, v), expected, 1e-12 * std::max(1.0, std::fabs(expected))) << Text(solved);
  }
}

INSTANTIATE_TEST_SUITE_P(AutoZee, SolvedCoordinatesTest,
                         ::testing::Combine(::testing::Values("OFF", "ON", "AUTO"), ::testing::Range(0, 4)),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                           return std::string("AutoZee") + std::get<0>(info.param) + "Model" +
                                  std::to_string(std::get<1>(info.param));
                         });
INSTANTIATE_TEST_SUITE_P(AutoZee, SineCurveTest, ::testing::Values("OFF", "ON", "AUTO"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string("AutoZee") + info.param;
                         });

}  // namespace
